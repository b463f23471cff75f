// The page in each of its languages: one HTML per language, all from the core's
// translations (po/*.po), the language menu in the band, the choice kept in the address,
// the folder's own address following the browser's languages, each page loading only its
// own words, typeface and recording, and the long pseudo-language laid out with no caption
// over another, cut off or outside the panel.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { launch, launchProfile, pageFolder, root, serve } = require('./browser.js');

const folder = pageFolder();
let browser;
let server;

before(async () => {
    server = await serve(folder);
    browser = await launch();
});

after(async () => {
    await browser?.close();
    await server?.close();
});

// The translations of a PO file: "context\u0004msgid" -> msgstr. A message not translated
// yet is shown in Czech, as the core does.
function readPo(file) {
    const out = new Map();
    const unquote = (line) => JSON.parse(line.slice(line.indexOf('"')));
    let entry = {};
    let field = null;
    const finish = () => {
        if (entry.msgid)
            out.set(`${entry.msgctxt ?? ''}\u0004${entry.msgid}`, entry.msgstr || entry.msgid);
        entry = {};
    };
    for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
        const keyword = /^(msgctxt|msgid|msgstr) /.exec(line);
        if (keyword) {
            if (keyword[1] === 'msgctxt' || (keyword[1] === 'msgid' && entry.msgstr !== undefined))
                finish();
            field = keyword[1];
            entry[field] = unquote(line);
        } else if (line.startsWith('"') && field) {
            entry[field] += unquote(line);
        } else if (!line.trim()) {
            finish();
            field = null;
        }
    }
    finish();
    return out;
}

const translations = Object.fromEntries(['sk', 'en', 'uk'].map((code) => [code, readPo(path.join(root, 'po', `${code}.po`))]));
function word(code, czech, context = '') {
    return code === 'cs' ? czech : translations[code].get(`${context}\u0004${czech}`) ?? czech;
}

const pages = { cs: 'index.html#cs', sk: 'index.sk.html', en: 'index.en.html', uk: 'index.uk.html', qps: 'index.qps.html' };

async function open(file, { locale = 'cs-CZ', viewport = { width: 1000, height: 600 } } = {}) {
    // No service worker: it would fetch the whole folder, every language's files included,
    // for offline use, where these tests look at what the page itself asks for.
    const context = await browser.newContext({ locale, viewport, serviceWorkers: 'block' });
    const page = await context.newPage();
    page.errors = [];
    page.on('pageerror', (error) => page.errors.push(error.message));
    page.requests = [];
    page.on('request', (request) => page.requests.push(new URL(request.url()).pathname.slice(1)));
    await page.goto(server.base + file);
    await page.waitForFunction(() => window.carnot && window.carnot.ready);
    return page;
}

const texts = (page) => page.$$eval('#txtT1, #txtT2, #txtE', (f) => f.map((x) => x.value));

