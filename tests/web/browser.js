// Debian's Chromium driven by playwright-core, for the page's tests, benchmark and
// screenshot. Nothing here downloads a browser: the system's is launched by its path, with
// a fresh profile and none of its background traffic.
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { chromium } = require('playwright-core');

const root = path.resolve(__dirname, '../..');
const chromiumPath = process.env.CARNOT_CHROMIUM || '/usr/bin/chromium';

const flags = [
    '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--autoplay-policy=no-user-gesture-required',
];

async function launch(options = {}) {
    // Playwright starts the browser on a fresh temporary profile of its own, removed when
    // it closes (it refuses a --user-data-dir of ours).
    return chromium.launch({
        executablePath: chromiumPath,
        headless: true,
        args: [...flags, ...(options.args || [])],
    });
}

// A browser with a profile of its own in a new empty folder, as a pupil's browser has one:
// only there will Chromium install a page. Resolves to a context.
async function launchProfile(folder, options = {}) {
    return chromium.launchPersistentContext(folder, {
        executablePath: chromiumPath,
        headless: true,
        args: flags,
        ...options,
    });
}

// The page folder: CARNOT_WEB names it (CTest passes the build's), else build/web.
function pageFolder() {
    return path.resolve(process.env.CARNOT_WEB || path.join(root, 'build/web'));
}

const types = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
    '.svg': 'image/svg+xml', '.png': 'image/png', '.wav': 'audio/wav', '.txt': 'text/plain',
    '.webmanifest': 'application/manifest+json', '.wasm': 'application/wasm',
};

// A small static server of a folder on the loopback, with byte ranges for the recording.
// Resolves to { base, close() }; port 0 takes a free one.
async function serve(folder, port = 0) {
    const server = http.createServer((request, response) => {
        const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
        const file = path.join(folder, name === '/' ? 'index.html' : name);
        if (!file.startsWith(folder + path.sep) || !fs.existsSync(file)) {
            response.writeHead(404).end();
            return;
        }
        const data = fs.readFileSync(file);
        const range = /bytes=(\d+)-(\d*)/.exec(request.headers.range || '');
        const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                          'Accept-Ranges': 'bytes', 'Cache-Control': 'no-cache' };
        if (range) {
            const start = Number(range[1]);
            const end = range[2] ? Number(range[2]) : data.length - 1;
            headers['Content-Range'] = `bytes ${start}-${end}/${data.length}`;
            response.writeHead(206, headers).end(data.subarray(start, end + 1));
        } else {
            response.writeHead(200, headers).end(data);
        }
    });
    await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
    return {
        base: `http://127.0.0.1:${server.address().port}/`,
        close: () => new Promise((resolve) => {
            server.close(resolve);
            server.closeAllConnections?.();
        }),
    };
}

module.exports = { launch, launchProfile, pageFolder, root, serve };
