// The shared table of behaviour (tests/behaviour/table.txt) on the page in Debian's
// Chromium: one test per scenario, named by it. Keys are real key presses through the
// browser's input pipeline; "paste" is what the context menu's Paste does (a beforeinput
// insertFromPaste carrying the clipboard's text); "cut" is the browser's own cut command, as
// the context menu's Cut runs it; "write" is what an assistive technology
// does (the field's value set and an input event that no beforeinput announced). Tones
// are the oscillators the page starts.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { launch, pageFolder, root, serve } = require('./browser.js');

const face = 'web';

// The scenarios: { name, steps: [{ line, words, text }] }, the lines for other faces left out.
function readTable(file) {
    const scenarios = [];
    fs.readFileSync(file, 'utf8').split('\n').forEach((raw, index) => {
        let line = raw.trim();
        if (!line || line.startsWith('#'))
            return;
        if (line.startsWith('== ')) {
            scenarios.push({ name: line.slice(3).trim(), steps: [] });
            return;
        }
        const faces = /^\[([a-z ]+)\]\s*/.exec(line);
        if (faces) {
            if (!faces[1].split(' ').includes(face))
                return;
            line = line.slice(faces[0].length);
        }
        const quoted = /"(.*)"\s*$/.exec(line);
        const words = (quoted ? line.slice(0, quoted.index) : line).trim().split(/\s+/);
        if (!scenarios.length)
            throw new Error(`table line ${index + 1}: a step before the first scenario`);
        scenarios.at(-1).steps.push({ line: index + 1, words, text: quoted ? quoted[1] : null,
                                      rest: line.slice(words[0].length).trimStart() });
    });
    return scenarios;
}

// CARNOT_BEHAVIOUR_TABLE names another file of scenarios in the same format (a generated
// one); CARNOT_BEHAVIOUR_TRACE a file that gets, for each scenario, its name and the state
// of the panel after each step that is not an expectation, to be compared with the other
// faces' traces line by line.
const tableFile = process.env.CARNOT_BEHAVIOUR_TABLE || path.join(root, 'tests/behaviour/table.txt');
const traceFile = process.env.CARNOT_BEHAVIOUR_TRACE || '';
const scenarios = readTable(tableFile);
// The trace's lines of each scenario, by its place in the table, written out at the end.
const traces = scenarios.map((scenario) => [`== ${scenario.name}`]);
const fieldIds = { T1: 'txtT1', T2: 'txtT2', E: 'txtE' };
const controls = new Set(['txtT1', 'txtT2', 'txtE', 'chkT1T2', 'chkT1E', 'chkT2E', 'Image2', 'Image3', 'Image4']);
// A table key as playwright names it: a single character, or a named key, each perhaps
// with Shift and Ctrl in front ("Shift+Home", "Ctrl+A"); null for a key the table lacks.
const namedKeys = {
    Backspace: 'Backspace', Delete: 'Delete', Enter: 'Enter', Escape: 'Escape', Tab: 'Tab',
    Home: 'Home', End: 'End', Insert: 'Insert',
    Left: 'ArrowLeft', Right: 'ArrowRight', Up: 'ArrowUp', Down: 'ArrowDown',
};
const modifierNames = { Shift: 'Shift', Ctrl: 'Control' };
function keyName(key) {
    const parts = key.length > 1 ? key.split('+') : [key];
    const base = parts.pop();
    if (!parts.every((m) => modifierNames[m]))
        return null;
    // Ctrl with a letter is the letter's key with Control held, whatever its case.
    const name = namedKeys[base] ?? ([...base].length === 1 ? (parts.length ? base.toLowerCase() : base) : null);
    return name && [...parts.map((m) => modifierNames[m]), name].join('+');
}

function fieldOf(name, step) {
    const id = fieldIds[name];
    if (!id)
        throw new Error(`table line ${step.line}: no field ${name}`);
    return `#${id}`;
}

function controlOf(name, step) {
    if (!controls.has(name))
        throw new Error(`table line ${step.line}: no control ${name}`);
    return `#${name}`;
}

let browser;
let server;

before(async () => {
    server = await serve(pageFolder());
    browser = await launch();
});

after(async () => {
    await browser?.close();
    await server?.close();
    if (traceFile)
        fs.writeFileSync(traceFile, traces.flat().map((line) => `${line}\n`).join(''));
});

// The panel's state as a trace line: the three texts, the read-only field, the focus, the
// focused field's selection, the checked variant and the tones so far.
async function traceLine(page, step) {
    const state = await page.evaluate(() => {
        const $ = (id) => document.getElementById(id);
        const fields = { T1: $('txtT1'), T2: $('txtT2'), E: $('txtE') };
        const e = document.activeElement;
        const focus = e && e !== document.body && e.id ? e.id : 'none';
        const onField = Object.values(fields).includes(e);
        return {
            texts: Object.values(fields).map((f) => f.value),
            readonly: Object.keys(fields).find((name) => fields[name].readOnly) ?? 'none',
            focus,
            selection: onField ? [e.selectionStart, e.selectionEnd] : ['-', '-'],
            checked: ['chkT1T2', 'chkT1E', 'chkT2E'].find((id) => $(id).checked) ?? 'none',
            tones: window.tonesSounded,
        };
    });
    const quoted = (text) => `"${text.replace(/[\\"]/g, (c) => `\\${c}`)}"`;
    const [t1, t2, e] = state.texts.map(quoted);
    return `${step.line} T1 ${t1} T2 ${t2} E ${e} readonly ${state.readonly} focus ${state.focus} `
        + `selection ${state.selection.join(' ')} checked ${state.checked} tones ${state.tones}`;
}