test('each language\'s page speaks it: title, lang, names, error word, notes', async () => {
    for (const code of ['cs', 'sk', 'en', 'uk']) {
        const page = await open(pages[code], { locale: 'en-US' });
        const seen = await page.evaluate(() => ({
            lang: document.documentElement.lang,
            title: document.title,
            name: document.getElementById('txtT1').getAttribute('aria-label'),
            menu: document.getElementById('language').getAttribute('aria-label'),
            chosen: document.getElementById('language').value,
            button: document.getElementById('diagram-button').textContent,
            alternates: [...document.querySelectorAll('link[rel="alternate"]')]
                .map((l) => `${l.hreflang} ${new URL(l.href).pathname.slice(1) || './'}`),
        }));
        assert.deepEqual(seen, {
            lang: code,
            title: word(code, 'Účinnost Carnotova stroje'),
            name: word(code, 'T₁ – teplota ohřívače [K]'),
            menu: word(code, 'Jazyk', 'page'),
            chosen: code,
            button: word(code, 'Diagram'),
            alternates: ['cs index.html', 'sk index.sk.html', 'en index.en.html', 'uk index.uk.html', 'x-default ./'],
        }, code);
        // The installed page's names, and where it starts.
        const manifestFile = await page.getAttribute('link[rel="manifest"]', 'href');
        const manifest = JSON.parse(fs.readFileSync(path.join(folder, manifestFile), 'utf8'));
        assert.deepEqual([manifest.name, manifest.short_name, manifest.lang, manifest.start_url],
                         [seen.title, word(code, 'Carnotův stroj', 'page'), code,
                          code === 'cs' ? './' : `./index.${code}.html`], code);
        // T₂ above T₁ is outside the limits: the computed efficiency says so in the language.
        await page.click('#txtT1');
        await page.keyboard.type('300');
        await page.click('#txtT2');
        await page.keyboard.type('500');
        assert.deepEqual(await texts(page), ['300', '500', word(code, 'CHYBA', 'result')], code);
        // The close glyph's note and title.
        await page.click('#Image5');
        assert.equal(await page.textContent('.ended'),
                     word(code, 'Program byl ukončen. Znovu jej spustíte obnovením stránky.', 'page'), code);
        assert.equal(await page.title(),
                     word(code, '{title} – ukončeno', 'page').replace('{title}', seen.title), code);
        assert.deepEqual(page.errors, [], code);
        await page.context().close();
    }
});

test('the menu opens the language chosen and the address keeps the choice over a reload', async () => {
    const page = await open('', { locale: 'cs-CZ' });
    const where = () => page.evaluate(() => [location.pathname.split('/').pop(), location.hash, document.documentElement.lang]);
    assert.deepEqual(await where(), ['', '', 'cs']);
    await page.click('#diagram-button');
    await page.selectOption('#language', 'sk');
    await page.waitForFunction(() => document.documentElement.lang === 'sk' && window.carnot?.ready);
    assert.deepEqual(await where(), ['index.sk.html', '#sk&diagram', 'sk']);
    await page.reload();
    await page.waitForFunction(() => window.carnot && window.carnot.ready);
    assert.deepEqual(await where(), ['index.sk.html', '#sk&diagram', 'sk']);
    assert.equal(await page.getAttribute('#diagram-button', 'aria-pressed'), 'true');
    // Back to Czech: the folder's own address with the choice in it, which a browser
    // preferring Slovak no longer moves away from.
    await page.selectOption('#language', 'cs');
    await page.waitForFunction(() => document.documentElement.lang === 'cs' && window.carnot?.ready);
    assert.deepEqual(await where(), ['index.html', '#cs&diagram', 'cs']);
    await page.context().close();

    const slovak = await open('index.html#cs&diagram', { locale: 'sk-SK' });
    assert.equal(await slovak.evaluate(() => document.documentElement.lang), 'cs');
    // The menu by keyboard, as a pupil without a mouse uses it.
    await slovak.focus('#language');
    await slovak.keyboard.press('ArrowDown');
    await slovak.waitForFunction(() => document.documentElement.lang === 'sk' && window.carnot?.ready);
    assert.deepEqual(slovak.errors, []);
    await slovak.context().close();
});

