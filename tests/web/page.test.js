// The page in Debian's Chromium, driven as a pupil would: real key and mouse events through
// the browser's input pipeline, the fields read back after every keystroke. The page is
// served from a small static server on the loopback (and once opened as a file), so that
// every request it makes is seen.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { launch, pageFolder, serve } = require('./browser.js');

const folder = pageFolder();
let browser;
let server;
let base;

before(async () => {
    server = await serve(folder);
    base = server.base;
    browser = await launch();
});

after(async () => {
    await browser?.close();
    await server?.close();
});

// A fresh page, ready to type into, with its tones counted through the page's own function.
async function open({ locale = 'cs-CZ', url = base, bypassCSP = false } = {}) {
    const context = await browser.newContext({ locale, viewport: { width: 1000, height: 600 },
                                               bypassCSP });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    page.on('console', (message) => {
        if (message.type() === 'error')
            errors.push(message.text());
    });
    await page.goto(url);
    await page.waitForFunction(() => window.carnot && window.carnot.ready);
    await page.evaluate(() => {
        window.tones = 0;
        const tone = window.carnot.tone;
        window.carnot.tone = () => {
            window.tones += 1;
            tone();
        };
    });
    page.errors = errors;
    return page;
}

const texts = (page) => page.$$eval('#txtT1, #txtT2, #txtE', (f) => f.map((x) => x.value));
const tones = (page) => page.evaluate(() => window.tones);
const state = (page, id) => page.$eval(id, (f) => ({
    value: f.value, readOnly: f.readOnly, colour: getComputedStyle(f).color,
    caret: f.selectionStart, focused: document.activeElement === f,
}));

// Types one key at a time and returns [T1, T2, E] after each.
async function typeEach(page, selector, keys) {
    await page.click(selector);
    const seen = [];
    for (const key of keys) {
        await page.keyboard.press(key);
        seen.push(await texts(page));
    }
    return seen;
}

test('typing shows the result after every keystroke in all three variants', async () => {
    const page = await open();
    // cvT1T2: no result while T2 is empty, then one for every digit of T2.
    assert.deepEqual(await typeEach(page, '#txtT1', ['5', '0', '0']),
                     [['5', '', ''], ['50', '', ''], ['500', '', '']]);
    assert.deepEqual(await typeEach(page, '#txtT2', ['3', '0', '0']),
                     [['500', '3', '99,40'], ['500', '30', '94,00'], ['500', '300', '40,00']]);
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Backspace');
    assert.deepEqual(await texts(page), ['500', '3', '99,40']);
    // Deleting the whole of T2 with Delete empties the result again.
    await page.keyboard.press('Home');
    await page.keyboard.press('Delete');
    assert.deepEqual(await texts(page), ['500', '', '']);

    // cvT1E: T2 from T1 and the efficiency, and "0K - Nelze" at 100 %.
    await page.click('#chkT1E');
    assert.deepEqual(await typeEach(page, '#txtT1', ['4', '0', '0']),
                     [['4', '', ''], ['40', '', ''], ['400', '', '']]);
    assert.deepEqual(await typeEach(page, '#txtE', ['1', '0', '0']),
                     [['400', '396,00', '1'], ['400', '360,00', '10'],
                      ['400', '0K - Nelze', '100']]);

    // cvT2E: T1 from T2 and the efficiency, with no upper limit on the computed T1.
    await page.click('#chkT2E');
    assert.deepEqual(await typeEach(page, '#txtT2', ['4', '0', '0', '0']),
                     [['', '4', ''], ['', '40', ''], ['', '400', ''], ['', '4000', '']]);
    assert.deepEqual(await typeEach(page, '#txtE', ['9', '9', '.', '9', '9']),
                     [['4395,60', '4000', '9'], ['400000,00', '4000', '99'],
                      ['400000,00', '4000', '99.'], ['4000000,00', '4000', '99.9'],
                      ['40000000,00', '4000', '99.99']]);
    // A long result shows its first digits.
    assert.equal(await page.$eval('#txtT1', (f) => f.scrollLeft), 0);
    assert.deepEqual(page.errors, []);
    await page.context().close();
});

