// The practice panel's keys in the engine that CARNOT_ENGINE names (chromium, the default;
// firefox; webkit; see engines.js): real key presses into the answer and the code field,
// the state read back in the page. The answers are the core's own.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { pageFolder, serve } = require('./browser.js');
const engines = require('./engines.js');

let engine;
let server;

before(async () => {
    server = await serve(pageFolder());
    engine = await engines.start(process.env.CARNOT_ENGINE || 'chromium');
});

after(async () => {
    await engine?.close();
    await server?.close();
});

// Every oscillator the page starts, by its pitch, and the page's uncaught errors.
function watch() {
    window.oscillators = [];
    window.pageErrors = [];
    const start = OscillatorNode.prototype.start;
    OscillatorNode.prototype.start = function (...args) {
        window.oscillators.push(this.frequency.value);
        return start.apply(this, args);
    };
    addEventListener('error', (event) => window.pageErrors.push(String(event.message)));
    addEventListener('unhandledrejection', (event) => window.pageErrors.push(String(event.reason)));
}

async function waitFor(tab, check, failure) {
    for (const begun = Date.now(); !(await tab.evaluate(check));) {
        if (Date.now() - begun > 60000)
            throw new Error(failure);
        await new Promise((resolve) => setTimeout(resolve, 20));
    }
}

const state = () => {
    const $ = (id) => document.getElementById(id);
    return {
        problem: $('lblProblem').textContent, answer: $('txtAnswer').value, code: $('txtCode').value,
        readOnly: $('txtAnswer').readOnly, points: $('lblPoints').textContent,
        feedback: $('lblFeedback').textContent.replace(/\u200b/g, ''), focus: document.activeElement.id,
        oscillators: window.oscillators, errors: window.pageErrors,
    };
};
const key = (name) => ({ modifiers: [], key: name });

test('practice keys: a right answer with its chime, a wrong one, a refused code', async () => {
    const tab = await engine.open(`${server.base}index.html#cs&procvicovani=4821`, watch);
    try {
        await waitFor(tab, () => Boolean(window.carnotPractice?.ready), 'the practice panel never became ready');
        const problems = await tab.evaluate(() => window.carnotPractice.round(1, 4821));
        let s = await tab.evaluate(state);
        assert.equal(s.problem, problems[0].text);
        assert.equal(s.code, '4821');

        await tab.click('#txtAnswer');
        await tab.type(`${problems[0].digits.replace('.', ',')}x`);
        await tab.press(key('Enter'));
        s = await tab.evaluate(state);
        assert.match(s.feedback, /^Správně\./);
        assert.equal(s.answer, problems[0].digits);
        assert.deepEqual([s.points, s.readOnly, s.oscillators], ['Body: 2 z 10', true, [880, 1320]]);

        await tab.press(key('Tab'));
        assert.equal((await tab.evaluate(state)).focus, 'btnNext');
        await tab.press(key('Enter'));
        await waitFor(tab, () => document.getElementById('txtAnswer') === document.activeElement, 'no next problem');
        await tab.type('1');
        await tab.press(key('Enter'));
        s = await tab.evaluate(state);
        assert.equal(s.problem, problems[1].text);
        assert.match(s.feedback, /^Nesprávně\./);
        assert.deepEqual([s.points, s.readOnly, s.oscillators.length], ['Body: 2 z 10', false, 2]);

        await tab.click('#txtCode');
        await tab.press(key('End'));
        await tab.type('a');
        s = await tab.evaluate(state);
        assert.deepEqual([s.code, s.problem, s.oscillators], ['4821', problems[1].text, [880, 1320, 880]]);
        assert.deepEqual(s.errors, []);
    } finally {
        await tab.close();
    }
});
