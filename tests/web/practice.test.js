// The practice panel on the page, in Debian's Chromium, driven with real keys and clicks
// through the browser's input pipeline and read back by the accessible names a screen reader
// hears. The answers are the core's own (practice::round through the page's bindings), so
// that the test never computes one. The tones are the page's Web Audio oscillators, told
// apart by their pitch: the refusal tone's and the chime's.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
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

// Every oscillator the page starts, by its pitch, and every text the live region shows.
function instrument() {
    window.oscillators = [];
    const start = OscillatorNode.prototype.start;
    OscillatorNode.prototype.start = function (...args) {
        window.oscillators.push(this.frequency.value);
        return start.apply(this, args);
    };
    window.said = [];
    addEventListener('DOMContentLoaded', () => {
        // The panel's rows come with its glue: the live region is watched from its place.
        new MutationObserver((records) => {
            const live = document.getElementById('lblFeedback');
            if (live && live.textContent && records.some((r) => live.contains(r.target)))
                window.said.push(live.textContent.replace(/\u200b/g, ''));
        }).observe(document.getElementById('practice'), { childList: true, characterData: true, subtree: true });
    });
}

async function open({ file = 'index.html', hash = '', locale = 'cs-CZ', viewport = { width: 1000, height: 600 },
                      bypassCSP = false, wait = true } = {}) {
    const context = await browser.newContext({ locale, viewport, bypassCSP, serviceWorkers: 'block' });
    await context.addInitScript(instrument);
    const page = await context.newPage();
    page.errors = [];
    page.on('pageerror', (error) => page.errors.push(error.message));
    page.on('console', (message) => {
        if (message.type() === 'error')
            page.errors.push(message.text());
    });
    if (wait) {
        await page.goto(server.base + file + hash);
        await page.waitForFunction(() => window.carnot?.ready);
        if (hash.includes('procvicovani'))
            await page.waitForFunction(() => window.carnotPractice?.ready);
    }
    return page;
}

const chime = 1320;
const refusal = 880;
const sounds = (page) => page.evaluate(() => window.oscillators);
const said = (page) => page.evaluate(() => window.said);
const named = (page) => ({
    problem: page.getByRole('region', { name: 'Zadání' }),
    answer: page.getByRole('textbox', { name: 'Odpověď' }),
    code: page.getByRole('textbox', { name: 'Kód třídy' }),
    feedback: page.getByRole('status', { name: 'Hodnocení' }),
    check: page.getByRole('button', { name: 'Zkontrolovat' }),
    solution: page.getByRole('button', { name: 'Ukázat řešení' }),
    next: page.getByRole('button', { name: 'Další úloha' }),
    calculator: page.getByRole('button', { name: 'Kalkulačka' }),
});
const liveText = async (page) => (await named(page).feedback.textContent()).replace(/\u200b/g, '');
const points = (page) => page.locator('#lblPoints').textContent();
const round = (page, level, code) => page.evaluate(([l, c]) => window.carnotPractice.round(l, c), [level, code]);
const cyrillic = /[\u0400-\u04ff]/;
// A core answer as a Czech pupil types it: with a comma.
const typed = (digits) => digits.replace('.', ',');

// Empties the answer with Backspace, as a pupil would (Ctrl+A is the core's refused key).
async function clearAnswer(page) {
    const text = await named(page).answer.inputValue();
    await page.keyboard.press('End');
    for (let i = 0; i < text.length; ++i)
        await page.keyboard.press('Backspace');
}

async function answerWith(page, text) {
    await clearAnswer(page);
    await page.keyboard.type(text);
    await page.keyboard.press('Enter');
}