test('only the folder\'s address picks from the browser\'s languages; a language\'s own address, or one named in the address, wins', async () => {
    const cases = [
        // address opened, browser languages (the first is the locale), page shown, its language
        ['', ['en-US'], 'index.en.html', 'en'],
        ['', ['sk-SK'], 'index.sk.html', 'sk'],
        ['', ['de-DE', 'uk-UA', 'en'], 'index.uk.html', 'uk'],
        ['', ['en-GB'], 'index.en.html', 'en'],
        ['', ['de-DE', 'fr'], '', 'cs'],
        ['', ['cs-CZ', 'sk'], '', 'cs'],
        // Czech's own address is Czech, whatever the browser prefers.
        ['index.html', ['en-US'], 'index.html', 'cs'],
        ['index.html', ['uk-UA', 'sk'], 'index.html', 'cs'],
        ['index.sk.html', ['en-US'], 'index.sk.html', 'sk'],
        ['index.uk.html#en', ['sk-SK'], 'index.uk.html', 'uk'],
        // A language in the folder's address is the pupil's choice, over the browser's.
        ['#cs', ['en-US'], '', 'cs'],
        ['#sk&diagram', ['en-US'], 'index.sk.html', 'sk'],
        ['#diagram', ['uk-UA'], 'index.uk.html', 'uk'],
        // Opened as a file, index.html is Czech's address too.
        ['file', ['en-US'], 'index.html', 'cs'],
    ];
    for (const [address, languages, file, lang] of cases) {
        const name = `${address || '/'} ${languages.join()}`;
        const context = await browser.newContext({ locale: languages[0], serviceWorkers: 'block',
                                                   extraHTTPHeaders: { 'Accept-Language': languages.join(',') } });
        await context.addInitScript((list) => Object.defineProperty(navigator, 'languages', { get: () => list }), languages);
        const page = await context.newPage();
        await page.goto(address === 'file' ? `file://${path.join(folder, 'index.html')}` : server.base + address);
        // Ready, and not on its way elsewhere: a page that leaves hides itself first.
        await page.waitForFunction(() => window.carnot?.ready && !document.documentElement.style.visibility);
        assert.deepEqual(await page.evaluate(() => [location.pathname.split('/').pop(), document.documentElement.lang]),
                         [file, lang], name);
        // The address keeps its words (a choice, the diagram's).
        assert.equal(await page.evaluate(() => location.hash), address.includes('#') ? address.slice(address.indexOf('#')) : '', name);
        await context.close();
    }
});

// Whether the page's narrow typeface draws a character itself: measured against a
// monospace fallback, which a missing glyph would fall to.
const drawsItself = (page, character) => page.evaluate((c) => {
    const canvas = document.createElement('canvas').getContext('2d');
    canvas.font = '40px "Carnot Narrow", monospace';
    const own = canvas.measureText(c.repeat(8)).width;
    canvas.font = '40px monospace';
    return own !== canvas.measureText(c.repeat(8)).width;
}, character);

test('each page loads only its own words, typeface subset, diagram style and recording', async () => {
    const others = (code) => Object.keys(pages).filter((c) => c !== code);
    for (const code of ['cs', 'sk', 'uk']) {
        const page = await open(pages[code]);
        await page.click('#diagram-button');
        await page.waitForFunction(() => document.documentElement.dataset.diagram === 'on');
        await page.click('#Image21');
        await page.waitForFunction(() => document.getElementById('AUDIO1').currentTime > 0.2);
        await page.click('#Image22');
        const own = new Set(await page.evaluate(() => [
            location.pathname.split('/').pop() || 'index.html',
            ...[...document.querySelectorAll('link[rel="stylesheet"], link[rel="manifest"]')].map((l) => l.getAttribute('href')),
            document.getElementById('AUDIO1').getAttribute('src'),
            document.getElementById('diagram-button').dataset.style,
        ]));
        for (const request of page.requests) {
            const foreign = others(code).some((c) => request.includes(`.${c}.`) || request.includes(`-${c}.`));
            assert.ok(!foreign || own.has(request), `${code} asked for ${request}`);
        }
        // Only the Ukrainian page's typeface has the Cyrillic letters.
        assert.equal(await drawsItself(page, 'ї'), code === 'uk', `${code}: Cyrillic glyphs`);
        assert.equal(await drawsItself(page, 'č'), true, `${code}: Latin glyphs`);
        assert.deepEqual(page.errors, [], code);
        await page.context().close();
    }
});

// A language's title and the words only the core shows (the computed field's), where
// they differ from Czech's.
const ownWords = (code) => [['Účinnost Carnotova stroje', ''], ['CHYBA', 'result'], ['Nelze', 'result'], ['0K - Nelze', 'result']]
    .filter(([czech, context]) => word(code, czech, context) !== czech).map(([czech, context]) => word(code, czech, context));
// The files of the folder that a page asked for.
const fetchedFiles = (page) => [...new Set(page.requests)]
    .filter((file) => file && fs.existsSync(path.join(folder, file)) && fs.statSync(path.join(folder, file)).isFile());

