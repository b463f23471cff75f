// Keys typed from the first sight of the panel, before the page's script files are there:
// start.js, the glue, the core's script and its WebAssembly held back by the test until it lets them
// through, on a processor slowed six times. Each case is typed twice, once into the held
// page and once into a page that was ready, and the two must end alike: texts, read-only
// states, the variant, the focus with its caret and selection, and the tones (the
// oscillators the page starts). While the scripts are held no field may show anything,
// and no tone may sound.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { launch, pageFolder, serve } = require('./browser.js');

let browser;
let server;

before(async () => {
    server = await serve(pageFolder());
    browser = await launch();
});

after(async () => {
    await browser?.close();
    await server?.close();
});

// Steps: a selector to click, { type }, { press }, { paste } (the clipboard's text through
// Shift+Insert), { compose: [preedit, commit] } (a dead key's or an input method's), and
// 'glue', where the held page gets its glue but not yet its core.
const cases = [
    { name: 'digits and a Tab', steps: ['#txtT1', { type: '600' }, { press: 'Tab' }, { type: '300' }],
      texts: ['600', '300', '50,00'] },
    { name: 'a refused letter sounds its tone when the core answers',
      steps: ['#txtT1', { type: '6x00' }, { press: 'Tab' }, { type: '150' }], texts: ['600', '150', '75,00'],
      tones: 1 },
    { name: 'a paste, its comma made a point',
      steps: ['#txtT1', { type: '600' }, '#txtT2', { paste: '300,5' }], texts: ['600', '300.5', '49,92'] },
    { name: 'Backspace, Home and Delete, before and after the glue',
      steps: ['#txtT1', { type: '6000' }, { press: 'Backspace' }, 'glue', { press: 'Home' }, { press: 'Delete' },
              { type: '7' }, { press: 'Shift+ArrowRight' }, { press: 'Tab' }, { type: '350' }],
      texts: ['700', '350', '50,00'] },
    { name: 'a variant chosen early, and typing into the field it opens',
      steps: ['#chkT1E', '#txtT1', { type: '400' }, { press: 'Tab' }, { type: '9' }, { press: 'Tab' }, { type: '25' },
              { press: 'Shift+Tab' }],
      texts: ['400', '300,00', '25'] },
    { name: 'composed text: a refused subscript and an accepted digit',
      steps: ['#txtT1', { type: '2' }, { compose: ['ˇ', '₀'] }, { type: '00' }, { compose: ['´', '1'] }, { press: 'Tab' },
              { type: '300' }],
      texts: ['2001', '300', '85,01'], tones: 1 },
    { name: 'Ctrl with a letter neither selects nor pastes',
      steps: ['#txtT1', { type: '50' }, { press: 'Control+a' }, { type: '0' }, { press: 'Control+v' }],
      texts: ['500', '', ''], tones: 2 },
];

async function open() {
    const context = await browser.newContext({ locale: 'cs-CZ', viewport: { width: 1000, height: 600 } });
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    await context.addInitScript(() => {
        window.tonesSounded = 0;
        const start = OscillatorNode.prototype.start;
        OscillatorNode.prototype.start = function (...args) {
            window.tonesSounded += 1;
            return start.apply(this, args);
        };
        // Every text a field shows in a frame before the core is ready, but for a
        // composition's preedit, which the browser shows on a ready page too.
        window.shownEarly = [];
        let composing = false;
        addEventListener('compositionstart', () => { composing = true; }, true);
        addEventListener('compositionend', () => { composing = false; }, true);
        const look = () => {
            if (window.carnot?.ready)
                return;
            for (const field of composing ? [] : document.querySelectorAll('input[type="text"]')) {
                if (field.value)
                    window.shownEarly.push(`${field.id}: ${field.value}`);
            }
            requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
    });
    const page = await context.newPage();
    page.cdp = await context.newCDPSession(page);
    page.errors = [];
    page.on('pageerror', (error) => page.errors.push(error.message));
    return page;
}

// The page's script files, each held until its gate opens.
function hold(page, names) {
    let open;
    const gate = new Promise((resolve) => { open = resolve; });
    page.route((url) => names.some((name) => url.pathname.endsWith(`/${name}`)), async (route) => {
        await gate;
        await route.continue();
    });
    return open;
}

async function run(page, steps, glue) {
    for (const step of steps) {
        if (step === 'glue')
            await glue();
        else if (typeof step === 'string')
            await page.click(step);
        else if (step.type)
            await page.keyboard.type(step.type);
        else if (step.press)
            await page.keyboard.press(step.press);
        else if (step.compose) {
            await page.cdp.send('Input.imeSetComposition', { text: step.compose[0], selectionStart: 1, selectionEnd: 1 });
            await page.cdp.send('Input.insertText', { text: step.compose[1] });
        } else if (step.paste) {
            await page.evaluate((text) => navigator.clipboard.writeText(text), step.paste);
            await page.keyboard.press('Shift+Insert');
        }
    }
}

const state = (page) => page.evaluate(() => {
    const active = document.activeElement;
    return {
        fields: [...document.querySelectorAll('#txtT1, #txtT2, #txtE')].map((f) => [f.value, f.readOnly]),
        variant: document.querySelector('input[name="variant"]:checked').id,
        focus: active.id,
        selection: active.type === 'text' ? [active.selectionStart, active.selectionEnd] : null,
        tones: window.tonesSounded,
    };
});

for (const { name, steps, texts, tones = 0 } of cases) {
    test(`typed early: ${name}`, async () => {
        const ready = await open();
        await ready.goto(server.base);
        await ready.waitForFunction(() => window.carnot?.ready);
        await run(ready, steps, () => {});
        const expected = await state(ready);
        assert.deepEqual([expected.fields.map(([text]) => text), expected.tones], [texts, tones]);

        const page = await open();
        await page.cdp.send('Emulation.setCPUThrottlingRate', { rate: 6 });
        const openCore = hold(page, ['carnot_core.wasm', 'carnot_wasm.js']);
        const openGlue = hold(page, ['start.js', 'carnot.js', 'carnot_core.js']);
        // Not even start.js is there: only what the page's head holds.
        await page.goto(server.base, { waitUntil: 'commit' });
        await page.waitForSelector('#diagram-button');
        await run(page, steps, async () => {
            openGlue();
            await page.waitForFunction(() => document.documentElement.dataset.wired === 'true');
        });
        const held = await page.evaluate(() => ({
            ready: Boolean(window.carnot?.ready), tones: window.tonesSounded, shown: window.shownEarly,
            fields: [...document.querySelectorAll('#txtT1, #txtT2, #txtE')].map((f) => [f.value, f.readOnly]),
        }));
        // Held, the fields are empty and still take typing (a phone opens its keyboard for them).
        assert.deepEqual(held, { ready: false, tones: 0, shown: [], fields: [['', false], ['', false], ['', true]] });
        openGlue();
        openCore();
        await page.waitForFunction(() => window.carnot?.ready);
        assert.deepEqual(await state(page), expected);
        assert.deepEqual(await page.evaluate(() => window.shownEarly), []);
        assert.deepEqual([...ready.errors, ...page.errors], []);
        await ready.context().close();
        await page.context().close();
    });
}