test('a round with real keys: right at once, right at the second try, shown after two wrong ones', async () => {
    const page = await open({ hash: '#procvicovani=4821' });
    const ui = named(page);
    const problems = await round(page, 1, 4821);
    assert.equal(problems.length, 5);
    assert.equal(await ui.problem.textContent(), problems[0].text);
    assert.equal(await ui.code.inputValue(), '4821');
    // A wrong answer: its words and no tone.
    const wrong = (digits) => String(Number(digits) * 2 + 7).replace('.', ',');

    await ui.answer.focus();
    // 1: right at the first try, its chime.
    await page.keyboard.type(typed(problems[0].digits));
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => window.said.length === 1);
    assert.match(await liveText(page), /^Správně\./);
    assert.equal(await points(page), 'Body: 2 z 10');
    assert.deepEqual(await sounds(page), [chime]);
    assert.equal(await ui.answer.evaluate((f) => f.readOnly), true);
    // The used buttons are out of the tab order: one Tab reaches the next problem.
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'btnNext');
    await page.keyboard.press('Enter');
    await page.waitForFunction((text) => document.getElementById('lblProblem').textContent === text, problems[1].text);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'txtAnswer');
    assert.equal(await ui.answer.inputValue(), '');

    // 2: wrong, then right.
    await page.keyboard.type(wrong(problems[1].digits));
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => window.said.length === 2);
    assert.match(await liveText(page), /^Nesprávně\./);
    assert.equal(await ui.next.isDisabled(), true);
    await answerWith(page, typed(problems[1].digits));
    await page.waitForFunction(() => window.said.length === 3);
    assert.match(await liveText(page), /^Správně\./);
    assert.equal(await points(page), 'Body: 3 z 10');
    assert.deepEqual(await sounds(page), [chime, chime]);
    await ui.next.click();

    // 3: an empty answer uses no try; then two wrong ones show the solution.
    await page.waitForFunction((text) => document.getElementById('lblProblem').textContent === text, problems[2].text);
    await ui.answer.focus();
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => window.said.length === 4);
    const empty = await liveText(page);
    assert.doesNotMatch(empty, /^(Správně|Nesprávně)\./);
    await answerWith(page, wrong(problems[2].digits));
    await page.waitForFunction(() => window.said.length === 5);
    assert.match(await liveText(page), /^Nesprávně\./);
    assert.equal(await ui.next.isDisabled(), true, 'the empty answer used a try');
    assert.equal(await ui.answer.evaluate((f) => f.readOnly), false);
    await answerWith(page, wrong(problems[2].digits));
    await page.waitForFunction(() => window.said.length === 6);
    const shown = await liveText(page);
    assert.match(shown, /^Nesprávně\./);
    assert.ok(shown.includes(typed(problems[2].digits)), `the solution's result in ${shown}`);
    assert.equal(await points(page), 'Body: 3 z 10');
    assert.equal(await ui.answer.evaluate((f) => f.readOnly), true);
    assert.deepEqual(await sounds(page), [chime, chime], 'a wrong answer sounds no tone');
    // The solution's lines stand one below the other, within the feedback's row.
    const box = await page.locator('#lblFeedback').evaluate((p) => {
        const range = document.createRange();
        range.selectNodeContents(p);
        const tops = new Set([...range.getClientRects()].map((r) => Math.round(r.top)));
        return { lines: p.textContent.split('\n').length, shown: tops.size, fits: p.scrollHeight <= p.clientHeight };
    });
    assert.ok(box.lines >= 2 && box.shown >= box.lines && box.fits, JSON.stringify(box));

    // 4 and 5: right at once, the first with a point.
    for (const [i, text] of [[3, problems[3].digits], [4, typed(problems[4].digits)]]) {
        await ui.next.click();
        await page.waitForFunction((t) => document.getElementById('lblProblem').textContent === t, problems[i].text);
        await ui.answer.focus();
        await page.keyboard.type(text);
        await page.keyboard.press('Enter');
        await page.waitForFunction((n) => window.said.length === n, 7 + i - 3);
    }
    // The round's end: the points out of ten and the verdict, said once.
    assert.equal(await points(page), 'Body: 7 z 10');
    const end = await liveText(page);
    assert.match(end, /^Správně\./);
    assert.match(end, /7 z 10/);
    const all = await said(page);
    assert.equal(all.length, 8, all.join(' | '));
    assert.deepEqual(await sounds(page), [chime, chime, chime, chime]);
    assert.deepEqual(page.errors, []);
    await page.context().close();
});

// The code field: digits only, at most six; anything else sounds the refusal tone and the
// round keeps its problems. Steps start with the caret at the end of "4821".
const codeCases = [
    { name: 'a letter', keys: ['x'], code: '4821', tones: 1 },
    { name: 'a seventh digit', keys: ['1', '2', '3'], code: '482112', tones: 1 },
    { name: 'Ctrl with a letter', keys: ['Control+a'], code: '4821', tones: 1 },
    { name: 'a paste with a letter', paste: '12a', code: '4821', tones: 1 },
    { name: 'emptied and entered', keys: ['Backspace', 'Backspace', 'Backspace', 'Backspace', 'Enter'], code: '4821',
      tones: 1 },
];