test('no file a page fetches holds another language\'s words; its core holds its own', async () => {
    // The core's words are UTF-16 in its WebAssembly, the page's UTF-8 in its files.
    const holds = (bytes, text) => bytes.includes(Buffer.from(text, 'utf16le')) || bytes.includes(Buffer.from(text, 'utf8'));
    for (const code of ['cs', 'sk', 'en', 'uk']) {
        const page = await open(pages[code]);
        // The core's words at work: an error word in the computed field, and the diagram.
        await page.click('#txtT1');
        await page.keyboard.type('300');
        await page.click('#txtT2');
        await page.keyboard.type('500');
        assert.equal((await texts(page))[2], word(code, 'CHYBA', 'result'), code);
        await page.click('#diagram-button');
        await page.waitForFunction(() => document.documentElement.dataset.diagram === 'on');
        const fetched = fetchedFiles(page);
        const core = fetched.filter((file) => file.endsWith('.wasm'));
        assert.equal(core.length, 1, `${code} fetched ${core}`);
        for (const other of ['sk', 'en', 'uk'].filter((c) => c !== code)) {
            for (const text of ownWords(other)) {
                const holding = fetched.filter((file) => holds(fs.readFileSync(path.join(folder, file)), text));
                assert.deepEqual(holding, [], `${code}: "${text}" (${other})`);
            }
        }
        const bytes = fs.readFileSync(path.join(folder, core[0]));
        for (const text of code === 'cs' ? [] : ownWords(code))
            assert.ok(holds(bytes, text), `${code}: its core lacks "${text}"`);
        // The Ukrainian word for the efficiency, in particular, reaches no page but Ukrainian.
        assert.equal(fetched.some((file) => holds(fs.readFileSync(path.join(folder, file)), 'ККД')), code === 'uk', code);
        assert.deepEqual(page.errors, [], code);
        await page.context().close();
    }
});

test('offline, the core of every language in the menu is kept, a core\'s script only for the page that used it, and its own practice', async () => {
    // A browser that cannot compile the WebAssembly as it streams in: the page takes its
    // core's script instead, as a page opened as a file does.
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'carnot-profile-'));
    const context = await launchProfile(profile, { locale: 'uk-UA' });
    try {
        await context.addInitScript(() => { delete WebAssembly.compileStreaming; });
        const page = context.pages()[0] || await context.newPage();
        await page.goto(server.base + 'index.uk.html');
        await page.waitForFunction(() => window.carnot?.ready);
        await page.evaluate(() => navigator.serviceWorker.ready);
        // The core's script at once, the practice's files (this page's own) a little later.
        const asked = ['carnot_wasm.uk.js', 'practice.uk.js', 'practice.uk.css', 'carnot_practice.js', 'carnot_practice_wasm.uk.js'];
        const cached = () => page.evaluate(async (files) => (await Promise.all(files.map((f) => caches.match(f)))).every(Boolean), asked);
        while (!await cached())
            await new Promise((resolve) => setTimeout(resolve, 100));
        const kept = await page.evaluate(async () => {
            const cache = await caches.open((await caches.keys())[0]);
            return (await cache.keys()).map((r) => new URL(r.url).pathname.slice(1)).filter((f) => f.startsWith('carnot_'));
        });
        // The menu's languages, for the menu offline; not the pseudo-language, offered nowhere.
        assert.deepEqual(kept.filter((f) => f.startsWith('carnot_core') && f.endsWith('.wasm')).sort(),
                         ['carnot_core.en.wasm', 'carnot_core.sk.wasm', 'carnot_core.uk.wasm', 'carnot_core.wasm']);
        assert.deepEqual(kept.filter((f) => f.startsWith('carnot_wasm')), ['carnot_wasm.uk.js']);
        // The practice's module of this page's language alone, as a script like its core.
        assert.deepEqual(kept.filter((f) => f.startsWith('carnot_practice')).sort(), ['carnot_practice.js', 'carnot_practice_wasm.uk.js']);
        // Offline, the page still computes in its own words.
        await context.setOffline(true);
        await page.reload();
        await page.waitForFunction(() => window.carnot?.ready);
        await page.click('#txtT1');
        await page.keyboard.type('300');
        await page.click('#txtT2');
        await page.keyboard.type('500');
        assert.deepEqual(await texts(page), ['300', '500', word('uk', 'CHYBA', 'result')]);
        // And practises in them.
        await page.goto(server.base + 'index.uk.html#procvicovani=4821');
        await page.waitForFunction(() => window.carnotPractice?.ready);
        assert.equal(await page.locator('#lblProblem').textContent(),
                     (await page.evaluate(() => window.carnotPractice.round(1, 4821)))[0].text);
        assert.match(await page.locator('#lblProblem').textContent(), /[\u0400-\u04ff]/);
    } finally {
        await context.close();
        fs.rmSync(profile, { recursive: true, force: true });
    }
});