// The page as it opens, with its tones counted where they sound: every oscillator started.
async function open() {
    const context = await browser.newContext({ locale: 'en-US', viewport: { width: 1000, height: 600 } });
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    await context.addInitScript(() => {
        window.tonesSounded = 0;
        const start = OscillatorNode.prototype.start;
        OscillatorNode.prototype.start = function (...args) {
            window.tonesSounded += 1;
            return start.apply(this, args);
        };
    });
    const page = await context.newPage();
    page.errors = [];
    page.on('pageerror', (error) => page.errors.push(error.message));
    await page.goto(server.base);
    await page.waitForFunction(() => window.carnot && window.carnot.ready);
    return page;
}

const field = (page, selector) => page.$eval(selector, (f) => ({
    value: f.value, from: f.selectionStart, to: f.selectionEnd, readOnly: f.readOnly,
}));

async function run(page, step) {
    const [what, ...args] = step.words;
    const where = `table line ${step.line}`;
    switch (what) {
    case 'focus':
        // As a click puts it: the caret at the end of the text, nothing selected.
        await page.focus(controlOf(args[0], step));
        await page.$eval(`#${args[0]}`, (c) => {
            if (c.type === 'text')
                c.setSelectionRange(c.value.length, c.value.length);
        });
        return;
    case 'keys':
        for (const key of args) {
            const name = keyName(key);
            if (!name)
                throw new Error(`${where}: no key ${key}`);
            await page.keyboard.press(name);
        }
        return;
    case 'type':
        await page.keyboard.type(step.rest);
        return;
    case 'clipboard':
        await page.evaluate((text) => navigator.clipboard.writeText(text), step.text);
        return;
    case 'paste':
        // The context menu's Paste: the clipboard's text offered to the focused field.
        await page.evaluate(async () => {
            const text = await navigator.clipboard.readText();
            const data = new DataTransfer();
            data.setData('text/plain', text);
            const event = new InputEvent('beforeinput', { inputType: 'insertFromPaste', dataTransfer: data,
                                                          bubbles: true, cancelable: true });
            if (document.activeElement.dispatchEvent(event))
                throw new Error('the page let the paste through to the browser');
        });
        return;
    case 'cut':
        // The context menu's Cut: the browser's own cut command, which fires the cut event
        // and a beforeinput deleteByCut and takes the selection out of the field.
        await page.evaluate(() => {
            if (!document.execCommand('cut'))
                throw new Error('the browser refused the cut');
        });
        return;
    case 'write':
        await page.$eval(fieldOf(args[0], step), (f, text) => {
            f.value = text;
            f.dispatchEvent(new Event('input', { bubbles: true }));
        }, step.text);
        return;
    case 'click':
        await page.click(controlOf(args[0], step));
        return;
    case 'expect':
        return expect(page, step);
    default:
        throw new Error(`${where}: no step ${what}`);
    }
}

async function expect(page, step) {
    const [, what, ...args] = step.words;
    const where = `table line ${step.line}`;
    if (fieldIds[what]) {
        assert.equal((await field(page, fieldOf(what, step))).value, step.text, where);
        return;
    }
    switch (what) {
    case 'caret': {
        const { from, to } = await field(page, fieldOf(args[0], step));
        assert.deepEqual([from, to], [Number(args[1]), Number(args[1])], `${where}: the caret`);
        return;
    }
    case 'selection': {
        const { from, to } = await field(page, fieldOf(args[0], step));
        assert.deepEqual([from, to], [Number(args[1]), Number(args[2])], `${where}: the selection`);
        return;
    }
    case 'readonly':
    case 'editable':
        assert.equal((await field(page, fieldOf(args[0], step))).readOnly, what === 'readonly', where);
        return;
    case 'focus': {
        const focused = await page.evaluate(() => {
            const e = document.activeElement;
            return e && e !== document.body && e.id ? e.id : 'none';
        });
        assert.equal(focused, args[0], `${where}: the focus`);
        return;
    }
    case 'checked':
        assert.equal(await page.$eval(controlOf(args[0], step), (r) => r.checked), true, where);
        return;
    case 'tones':
        assert.equal(await page.evaluate(() => window.tonesSounded), Number(args[0]), `${where}: tones`);
        return;
    default:
        throw new Error(`${where}: no expectation ${what}`);
    }
}

scenarios.forEach((scenario, index) => {
    test(scenario.name, async () => {
        const page = await open();
        try {
            for (const step of scenario.steps) {
                await run(page, step);
                if (traceFile && step.words[0] !== 'expect')
                    traces[index].push(await traceLine(page, step));
            }
            assert.deepEqual(page.errors, []);
        } finally {
            await page.context().close();
        }
    });
});