// The shared behaviour table (behaviour.test.js) runs the key rules' scenarios; these are
// the cases it leaves out.
test('the key rules act on the real fields, and each refused key sounds one tone', async () => {
    const page = await open();
    const cases = [
        // name, keys typed into an empty T1, expected text, expected tones
        ['letters, minus and space are refused', ['a', 'e', '-', ' '], '', 4],
        ['a comma enters as a point; a point in an empty field gives 0', [',', ','], '0.', 0],
    ];
    for (const [name, keys, expected, beeps] of cases) {
        await page.fill('#txtT1', '');
        await page.evaluate(() => { window.tones = 0; });
        await page.click('#txtT1');
        for (const key of keys)
            await page.keyboard.press(key);
        assert.equal(await page.$eval('#txtT1', (f) => f.value), expected, name);
        assert.equal(await tones(page), beeps, name);
    }

    // With the caret at the start, a digit is let through in front of four decimals.
    await page.fill('#txtT1', '');
    await page.keyboard.type('12.3456');
    await page.keyboard.press('Home');
    await page.keyboard.press('9');
    assert.deepEqual(await state(page, '#txtT1'),
                     { value: '912.3456', readOnly: false, colour: 'rgb(0, 0, 0)', caret: 1, focused: true });
    assert.deepEqual(page.errors, []);
    await page.context().close();
});

test('Ctrl with a letter neither selects all, copies nor cuts', async () => {
    const page = await open();
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
    await page.evaluate(() => navigator.clipboard.writeText('7'));
    await page.click('#txtT1');
    await page.keyboard.type('1234');
    await page.keyboard.press('Shift+ArrowLeft');
    // The same keys on a Cyrillic layout, where they type no Latin letter.
    const cyrillic = [['ф', 'KeyA', 65], ['с', 'KeyC', 67], ['ч', 'KeyX', 88]];
    const cdp = await page.context().newCDPSession(page);
    for (const [key, code, windowsVirtualKeyCode] of cyrillic) {
        for (const type of ['rawKeyDown', 'keyUp'])
            await cdp.send('Input.dispatchKeyEvent', { type, key, code, windowsVirtualKeyCode, modifiers: 2 });
    }
    for (const key of ['Control+a', 'Control+c', 'Control+x'])
        await page.keyboard.press(key);
    assert.deepEqual(await page.$eval('#txtT1', (f) => [f.value, f.selectionStart, f.selectionEnd]), ['1234', 3, 4]);
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), '7');
    assert.equal(await tones(page), 6);
    await page.context().close();
});

test('composed characters and input-method commits go through the key rules', async () => {
    const page = await open();
    const cdp = await page.context().newCDPSession(page);
    const compose = async (preedit, commit) => {
        await cdp.send('Input.imeSetComposition', { text: preedit, selectionStart: 1, selectionEnd: 1 });
        await cdp.send('Input.insertText', { text: commit });
    };
    await page.click('#txtT1');
    await page.keyboard.type('500');
    await compose('ˇ', '₀');            // a dead key and a digit: a subscript zero
    await compose('´', 'é');
    await cdp.send('Input.insertText', { text: '𝟘' });   // two UTF-16 units
    assert.deepEqual(await texts(page), ['500', '', '']);
    assert.equal(await tones(page), 3);

    // The computed field is read-only: composed and typed text change nothing there.
    await page.click('#txtT2');
    await page.keyboard.type('300');
    await page.click('#txtE');
    await compose('´', 'é');
    await page.keyboard.press('c');
    assert.deepEqual(await texts(page), ['500', '300', '40,00']);
    assert.equal(await tones(page), 5);
    // A digit there, with the whole result selected as Tab leaves it, is swallowed silently
    // and the selection stays.
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Tab');
    await page.keyboard.press('7');
    assert.deepEqual(await texts(page), ['500', '300', '40,00']);
    assert.deepEqual(await page.$eval('#txtE', (f) => [f.selectionStart, f.selectionEnd]), [0, 5]);
    assert.equal(await tones(page), 5);
    assert.equal(await page.$eval('#txtE', (f) => f.getAttribute('aria-readonly') ?? String(f.readOnly)), 'true');
    await page.context().close();
});

test('a paste or a drop goes to the recalculation with its comma made a point, and never hangs', async () => {
    const page = await open();
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
    const paste = async (selector, text) => {
        await page.evaluate((t) => navigator.clipboard.writeText(t), text);
        await page.click(selector);
        await page.keyboard.press('Shift+Insert');
    };
    await page.click('#chkT1E');
    await page.click('#txtT1');
    await page.keyboard.type('2520');
    await paste('#txtE', '93,73');
    assert.deepEqual(await texts(page), ['2520', '158,00', '93.73']);

    // A drop takes the same way: text dragged from elsewhere onto T1.
    await page.click('#chkT1T2');
    await page.click('#txtT2');
    await page.keyboard.type('300');
    const cdp = await page.context().newCDPSession(page);
    const at = await page.$eval('#txtT1', (f) => {
        const r = f.getBoundingClientRect();
        return { x: r.x + 20, y: r.y + 15 };
    });
    const data = { items: [{ mimeType: 'text/plain', data: '450,5' }], dragOperationsMask: 1 };
    for (const type of ['dragEnter', 'dragOver', 'drop'])
        await cdp.send('Input.dispatchDragEvent', { type, ...at, data });
    assert.deepEqual(await texts(page), ['450.5', '300', '33,41']);

    // Megabytes with control characters and lone surrogates: the page answers at once.
    const junk = '12\u0000\u0007\ud800x\udc00,5\r\n'.repeat(200000);
    const started = Date.now();
    await page.fill('#txtT1', '');
    await paste('#txtT1', junk);
    assert.ok(Date.now() - started < 20000, 'the paste took too long');
    assert.equal(await page.evaluate(() => 1 + 1), 2);
    assert.deepEqual(page.errors, []);
    await page.context().close();
});

