// The page's service worker, for a page served over HTTP(S): the first visit puts the whole
// folder into a cache, and from then on the page comes from there, with or without a
// network. web/build.sh writes the folder's version and file lists in; a new version is a
// new cache, which replaces the old one as soon as it is complete. Every language's page
// is kept, and the core's WebAssembly of each language in the menu (each has that
// language's words), so that the menu works offline too. The recording, nine tenths of the folder, and the
// diagram's style follow when the page asks for them once it has been idle a while, so that
// on a slow line they do not hold up the first visit: each page its own language's, so that
// no page loads another language's recording. So does the core as a script, which a page
// over HTTP(S) loads only where the browser cannot compile the WebAssembly as it streams
// in, and the core of a language only for testing, which no menu offers.
'use strict';
const version = '@VERSION@';
const files = @FILES@;
const later = @LATER@;
const cacheName = `carnot-${version}`;

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(cacheName)
        .then((cache) => cache.addAll(['./', ...files]))
        .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(caches.keys()
        .then((keys) => Promise.all(keys
            .filter((key) => key.startsWith('carnot-') && key !== cacheName)
            .map((key) => caches.delete(key))))
        .then(() => self.clients.claim()));
});

// A page asks for its own part of the rest: its language's recording and diagram style, its
// practice's style, glue and module (each language's module has that language's words), and
// its core's script where it used that.
self.addEventListener('message', (event) => {
    const asked = event.data && Array.isArray(event.data.cache) ? event.data.cache : [];
    const files = later.filter((file) => asked.includes(file));
    event.waitUntil(caches.open(cacheName).then((cache) => Promise.all(files.map((file) =>
        cache.match(file).then((hit) => hit || cache.add(file))))));
});

// The recording is asked for in byte ranges; the cache holds it whole, so the range is cut
// from it here.
async function ranged(response, range) {
    const match = /^bytes=(\d+)-(\d*)$/.exec(range);
    const body = await response.arrayBuffer();
    if (!match)
        return new Response(body, { status: 200, headers: response.headers });
    const start = Number(match[1]);
    const end = Math.min(match[2] ? Number(match[2]) : body.byteLength - 1, body.byteLength - 1);
    if (start > end)
        return new Response(null, { status: 416, headers: { 'Content-Range': `bytes */${body.byteLength}` } });
    return new Response(body.slice(start, end + 1), {
        status: 206,
        headers: {
            'Content-Type': response.headers.get('Content-Type') || 'audio/wav',
            'Content-Range': `bytes ${start}-${end}/${body.byteLength}`,
            'Content-Length': String(end - start + 1),
        },
    });
}

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET')
        return;
    event.respondWith(caches.open(cacheName)
        // Matched by address alone: the browser's headers (a range among them) are no part
        // of what the page asks for.
        .then((cache) => cache.match(request.url, { ignoreSearch: true, ignoreVary: true }))
        .then((hit) => {
            if (!hit)
                return fetch(request);
            const range = request.headers.get('Range');
            return range ? ranged(hit, range) : hit;
        }));
});