test('the class code refuses what is no code with the tone, and the round keeps its problems', async () => {
    const page = await open({ hash: '#procvicovani=4821' });
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
    const ui = named(page);
    const first = (await round(page, 1, 4821))[0].text;
    for (const { name, keys = [], paste, code, tones } of codeCases) {
        await page.evaluate(() => { window.oscillators = []; });
        await ui.code.click();
        await page.keyboard.press('End');
        for (const key of keys)
            await page.keyboard.press(key);
        if (paste) {
            await page.evaluate((text) => navigator.clipboard.writeText(text), paste);
            await page.keyboard.press('Shift+Insert');
        }
        assert.equal(await ui.code.inputValue(), code, name);
        assert.deepEqual(await sounds(page), Array(tones).fill(refusal), name);
        assert.equal(await ui.problem.textContent(), first, name);
        // Back to the round's own code, which leaves it as it is.
        await page.keyboard.press('End');
        while ((await ui.code.inputValue()).length > 4)
            await page.keyboard.press('Backspace');
        await page.keyboard.press('Escape');
        assert.equal(await ui.code.inputValue(), '4821', name);
    }
    // A new code, entered with Enter: that class's problems.
    await ui.code.click();
    await page.keyboard.press('End');
    for (let i = 0; i < 4; ++i)
        await page.keyboard.press('Backspace');
    await page.keyboard.type('12');
    await page.keyboard.press('Enter');
    assert.equal(await ui.problem.textContent(), (await round(page, 1, 12))[0].text);
    // Another, entered by leaving the field.
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Tab');
    assert.equal(await ui.problem.textContent(), (await round(page, 1, 1))[0].text);
    assert.deepEqual(page.errors, []);
    await page.context().close();
});

test('the answer takes keys by the calculator\'s rules, and the levels are one tab stop with arrows inside', async () => {
    const page = await open({ hash: '#procvicovani=4821' });
    const ui = named(page);
    await ui.answer.focus();
    await page.keyboard.type('4a2,5-');
    assert.equal(await ui.answer.inputValue(), '42.5');
    assert.deepEqual(await sounds(page), [refusal, refusal]);

    // Tab walks the panel in reading order, the levels one stop, and leaves it: no trap.
    await ui.calculator.focus();
    const walk = [];
    for (let i = 0; i < 8; ++i) {
        await page.keyboard.press('Tab');
        walk.push(await page.evaluate(() => document.activeElement.id || document.activeElement.localName));
    }
    assert.deepEqual(walk, ['rbLevel1', 'txtCode', 'txtAnswer', 'btnCheck', 'btnSolution', 'Image5', 'language',
                            'practice-button']);
    // An arrow moves within the levels and chooses one: a new round of that level.
    await page.locator('#rbLevel1').focus();
    await page.keyboard.press('ArrowRight');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'rbLevel2');
    assert.equal(await page.locator('#rbLevel2').isChecked(), true);
    assert.equal(await ui.problem.textContent(), (await round(page, 2, 4821))[0].text);
    assert.equal(await ui.answer.inputValue(), '');
    assert.deepEqual(page.errors, []);
    await page.context().close();
});

test('the band\'s button and "Kalkulačka" swap the panels and keep the address', async () => {
    const page = await open({ hash: '#diagram' });
    const title = await page.title();
    const practiceButton = page.locator('#practice-button');
    assert.equal(await page.locator('#practice').isVisible(), false);
    // The commentary's words take the band's whole width: the button makes way while they show.
    const visibility = () => practiceButton.evaluate((b) => getComputedStyle(b).visibility);
    await page.evaluate(() => window.carnot.showWords('Tepelný stroj'));
    assert.equal(await visibility(), 'hidden');
    await page.evaluate(() => window.carnot.showWords(''));
    assert.equal(await visibility(), 'visible');
    await practiceButton.click();
    await page.waitForFunction(() => window.carnotPractice?.ready && !document.getElementById('practice').hidden);
    const ui = named(page);
    assert.equal(await ui.answer.evaluate((f) => f === document.activeElement), true);
    assert.equal(await practiceButton.getAttribute('aria-pressed'), 'true');
    assert.equal(await page.title(), await page.locator('#practice').getAttribute('data-title'));
    assert.deepEqual((await page.evaluate(() => location.hash)).slice(1).split('&'), ['diagram', 'procvicovani']);
    // The calculator is out of sight and out of reach of assistive technology; its close
    // glyph stays.
    assert.equal(await page.locator('#txtT1').isVisible(), false);
    assert.equal(await page.getByRole('button', { name: 'Zavřít' }).isVisible(), true);
    // A code of the round's own, drawn from the browser's randomness and shown.
    assert.match(await ui.code.inputValue(), /^\d{1,6}$/);

    await ui.calculator.click();
    assert.equal(await page.locator('#practice').isVisible(), false);
    assert.equal(await page.locator('#txtT1').isVisible(), true);
    assert.equal(await page.evaluate(() => location.hash), '#diagram');
    assert.equal(await page.title(), title);
    assert.equal(await practiceButton.getAttribute('aria-pressed'), 'false');
    assert.equal(await practiceButton.evaluate((b) => b === document.activeElement), true);
    // The address asks for it again: the same round goes on.
    await page.evaluate(() => { location.hash = 'diagram&procvicovani'; });
    await page.waitForFunction(() => !document.getElementById('practice').hidden);
    assert.equal(await page.locator('#txtT1').isVisible(), false);
    assert.deepEqual(page.errors, []);
    await page.context().close();
});

