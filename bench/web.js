// The web page against a floor, in headless Chromium (Debian's, through playwright-core),
// side by side in one run:
// - load, from a file and over HTTP: from the start of navigation to the first frame painted
//   after the page is ready to type into (its core loaded), and to the moment a keystroke
//   computes, against the same page with its scripts removed (the same static elements,
//   fonts and pictures, no WebAssembly) and its first paint, in ABBA order, medians; and the
//   largest contentful paint of each, with its element and the parts of its time;
// - keystroke: one digit typed into T1 with T2 given, until the fields show the core's
//   answer, against a bare <input> that only hears it: from the key event's time stamp
//   (the browser's own input handling included) and from the dispatch of the text to the
//   page (the page's glue, the core and the fields' update);
// - size: the page's WebAssembly and JavaScript as served, before compression, and its
//   pictures, typefaces and recording.
// Usage: node bench/web.js <page folder> [load runs]
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { launch, serve } = require('../tests/web/browser.js');
const { makeFloor } = require('./floor.js');

const folder = path.resolve(process.argv[2] || 'build/web');
const runs = Number(process.argv[3] || process.env.LOAD_RUNS || 15);

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const mid = sorted.length >> 1;
    return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

// From the start of navigation: the first contentful paint, and the first frame painted
// once the page is ready (for the page: when a keystroke computes; keys typed earlier wait
// for that moment and are computed then).
// Also the largest contentful paint (the title picture), and the parts of its time: the
// first byte of the page, the picture's request and response end; and whether the core's
// requests started only after it.
async function loadTime(browser, url, ready) {
    // A Czech pupil's browser: the folder's address opens the Czech page, as the floor's.
    const context = await browser.newContext({ locale: 'cs-CZ', viewport: { width: 1000, height: 600 } });
    const page = await context.newPage();
    await page.addInitScript(() => {
        window.largest = null;
        new PerformanceObserver((list) => {
            window.largest = list.getEntries().at(-1);
        }).observe({ type: 'largest-contentful-paint', buffered: true });
    });
    await page.goto(url, { waitUntil: 'commit' });
    await page.waitForFunction(ready);
    const [painted, readyAt] = await page.evaluate(() => new Promise((resolve) =>
        requestAnimationFrame(() => requestAnimationFrame(() =>
            resolve([performance.now(), window.carnot ? window.carnot.readyAt : 0])))));
    await page.waitForFunction(() => window.largest);
    const times = await page.evaluate(() => {
        const entry = performance.getEntriesByName('first-contentful-paint')[0];
        const lcp = window.largest;
        const picture = lcp.url && performance.getEntriesByName(lcp.url)[0];
        const core = performance.getEntriesByType('resource')
            .filter((r) => /carnot(_core|_wasm)?\.(js|wasm)$/.test(r.name));
        return {
            fcp: entry ? entry.startTime : NaN,
            lcp: lcp.startTime,
            element: lcp.element ? lcp.element.id || lcp.element.tagName : '?',
            ttfb: performance.getEntriesByType('navigation')[0]?.responseStart ?? NaN,
            requested: picture ? picture.startTime : NaN,
            loaded: picture ? picture.responseEnd : NaN,
            // (none from a file, whose requests have no timings)
            coreAfter: core.length ? core.every((r) => r.startTime >= lcp.startTime) : null,
        };
    });
    await context.close();
    return { painted, readyAt, ...times };
}

