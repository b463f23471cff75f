// The page on the screens and for the pupils it meets beyond a desktop browser: phones with
// touch, zoom, projectors, high contrast, screen readers, a slow start, installing and
// working offline, and the commentary's captions.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { launch, launchProfile, pageFolder, serve } = require('./browser.js');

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

async function open(options = {}, url = server.base) {
    const context = await browser.newContext({ locale: 'cs-CZ', ...options });
    const page = await context.newPage();
    page.errors = [];
    page.on('pageerror', (error) => page.errors.push(error.message));
    await page.goto(url);
    await page.waitForFunction(() => window.carnot && window.carnot.ready);
    return page;
}

// Waits until an asynchronous function in the page resolves to something true.
async function until(page, fn, arg) {
    for (let tries = 0; tries < 300; ++tries) {
        if (await page.evaluate(fn, arg))
            return;
        await page.waitForTimeout(100);
    }
    throw new Error(`never came true: ${fn}`);
}

const texts = (page) => page.$$eval('#txtT1, #txtT2, #txtE', (f) => f.map((x) => x.value));
const controls = ['#chkT1T2', '#chkT1E', '#chkT2E', '#txtT1', '#txtT2', '#txtE', '#Image21',
                  '#Image22', '#Image5'];

// Each control's box in page coordinates (scrolled in), the page's scroll size and the fields'
// text size.
const measure = (page) => page.evaluate((ids) => ({
    boxes: ids.map((id) => {
        const r = document.querySelector(id).getBoundingClientRect();
        return { id, left: r.left + scrollX, top: r.top + scrollY, right: r.right + scrollX,
                 bottom: r.bottom + scrollY, width: r.width, height: r.height };
    }),
    scrollWidth: document.documentElement.scrollWidth,
    scrollHeight: document.documentElement.scrollHeight,
    fieldText: parseFloat(getComputedStyle(document.getElementById('txtT1')).fontSize),
}), controls);

test('phones, small windows and zoom: every control reachable and large enough, no sideways scroll', async () => {
    // Zoom is a smaller viewport at a larger device pixel ratio: 200 % and 400 % of a
    // 1280 x 800 screen.
    const cases = [
        // name, viewport, device pixel ratio, touch, all controls on the first screen
        ['phone 360 x 740', [360, 740], 3, true, true],
        ['phone 412 x 915', [412, 915], 2.625, true, true],
        ['phone in landscape 740 x 360', [740, 360], 3, true, true],
        ['reflow at 320 px', [320, 640], 1, false, false],
        ['200 % zoom', [640, 400], 2, false, true],
        ['400 % zoom', [320, 200], 4, false, false],
    ];
    for (const [name, [width, height], scale, touch, onScreen] of cases) {
        const page = await open({ viewport: { width, height }, deviceScaleFactor: scale,
                                  isMobile: touch, hasTouch: touch });
        const { boxes, scrollWidth, scrollHeight, fieldText } = await measure(page);
        assert.ok(scrollWidth <= width, `${name}: scrolls sideways (${scrollWidth} px)`);
        assert.ok(fieldText >= 16, `${name}: field text of ${fieldText} px`);
        for (const box of boxes) {
            assert.ok(box.width >= 24 && box.height >= 24, `${name}: ${box.id} is ${box.width} x ${box.height}`);
            assert.ok(box.left >= 0 && box.right <= width && box.top >= 0 && box.bottom <= scrollHeight,
                      `${name}: ${box.id} is out of reach`);
            if (onScreen)
                assert.ok(box.bottom <= height, `${name}: ${box.id} is below the screen`);
        }
        // A pupil taps T1, types 600, taps T2, types 300 and reads the efficiency.
        const tap = (id) => (touch ? page.tap(id) : page.click(id));
        await tap('#txtT1');
        await page.keyboard.type('600');
        await tap('#txtT2');
        await page.keyboard.type('300');
        assert.deepEqual(await texts(page), ['600', '300', '50,00'], name);
        await tap('#chkT1E');
        assert.equal(await page.$eval('#chkT1E', (r) => r.checked), true, name);
        assert.deepEqual(page.errors, [], name);
        await page.context().close();
    }
});