test('an address with a code in another language: that class\'s problems in that language, from the first frame', async () => {
    for (const [file, hash] of [['index.sk.html', '#sk&procvicovani=4821'], ['index.html', '#procvicovani=4821&diagram']]) {
        const page = await open({ file, hash, wait: false });
        // The practice panel is in the calculator's place before any script file is there.
        await page.route((url) => /\/(start|carnot|practice)\.js$/.test(url.pathname), (route) => route.abort());
        await page.goto(server.base + file + hash);
        await page.waitForSelector('#practice', { state: 'visible' });
        assert.equal(await page.locator('#txtT1').isVisible(), false, file);
        await page.unrouteAll();
        page.errors.length = 0;        // the refused scripts'
        await page.reload();
        await page.waitForFunction(() => window.carnotPractice?.ready);
        assert.equal(await page.locator('#lblProblem').textContent(), (await round(page, 1, 4821))[0].text, file);
        assert.equal(await page.locator('#txtCode').inputValue(), '4821', file);
        assert.deepEqual(page.errors, [], file);
        await page.context().close();
    }
});

test('opened as a file, the practice takes its module from the script that carries it', async () => {
    for (const file of ['index.html', 'index.uk.html']) {
        const page = await open({ wait: false });
        await page.goto(`file://${path.join(pageFolder(), file)}#procvicovani=4821`);
        await page.waitForFunction(() => window.carnotPractice?.ready);
        const problem = await page.locator('#lblProblem').textContent();
        assert.equal(problem, (await round(page, 1, 4821))[0].text, file);
        assert.equal(cyrillic.test(problem), file === 'index.uk.html', `${file}: ${problem}`);
        await page.locator('#txtAnswer').click();
        await page.keyboard.type('1x');
        assert.equal(await page.locator('#txtAnswer').inputValue(), '1', file);
        assert.deepEqual(await sounds(page), [refusal], file);
        assert.deepEqual(page.errors, [], file);
        await page.context().close();
    }
});

test('each page\'s practice fetches its own language\'s module alone, and no other language\'s words', async () => {
    // The core's words are UTF-16 in the WebAssembly, the page's UTF-8 in its files.
    const holds = (bytes, text) => bytes.includes(Buffer.from(text, 'utf16le')) || bytes.includes(Buffer.from(text, 'utf8'));
    const folder = pageFolder();
    for (const [file, module] of [['index.html', 'carnot_practice.wasm'], ['index.sk.html', 'carnot_practice.sk.wasm'],
                                  ['index.uk.html', 'carnot_practice.uk.wasm']]) {
        const page = await open({ wait: false });
        const asked = [];
        page.on('request', (request) => asked.push(new URL(request.url()).pathname.slice(1)));
        await page.goto(server.base + file + '#procvicovani=4821');
        await page.waitForFunction(() => window.carnotPractice?.ready);
        // The practice at work in the page's words: the problem, and the feedback to an answer.
        const [first] = await round(page, 1, 4821);
        const problem = await page.locator('#lblProblem').textContent();
        assert.equal(problem, first.text, file);
        const ukrainian = file === 'index.uk.html';
        assert.equal(cyrillic.test(problem), ukrainian, `${file}: ${problem}`);
        // A wrong answer, a whole number (no decimal separator to type).
        await page.locator('#txtAnswer').click();
        await page.keyboard.type(String(Math.round(Number(first.digits)) * 2 + 7));
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => window.said.length === 1);
        const [feedback] = await said(page);
        assert.equal(cyrillic.test(feedback), ukrainian, `${file}: ${feedback}`);
        assert.equal(/^Nesprávně\./.test(feedback), file === 'index.html', `${file}: ${feedback}`);

        const fetched = [...new Set(asked)]
            .filter((f) => f && fs.existsSync(path.join(folder, f)) && fs.statSync(path.join(folder, f)).isFile());
        assert.deepEqual(fetched.filter((f) => f.startsWith('carnot_practice')).sort(), ['carnot_practice.js', module], file);
        // The Ukrainian word for the efficiency reaches no page's practice but Ukrainian's,
        // whose module carries it.
        const holding = fetched.filter((f) => holds(fs.readFileSync(path.join(folder, f)), 'ККД'));
        if (ukrainian)
            assert.ok(holding.includes(module), `${file}: ${holding}`);
        else
            assert.deepEqual(holding, [], file);
        assert.deepEqual(page.errors, [], file);
        await page.context().close();
    }
});