async function keystrokes(browser, url, floor, diagram = false) {
    // A Czech pupil's browser: the folder's address opens the Czech page, as the floor's.
    const context = await browser.newContext({ locale: 'cs-CZ', viewport: { width: 1000, height: 600 } });
    const page = await context.newPage();
    await page.goto(diagram ? url + '#diagram' : url);
    if (!floor)
        await page.waitForFunction(() => window.carnot && window.carnot.ready);
    if (diagram)
        await page.waitForSelector('#diagram', { state: 'visible' });
    await page.evaluate((isFloor) => {
        window.keyAt = 0;
        window.inputAt = 0;
        window.shownAt = 0;
        document.addEventListener('keydown', (e) => { window.keyAt = e.timeStamp; }, true);
        document.addEventListener('beforeinput', () => { window.inputAt = performance.now(); }, true);
        if (isFloor)
            document.getElementById('txtT1').addEventListener('input', () => {
                window.shownAt = performance.now();
            });
    }, floor);
    if (!floor) {
        await page.click('#txtT2');
        await page.keyboard.type('300');
    }
    await page.click('#txtT1');
    const fromKey = [];
    const fromInput = [];
    for (let i = 0; i < 200; ++i) {
        await page.keyboard.press(String(1 + (i % 9)));
        const [key, input] = await page.evaluate((isFloor) => {
            const shown = isFloor ? window.shownAt : window.carnot.lastShown;
            return [shown - window.keyAt, shown - window.inputAt];
        }, floor);
        fromKey.push(key);
        fromInput.push(input);
        if (i % 3 === 2)
            await page.fill('#txtT1', '');
    }
    // The page's own part alone: the glue, the core and the fields' update for a digit,
    // dispatched 3000 times, the mean (the browser's clock is too coarse for one).
    let handler = 0;
    if (!floor)
        handler = await page.evaluate(() => {
            const field = document.getElementById('txtT1');
            const send = (type, data) => field.dispatchEvent(
                new InputEvent('beforeinput', { inputType: type, data, cancelable: true }));
            let spent = 0;
            for (let i = 0; i < 3000; ++i) {
                if (i % 3 === 0)
                    field.value = '', field.dispatchEvent(new InputEvent('input'));
                const started = performance.now();
                send('insertText', String(1 + (i % 9)));
                spent += performance.now() - started;
            }
            return spent / 3000;
        });
    await context.close();
    return [median(fromKey), median(fromInput), handler];
}

async function loads(browser, pageUrl, floorUrl) {
    const pageReady = () => window.carnot && window.carnot.ready;
    const floorReady = () => document.readyState === 'complete';
    await loadTime(browser, pageUrl, pageReady);           // warm-up of both
    await loadTime(browser, floorUrl, floorReady);
    const page = [];
    const floor = [];
    for (let i = 0; i < runs; ++i) {
        const order = i % 2 ? ['floor', 'page'] : ['page', 'floor'];
        for (const which of order) {
            if (which === 'page')
                page.push(await loadTime(browser, pageUrl, pageReady));
            else
                floor.push(await loadTime(browser, floorUrl, floorReady));
        }
    }
    const of = (list, key) => median(list.map((x) => x[key]));
    const largest = (list) => ({
        lcp: of(list, 'lcp'), ttfb: of(list, 'ttfb'), requested: of(list, 'requested'),
        loaded: of(list, 'loaded'), elements: [...new Set(list.map((x) => x.element))].join(', '),
    });
    return { painted: of(page, 'painted'), readyAt: of(page, 'readyAt'), fcp: of(page, 'fcp'),
             floorPainted: of(floor, 'painted'), floorFcp: of(floor, 'fcp'),
             largest: largest(page), floorLargest: largest(floor),
             coreAfter: page.filter((x) => x.coreAfter).length,
             timed: page.filter((x) => x.coreAfter !== null).length };
}