test('projectors: the panel fills the screen and no picture is magnified', async () => {
    for (const [width, height, scale] of [[3840, 2160, 1], [1920, 1080, 1], [1280, 720, 2]]) {
        const page = await open({ viewport: { width, height }, deviceScaleFactor: scale });
        const { panel, pictures } = await page.evaluate(() => ({
            panel: document.getElementById('Form1').getBoundingClientRect().toJSON(),
            pictures: [...document.querySelectorAll('#Form1 img')].filter((i) => i.offsetParent)
                .map((i) => ({ src: i.src, natural: i.naturalWidth, shown: i.getBoundingClientRect().width })),
        }));
        const largest = Math.min(width / 688, height / 376) * 688;
        const name = `${width} x ${height}`;
        assert.ok((panel.width / largest) ** 2 >= 0.8, `${name}: the panel fills ${panel.width / largest} of the width`);
        assert.equal(pictures.length, 4, name);
        for (const { src, natural, shown } of pictures)
            assert.ok(src.endsWith('.svg') || natural >= shown * scale, `${name}: ${src} magnified`);
        await page.context().close();
    }
});

test('high contrast: the chosen variant, the computed field and the focus stay visible', async () => {
    const page = await open({ viewport: { width: 1000, height: 600 } });
    // Every kind of control shows a focus ring of at least 2 px when the keyboard reaches it.
    for (const id of ['chkT1T2', 'txtT1', 'txtT2', 'txtE', 'Image21', 'Image22', 'Image5']) {
        await page.focus(`#${id}`);
        await page.keyboard.press('Shift');
        const ring = await page.$eval(`#${id}`, (e) => [document.activeElement === e,
            getComputedStyle(e).outlineStyle, parseFloat(getComputedStyle(e).outlineWidth)]);
        assert.ok(ring[0] && ring[1] !== 'none' && ring[2] >= 2, `${id}: ${ring}`);
    }
    await page.emulateMedia({ forcedColors: 'active' });
    // A radio button shows, and shows whether it is checked.
    const clip = await page.locator('#chkT1T2').boundingBox();
    const look = () => page.screenshot({ clip });
    const checked = await look();
    await page.click('#chkT1E');
    const unchecked = await look();
    await page.$eval('#chkT1T2', (r) => { r.style.visibility = 'hidden'; });
    const none = await look();
    await page.$eval('#chkT1T2', (r) => { r.style.visibility = ''; });
    assert.notDeepEqual(checked, unchecked);
    assert.notDeepEqual(unchecked, none);
    // The computed field (T2 here) has a frame of its own.
    const frames = await page.$$eval('#txtT1, #txtT2', (f) => f.map((x) => getComputedStyle(x).borderTopStyle));
    assert.deepEqual(frames, ['solid', 'dashed']);
    await page.context().close();
});

test('a screen reader hears the result once typing pauses, and an error word', async () => {
    const page = await open();
    await page.evaluate(() => {
        window.said = [];
        new MutationObserver(() => window.said.push(document.getElementById('announcement').textContent))
            .observe(document.getElementById('announcement'), { childList: true, characterData: true, subtree: true });
    });
    await page.click('#txtT1');
    await page.keyboard.type('600');
    await page.click('#txtT2');
    await page.keyboard.type('300', { delay: 50 });
    await page.waitForFunction(() => window.said.length > 0);
    await page.waitForTimeout(700);
    assert.deepEqual(await page.evaluate(() => window.said), ['Účinnost 50,00 %']);
    await page.keyboard.type('0');
    await page.waitForFunction(() => window.said.length > 1);
    assert.deepEqual(await page.evaluate(() => window.said), ['Účinnost 50,00 %', 'Účinnost: CHYBA']);
    assert.equal(await page.$eval('#announcement', (e) => e.getAttribute('aria-live')), 'polite');
    await page.context().close();
});