test('variants switch by radio button, caption and arrow keys', async () => {
    const page = await open();
    assert.equal(await page.evaluate(() => document.activeElement.id), 'chkT1T2');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'txtT1');
    await page.click('#txtT1');
    await page.keyboard.type('500');
    await page.click('#txtT2');
    await page.keyboard.type('300');
    assert.deepEqual(await texts(page), ['500', '300', '40,00']);

    await page.click('#chkT1E');
    assert.deepEqual(await texts(page), ['', '', '']);
    const red = 'rgb(255, 0, 0)';
    const black = 'rgb(0, 0, 0)';
    assert.deepEqual(await page.$$eval('#txtT1, #txtT2, #txtE', (f) => f.map((x) => [x.readOnly, getComputedStyle(x).color])),
                     [[false, black], [true, red], [false, black]]);

    // A caption checks its variant and leaves the focus where it was.
    await page.click('#txtT1');
    await page.keyboard.type('4');
    await page.click('#Image4', { position: { x: 20, y: 10 } });
    assert.equal(await page.$eval('#chkT2E', (r) => r.checked), true);
    assert.deepEqual(await state(page, '#txtT1'),
                     { value: '', readOnly: true, colour: red, caret: 0, focused: true });
    // The current variant's caption changes nothing.
    await page.click('#txtT2');
    await page.keyboard.type('3');
    await page.click('#Image4', { position: { x: 20, y: 10 } });
    assert.deepEqual(await texts(page), ['', '3', '']);

    // Arrow keys walk the tab order and check the radio button they reach.
    await page.click('#chkT1T2');
    await page.keyboard.press('ArrowDown');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'chkT1E');
    assert.equal(await page.$eval('#chkT1E', (r) => r.checked), true);
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'txtT1');
    assert.equal(await page.$eval('#chkT2E', (r) => r.checked), true);
    // Tab reaches only the checked radio button among the three.
    await page.keyboard.press('Shift+Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'chkT2E');
    await page.context().close();
});

test('the commentary buttons light up under the pointer and play, restart and stop', async () => {
    const page = await open();
    const picture = (id) => page.$eval(`#${id} img`, (i) => [i.src.split('/').pop(), Number(i.getAttribute('height'))]);
    await page.mouse.move(560, 300);
    const box = await page.$eval('#Image21', (b) => b.getBoundingClientRect().toJSON());
    await page.mouse.move(box.x + 40, box.y + 10);
    assert.deepEqual(await picture('Image21'), ['KomCer.svg', 26]);
    // The bottom row, which the shorter hover picture leaves out, keeps the button lit.
    await page.mouse.move(box.x + 40, box.y + 26.5);
    assert.deepEqual(await picture('Image21'), ['KomCer.svg', 26]);
    await page.mouse.move(box.x + 40, box.y - 30);
    assert.deepEqual(await picture('Image21'), ['Kom.svg', 27]);
    await page.hover('#Image22');
    assert.deepEqual(await picture('Image22'), ['KomCerNop.svg', 26]);
    await page.mouse.move(10, 10);
    assert.deepEqual(await picture('Image22'), ['KomNop.svg', 27]);

    const audio = () => page.$eval('#AUDIO1', (a) => ({ paused: a.paused, time: a.currentTime }));
    await page.click('#Image21');
    await page.waitForFunction(() => document.getElementById('AUDIO1').currentTime > 0.5);
    const first = await audio();
    assert.equal(first.paused, false);
    await page.click('#Image21');
    const restarted = await audio();
    assert.equal(restarted.paused, false);
    assert.ok(restarted.time < first.time, 'a second click starts the recording again');
    await page.click('#Image22');
    assert.equal((await audio()).paused, true);
    await page.click('#Image22');             // stop with nothing playing: nothing happens
    assert.deepEqual(page.errors, []);
    await page.context().close();
});