// Every caption's characters, as boxes in page pixels (spaces left out: a caption leaves
// blanks for the subscripts laid over it), and the boxes of the panel and its fields and
// buttons.
const layout = (page) => page.evaluate(() => {
    const panel = document.getElementById('Form1');
    const box = (r) => ({ left: r.left, top: r.top, right: r.right, bottom: r.bottom });
    const captions = [...panel.querySelectorAll('.n27, .n21, .n13, .s27, .s21')].map((element) => {
        const chars = [];
        const node = element.firstChild;
        const range = document.createRange();
        for (let i = 0; node && i < node.length; ++i) {
            if (/\s/.test(node.data[i]))
                continue;
            range.setStart(node, i);
            range.setEnd(node, i + 1);
            const r = range.getBoundingClientRect();
            if (r.width > 0)
                chars.push({ ...box(r), char: node.data[i] });
        }
        return { id: element.id, chars, box: box(element.getBoundingClientRect()),
                 scrollWidth: element.scrollWidth, clientWidth: element.clientWidth };
    });
    // The fields, and the pictures the buttons show (their targets reach a little around them).
    const controls = ['#txtT1', '#txtT2', '#txtE', '#Image21 img', '#Image22 img', '#Image5 img', '#Image1']
        .map((id) => ({ id, ...box(document.querySelector(id).getBoundingClientRect()) }));
    // The panel's unit: the fields are 110 units wide in either layout.
    const unit = document.getElementById('txtT1').getBoundingClientRect().width / 110;
    return { panel: box(panel.getBoundingClientRect()), captions, controls, unit };
});

// A character's box is its advance, as high as its line: a subscript stands under the
// overhang of its T, and the design's own subscripts reach up to 3 units into the letter
// before them; half a pixel is the antialiasing of two neighbours.
function overlapping(unit) {
    return (a, b) => Math.min(a.right, b.right) - Math.max(a.left, b.left) > Math.max(0.5, 3.5 * unit)
        && Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > 0.5;
}

function layoutFaults({ panel, captions, controls, unit }) {
    const overlap = overlapping(unit);
    const faults = [];
    for (const [n, c] of captions.entries()) {
        if (c.scrollWidth > c.clientWidth)
            faults.push(`${c.id} is cut off (${c.scrollWidth} > ${c.clientWidth})`);
        if (c.box.left < panel.left - 0.5 || c.box.right > panel.right + 0.5 || c.box.top < panel.top - 0.5
            || c.box.bottom > panel.bottom + 0.5)
            faults.push(`${c.id} leaves the panel`);
        for (const d of captions.slice(n + 1)) {
            const hit = c.chars.find((a) => d.chars.some((b) => overlap(a, b)));
            if (hit)
                faults.push(`${c.id} "${hit.char}" overlaps ${d.id}`);
        }
        for (const control of controls) {
            const hit = c.chars.find((a) => overlap(a, control));
            if (hit)
                faults.push(`${c.id} "${hit.char}" overlaps ${control.id}`);
        }
    }
    return faults;
}