test('a slow start: the panel, its title picture included, is on the screen before the page asks for its glue and core', async () => {
    for (const url of [server.base, 'file://' + path.join(folder, 'index.html')]) {
        const context = await browser.newContext({ locale: 'cs-CZ' });
        const page = await context.newPage();
        // When the title picture reached the screen, and when each script came into the page
        // (the one written into the page's head as "inline").
        await page.addInitScript(() => {
            window.scriptsAt = [];
            new PerformanceObserver((list) => {
                for (const entry of list.getEntries())
                    if (entry.identifier === 'title')
                        window.titleShown = entry.renderTime;
            }).observe({ type: 'element', buffered: true });
            new MutationObserver((records) => {
                for (const node of records.flatMap((r) => [...r.addedNodes]))
                    if (node.localName === 'script')
                        window.scriptsAt.push([node.getAttribute('src') ?? 'inline', performance.now()]);
            }).observe(document, { childList: true, subtree: true });
        });
        await page.goto(url);
        await page.waitForFunction(() => window.carnot && window.carnot.ready);
        const { shown, scripts, wasm } = await page.evaluate(() => ({
            shown: window.titleShown,
            scripts: window.scriptsAt,
            wasm: performance.getEntriesByType('resource').filter((r) => r.name.endsWith('.wasm'))
                .map((r) => r.startTime),
        }));
        assert.ok(shown > 0, url);
        const before = scripts.filter(([, at]) => at < shown).map(([src]) => src);
        const after = scripts.filter(([, at]) => at >= shown).map(([src]) => src).sort();
        assert.deepEqual(before, ['inline', 'start.js'], url);
        assert.deepEqual(after, url.startsWith('http') ? ['carnot.js', 'carnot_core.js']
            : ['carnot.js', 'carnot_core.js', 'carnot_wasm.js'], url);
        assert.ok(wasm.every((at) => at >= shown), url);
        await context.close();
    }
});

test('a late core: keys typed meanwhile wait, go through it in order, and the focus stays', async () => {
    const context = await browser.newContext({ locale: 'cs-CZ' });
    const page = await context.newPage();
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await page.route('**/carnot_core.wasm', async (route) => {
        await held;
        await route.continue();
    });
    await page.goto(server.base, { waitUntil: 'domcontentloaded' });
    await page.waitForFunction(() => document.documentElement.dataset.wired === 'true');
    await page.click('#txtT1');
    await page.keyboard.type('6x00,0');
    await page.click('#txtT2');
    await page.keyboard.type('3a00');
    // Nothing has reached the fields, letters least of all.
    assert.deepEqual(await texts(page), ['', '', '']);
    release();
    await page.waitForFunction(() => window.carnot.ready);
    assert.deepEqual(await texts(page), ['600.0', '300', '50,00']);
    await context.close();
});

test('a late core: a write from outside waits for it too', async () => {
    const context = await browser.newContext({ locale: 'cs-CZ' });
    const page = await context.newPage();
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await page.route('**/carnot_core.wasm', async (route) => {
        await held;
        await route.continue();
    });
    await page.goto(server.base, { waitUntil: 'domcontentloaded' });
    await page.waitForFunction(() => document.documentElement.dataset.wired === 'true');
    await page.click('#txtT1');
    await page.keyboard.type('600');
    const write = (id, text) => page.$eval(id, (f, t) => {
        f.value = t;
        f.dispatchEvent(new Event('input', { bubbles: true }));
    }, text);
    await write('#txtT2', '4a');         // refused when the core hears it
    await write('#txtT2', '400,5');
    assert.deepEqual(await texts(page), ['', '', '']);
    release();
    await page.waitForFunction(() => window.carnot.ready);
    assert.deepEqual(await texts(page), ['600', '400.5', '33,25']);
    await context.close();
});