test('results take the page language\'s separator, whatever the browser\'s', async () => {
    const cases = [
        // page, browser language, results
        ['index.html#cs', 'en-US', ['500', '300.5', '39,90']],
        ['index.en.html', 'cs-CZ', ['500', '300.5', '39.90']],
        ['index.uk.html', 'en-GB', ['500', '300.5', '39,90']],
    ];
    for (const [file, locale, expected] of cases) {
        const page = await open({ locale, url: base + file });
        await page.click('#txtT1');
        await page.keyboard.type('500');
        await page.click('#txtT2');
        await page.keyboard.type('300,5');
        assert.deepEqual(await texts(page), expected, file);
        await page.context().close();
    }
});

test('every control stands on the desktop\'s rectangle, scaled with the panel to the window', async () => {
    const page = await open();          // 1000 x 600
    const { unit, panel, rects } = await page.evaluate((ids) => {
        const form = document.getElementById('Form1').getBoundingClientRect();
        const out = {};
        for (const id of ids) {
            const r = document.querySelector(id).getBoundingClientRect();
            out[id] = [r.x - form.x, r.y - form.y, r.width, r.height];
        }
        return { unit: form.width / 688, panel: [form.x, form.y, form.width, form.height], rects: out };
    }, ['#Image1', '#Image2', '#Image3', '#Image4', '#Image5 img', '#txtT1', '#txtT2', '#txtE',
        '#Image21 img', '#Image22 img', '#chkT1T2', '#chkT1E', '#chkT2E']);
    // The panel and the caption band below it (40 units) fill the window's height, centred.
    assert.ok(Math.abs(unit - 600 / 416) < 0.01, `unit ${unit}`);
    assert.ok(Math.abs(panel[0] - (1000 - panel[2]) / 2) < 1 && Math.abs(panel[3] - 376 * unit) < 1);
    // The desktop's rectangles in its pixels; a radio button is a 44 x 44 target around the
    // desktop's circle at (295, 92).
    const desktop = {
        '#Image1': [8, 8, 272, 31], '#Image2': [120, 72, 153, 33], '#Image3': [120, 120, 153, 33],
        '#Image4': [120, 160, 153, 33], '#Image5 img': [672, 3, 10, 10],
        '#txtT1': [53, 245, 110, 39], '#txtT2': [285, 245, 110, 39], '#txtE': [527, 245, 110, 39],
        '#Image21 img': [528, 344, 94, 27], '#Image22 img': [648, 344, 25, 27],
        '#chkT1T2': [273.5, 70.5, 44, 44], '#chkT1E': [273.5, 114.5, 44, 44], '#chkT2E': [273.5, 158.5, 44, 44],
    };
    for (const [id, rect] of Object.entries(desktop))
        rect.forEach((v, k) => assert.ok(Math.abs(rects[id][k] - v * unit) < 1,
                                         `${id}: ${rects[id]} is not ${rect} x ${unit}`));
    await page.context().close();
});

test('the page asks for nothing outside its folder and breaks none of its policy', async () => {
    const context = await browser.newContext();
    const page = await context.newPage();
    const requests = [];
    const violations = [];
    page.on('request', (request) => requests.push(request.url()));
    page.on('console', (message) => violations.push(message.text()));
    await page.goto(base);
    await page.waitForFunction(() => window.carnot && window.carnot.ready);
    await page.hover('#Image21');
    await page.click('#Image21');
    await page.click('#Image22');
    assert.ok(requests.length > 0);
    for (const url of requests)
        assert.ok(url.startsWith(base), `request outside the page's folder: ${url.slice(0, 100)}`);
    assert.deepEqual(violations, []);
    await context.close();
});

test('axe-core finds no serious or critical accessibility violation', async () => {
    // axe runs as an injected script, which the page's own policy would refuse.
    const page = await open({ bypassCSP: true });
    await page.addScriptTag({ path: require.resolve('axe-core/axe.min.js') });
    const results = await page.evaluate(() => window.axe.run(document));
    const bad = results.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical');
    assert.deepEqual(bad.map((v) => `${v.id}: ${v.help}`), []);
    await page.context().close();
});

test('the page works opened as a file, and the close glyph ends the presentation', async () => {
    const page = await open({ url: 'file://' + path.join(folder, 'index.html') });
    await page.click('#txtT1');
    await page.keyboard.type('800');
    await page.click('#txtT2');
    await page.keyboard.type('799');
    assert.deepEqual(await texts(page), ['800', '799', '0,13']);
    assert.deepEqual(page.errors, []);

    // A click on the black backdrop asks for full screen; the close glyph leaves it.
    await page.mouse.click(5, 595);
    await page.waitForFunction(() => document.fullscreenElement !== null);
    await page.click('#Image5');
    await page.waitForFunction(() => document.fullscreenElement === null);
    assert.equal(await page.evaluate(() => window.carnot.ended), true);
    assert.equal(await page.$('#Form1'), null);
    assert.match(await page.textContent('body'), /Program byl ukončen/);
    await page.context().close();
});