test('the long pseudo-language: no caption over another, cut off or outside the panel, as in Czech', async () => {
    const sizes = [['desktop', { width: 1000, height: 600 }], ['one column', { width: 360, height: 740 }]];
    for (const code of ['cs', 'qps']) {
        for (const [name, viewport] of sizes) {
            const page = await open(pages[code], { viewport });
            const seen = await layout(page);
            assert.ok(seen.captions.length >= 30, `${code} ${name}: ${seen.captions.length} captions`);
            assert.deepEqual(layoutFaults(seen), [], `${code} ${name}`);
            await page.context().close();
        }
    }
});

test('the menu stands in the band, clear of the commentary\'s words and the Diagram button, in every language', async () => {
    for (const code of Object.keys(pages)) {
        for (const viewport of [{ width: 1000, height: 600 }, { width: 360, height: 740 }]) {
            const page = await open(pages[code], { viewport });
            const faults = await page.evaluate(() => {
                const rect = (id) => document.getElementById(id).getBoundingClientRect();
                const [menu, button, band, panel] = ['language', 'diagram-button', 'band', 'Form1'].map(rect);
                const out = [];
                const hits = (a, b) => a.right > b.left && a.left < b.right && a.bottom > b.top && a.top < b.bottom;
                if (menu.top < panel.bottom || menu.bottom > band.bottom || menu.height < 24 || menu.width < 24)
                    out.push('the menu is not a target of its own in the band');
                if (hits(menu, button))
                    out.push('the menu is over the button');
                const captions = document.getElementById('captions');
                for (const cue of document.querySelectorAll('#transcript span')) {
                    window.carnot.showWords(cue.textContent);
                    if (document.documentElement.lang === 'cs' && captions.style.fontSize)
                        out.push(`"${cue.textContent}" was drawn smaller`);
                    const range = document.createRange();
                    range.selectNodeContents(captions);
                    if ([...range.getClientRects()].some((r) => hits(r, rect('language'))))
                        out.push(`"${cue.textContent}" runs over the menu`);
                }
                window.carnot.showWords('');
                return out;
            });
            assert.deepEqual(faults, [], `${code} ${viewport.width} x ${viewport.height}`);
            await page.context().close();
        }
    }
});

test('a screenshot of each language, with a result and with an error word, to look at', async (t) => {
    const shots = fs.mkdtempSync(path.join(os.tmpdir(), 'carnot-languages-'));
    for (const code of Object.keys(pages)) {
        for (const [name, viewport, hash] of [['wide', { width: 1000, height: 800 }, '#diagram'],
                                              ['column', { width: 360, height: 740 }, '']]) {
            const page = await open(pages[code] + (pages[code].includes('#') ? hash.replace('#', '&') : hash), { viewport });
            await page.click('#chkT1E');
            await page.click('#txtT1');
            await page.keyboard.type('600');
            await page.click('#txtE');
            await page.keyboard.type('25');
            await page.mouse.move(0, 0);
            await page.screenshot({ path: path.join(shots, `${code}-${name}.png`), fullPage: true });
            await page.click('#txtE');
            await page.keyboard.type('0');
            await page.mouse.move(0, 0);
            if (code !== 'qps')
                assert.equal((await texts(page))[1], word(code, 'CHYBA', 'result'), code);
            await page.screenshot({ path: path.join(shots, `${code}-${name}-error.png`), fullPage: true });
            await page.context().close();
        }
    }
    t.diagnostic(`the screenshots are in ${shots}`);
});

test('axe-core finds no serious or critical violation on any language\'s page', async () => {
    for (const code of Object.keys(pages)) {
        // axe runs as an injected script, which the page's own policy would refuse.
        const context = await browser.newContext({ locale: 'cs-CZ', bypassCSP: true, serviceWorkers: 'block' });
        const page = await context.newPage();
        await page.goto(server.base + pages[code]);
        await page.waitForFunction(() => window.carnot && window.carnot.ready);
        await page.addScriptTag({ path: require.resolve('axe-core/axe.min.js') });
        const results = await page.evaluate(() => window.axe.run(document));
        const bad = results.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical');
        assert.deepEqual(bad.map((v) => `${v.id}: ${v.help}`), [], code);
        await context.close();
    }
});