test('over HTTP the page installs, keeps its folder, works offline and takes a new version', async () => {
    // A copy of the folder, so that a new version can be made of it.
    const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'carnot-web-'));
    fs.cpSync(folder, copy, { recursive: true });
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'carnot-profile-'));
    let local = await serve(copy);
    const context = await launchProfile(profile, { locale: 'cs-CZ' });
    try {
        const page = context.pages()[0] || await context.newPage();
        await page.goto(local.base);
        await page.waitForFunction(() => window.carnot && window.carnot.ready);
        await page.evaluate(() => navigator.serviceWorker.ready);
        const cdp = await context.newCDPSession(page);
        const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
        assert.deepEqual(installabilityErrors, []);
        const manifest = JSON.parse(fs.readFileSync(path.join(copy, 'manifest.webmanifest'), 'utf8'));
        assert.equal(manifest.lang, 'cs');
        assert.deepEqual(manifest.icons.map((i) => `${i.sizes} ${i.purpose}`),
                         ['192x192 any', '512x512 any', '512x512 maskable']);
        // The recording follows a little later.
        await until(page, async () => !!(await caches.match('AUDIO1.wav')));
        const before = await page.evaluate(() => caches.keys());
        assert.equal(before.length, 1);

        // The server goes: a reload comes from the cache and still computes.
        await local.close();
        await context.setOffline(true);
        await page.reload();
        await page.waitForFunction(() => window.carnot && window.carnot.ready);
        await page.click('#txtT1');
        await page.keyboard.type('600');
        await page.click('#txtT2');
        await page.keyboard.type('300');
        assert.deepEqual(await texts(page), ['600', '300', '50,00']);
        await page.click('#Image21');
        await page.waitForFunction(() => document.getElementById('AUDIO1').currentTime > 0.3);
        await page.click('#Image22');
        // Every language's page is in the cache as well, its own typeface with it.
        await page.selectOption('#language', 'uk');
        await page.waitForFunction(() => document.documentElement.lang === 'uk' && window.carnot?.ready);
        await page.click('#txtT1');
        await page.keyboard.type('600');
        await page.click('#txtT2');
        await page.keyboard.type('300');
        assert.deepEqual(await texts(page), ['600', '300', '50,00']);
        assert.ok(await page.evaluate(() => document.fonts.check('16px "Carnot Narrow"', 'ї')));
        await page.selectOption('#language', 'cs');
        await page.waitForFunction(() => document.documentElement.lang === 'cs' && window.carnot?.ready);

        // A new version on the same address replaces the cache once it is complete.
        await context.setOffline(false);
        const sw = path.join(copy, 'sw.js');
        fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(/const version = '[^']*'/, "const version = 'next'"));
        local = await serve(copy, Number(new URL(local.base).port));
        await page.reload();
        await until(page, async () => (await caches.keys()).join() === 'carnot-next');
        assert.ok(before[0].startsWith('carnot-') && before[0] !== 'carnot-next');
    } finally {
        await context.close();
        await local.close();
        fs.rmSync(copy, { recursive: true, force: true });
        fs.rmSync(profile, { recursive: true, force: true });
    }
});

test('the commentary shows its words while it plays, and its full text is on the play button', async () => {
    const page = await open();
    const cdp = await page.context().newCDPSession(page);
    const { root } = await cdp.send('DOM.getDocument');
    const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#Image21' });
    const { nodes } = await cdp.send('Accessibility.getPartialAXTree', { nodeId, fetchRelatives: false });
    assert.match(nodes[0].description.value, /Účinnost Carnotova stroje závisí.*Sto procent nelze nikdy dosáhnout\./s);

    const shown = () => page.evaluate(() => [document.getElementById('captions').textContent,
                                             document.getElementById('Image21').classList.contains('playing')]);
    assert.deepEqual(await shown(), ['', false]);
    await page.click('#Image21');
    await page.waitForFunction(() => document.getElementById('AUDIO1').currentTime > 0.5);
    assert.deepEqual(await shown(),
                     ['Účinnost Carnotova stroje závisí jen na teplotách ohřívače a chladiče.', true]);
    await page.evaluate(() => { document.getElementById('AUDIO1').currentTime = 13.5; });
    await page.waitForFunction(() => document.getElementById('captions').textContent.startsWith('Sto'));
    // The words go when the recording's pause event has run, a moment after the click.
    await page.click('#Image22');
    await page.waitForFunction(() => document.getElementById('captions').textContent === ''
                               && !document.getElementById('Image21').classList.contains('playing'));
    assert.deepEqual(await shown(), ['', false]);
    await page.context().close();
});

test('axe-core finds no serious or critical violation on a phone and in high contrast', async () => {
    for (const [name, options, forced] of [['phone', { viewport: { width: 360, height: 740 }, isMobile: true, hasTouch: true }, false],
                                           ['high contrast', { viewport: { width: 1000, height: 600 } }, true]]) {
        const page = await open({ ...options, bypassCSP: true });
        if (forced)
            await page.emulateMedia({ forcedColors: 'active' });
        await page.addScriptTag({ path: require.resolve('axe-core/axe.min.js') });
        const results = await page.evaluate(() => window.axe.run(document));
        const bad = results.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical');
        assert.deepEqual(bad.map((v) => `${v.id}: ${v.help}`), [], name);
        await page.context().close();
    }
});