test('typed before the core is there: held, then through the core as on a ready page', async () => {
    const steps = async (page) => {
        await page.locator('#txtAnswer').click();
        await page.keyboard.type('3x5,5');
        await page.keyboard.press('Backspace');
    };
    const ready = await open({ hash: '#procvicovani=4821' });
    await steps(ready);
    const expected = { answer: await ready.locator('#txtAnswer').inputValue(), sounds: await sounds(ready) };
    assert.deepEqual(expected, { answer: '35.', sounds: [refusal] });

    const page = await open({ wait: false });
    let release;
    const gate = new Promise((resolve) => { release = resolve; });
    await page.route((url) => /\/(carnot_core\.wasm|carnot_wasm\.js|carnot_practice\.wasm|carnot_practice_wasm\.js)$/.test(url.pathname), async (route) => {
        await gate;
        await route.continue();
    });
    await page.goto(server.base + '#procvicovani=4821');
    await page.waitForSelector('#txtAnswer', { state: 'visible' });
    await steps(page);
    assert.equal(await page.locator('#txtAnswer').inputValue(), '', 'nothing shows in a held field');
    assert.deepEqual(await sounds(page), []);
    release();
    await page.waitForFunction(() => window.carnotPractice?.ready);
    assert.deepEqual({ answer: await page.locator('#txtAnswer').inputValue(), sounds: await sounds(page) }, expected);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'txtAnswer');
    assert.deepEqual([...ready.errors, ...page.errors], []);
    await ready.context().close();
    await page.context().close();
});

test('without the request the page loads nothing of the practice, and the panel stays hidden', async () => {
    const page = await open({ wait: false });
    const asked = [];
    page.on('request', (request) => asked.push(new URL(request.url()).pathname));
    await page.goto(server.base);
    await page.waitForFunction(() => window.carnot?.ready);
    assert.deepEqual(asked.filter((p) => /practice/.test(p)), []);
    assert.equal(await page.locator('#practice').isVisible(), false);
    assert.equal(await page.getByRole('region', { name: 'Zadání' }).count(), 0);
    await page.context().close();
});

// In the one-column layout on a phone, and wide: every text at least 12 px, nothing wider
// than the window, and axe-core clean on the panel.
test('the practice panel on a phone and wide: readable, no sideways scrolling, axe-core clean', async (t) => {
    const shots = fs.mkdtempSync(path.join(os.tmpdir(), 'carnot-practice-'));
    for (const [file, viewport] of [['index.html', { width: 360, height: 740 }], ['index.html', { width: 320, height: 640 }],
                                    ['index.en.html', { width: 1280, height: 720 }], ['index.uk.html', { width: 360, height: 740 }]]) {
        const label = `${file} ${viewport.width}×${viewport.height}`;
        const page = await open({ file, hash: '#procvicovani=4821', viewport, bypassCSP: true });
        await page.evaluate(() => document.fonts.ready);
        const layout = await page.evaluate(() => {
            const small = [];
            for (const element of document.querySelectorAll('#practice *')) {
                const size = parseFloat(getComputedStyle(element).fontSize);
                if (element.getClientRects().length && element.textContent.trim() && size < 12)
                    small.push(`${element.id || element.localName}: ${size}`);
            }
            const boxes = [...document.querySelectorAll('#practice [data-row]')].map((e) => e.getBoundingClientRect());
            return { small, wide: document.documentElement.scrollWidth > innerWidth,
                     outside: boxes.filter((b) => b.right > innerWidth + 0.5).length };
        });
        assert.deepEqual(layout, { small: [], wide: false, outside: 0 }, label);
        await page.screenshot({ path: path.join(shots, `${path.basename(file, '.html')}-${viewport.width}.png`), fullPage: true });
        await page.addScriptTag({ path: require.resolve('axe-core/axe.min.js') });
        const results = await page.evaluate(() => window.axe.run(document.getElementById('practice')));
        const bad = results.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical');
        assert.deepEqual(bad.map((v) => `${v.id}: ${v.help}`), [], label);
        await page.context().close();
    }
    t.diagnostic(`the screenshots are in ${shots}`);
});