(async () => {
    const floorDir = makeFloor(folder);
    const browser = await launch();
    const pageServer = await serve(folder);
    const floorServer = await serve(floorDir);
    try {
        const fromFile = await loads(browser, 'file://' + path.join(folder, 'index.html'),
                                     'file://' + path.join(floorDir, 'index.html'));
        const overHttp = await loads(browser, pageServer.base, floorServer.base);
        const pageUrl = 'file://' + path.join(folder, 'index.html');
        const floorUrl = 'file://' + path.join(floorDir, 'index.html');
        const keyPage = await keystrokes(browser, pageUrl, false);
        const keyFloor = await keystrokes(browser, floorUrl, true);
        const keyDiagram = await keystrokes(browser, pageUrl, false, true);
        const size = (name) => fs.statSync(path.join(folder, name)).size;
        const served = ['carnot_core.wasm', 'carnot_core.js', 'carnot.js', 'start.js'];
        const total = served.reduce((sum, name) => sum + size(name), 0);
        const fileTotal = total - size('carnot_core.wasm') + size('carnot_wasm.js');
        const pictures = fs.readdirSync(folder).filter((name) => name.endsWith('.svg'));
        const pictureBytes = pictures.reduce((sum, name) => sum + size(name), 0);

        const ms = (x) => `${x.toFixed(1)} ms`;
        for (const [how, l] of [['from a file', fromFile], ['over HTTP (loopback, first visit)', overHttp]]) {
            console.log(`${how}: load to painted, ready panel: page ${ms(l.painted)}, floor ${ms(l.floorPainted)}, ` +
                        `ratio ${(l.painted / l.floorPainted).toFixed(2)}x (goal <= 1.2x); ` +
                        `first computing keystroke at ${ms(l.readyAt)} against the floor's first paint at ` +
                        `${ms(l.floorFcp)} (the page's own first paint ${ms(l.fcp)}) (${runs} runs each, medians)`);
            // A page from a file has no timings of its requests.
            const phases = (x) => `${ms(x.lcp)} (${x.elements}` + (Number.isNaN(x.loaded) ? ')'
                : `; first byte ${ms(x.ttfb)}, picture asked for at ${ms(x.requested)}, ` +
                  `loaded at ${ms(x.loaded)}, painted ${ms(x.lcp - x.loaded)} later)`);
            console.log(`  largest contentful paint: page ${phases(l.largest)}, floor ${phases(l.floorLargest)}, ` +
                        `difference ${ms(l.largest.lcp - l.floorLargest.lcp)}` + (l.timed
                            ? `; the core asked for after it in ${l.coreAfter} of ${l.timed} loads` : ''));
        }
        console.log(`one keystroke to updated result, from the key event: page ${ms(keyPage[0])}, ` +
                    `bare field ${ms(keyFloor[0])}; from the dispatch of the text (beforeinput): ` +
                    `page ${ms(keyPage[1])}, bare field ${ms(keyFloor[1])} (medians of 200); ` +
                    `the page's glue, core and fields alone ${(keyPage[2] * 1000).toFixed(0)} µs ` +
                    `(mean of 3000) (goal <= 1 ms)`);
        console.log(`the same with the diagram on (#diagram): from the key event ${ms(keyDiagram[0])}, ` +
                    `from beforeinput ${ms(keyDiagram[1])}; the glue, core, fields and diagram alone ` +
                    `${(keyDiagram[2] * 1000).toFixed(0)} µs (mean of 3000) (goal <= 1 ms)`);
        console.log(`WebAssembly and JavaScript: ${(total / 1024).toFixed(1)} KiB over HTTP ` +
                    `(${served.map((name) => `${name} ${size(name)}`).join(', ')} bytes), ` +
                    `${(fileTotal / 1024).toFixed(1)} KiB from a file (carnot_wasm.js ${size('carnot_wasm.js')} bytes ` +
                    `in place of the .wasm) (goal <= 300 KB); pictures ${(pictureBytes / 1024).toFixed(1)} KiB ` +
                    `(${pictures.length} vector drawings), typefaces (fonts.css) ${(size('fonts.css') / 1024).toFixed(1)} KiB, ` +
                    `recording ${(size('AUDIO1.wav') / 1024).toFixed(1)} KiB, before compression`);
    } finally {
        await browser.close();
        await pageServer.close();
        await floorServer.close();
        fs.rmSync(floorDir, { recursive: true, force: true });
    }
})();
