// The shared table of behaviour (tests/behaviour/table.txt) on the page, in the browser
// engine that CARNOT_ENGINE names (chromium, the default; firefox; webkit; see engines.js):
// one test per scenario, named by it. Keys are real key presses through the engine's input
// pipeline; "paste" is what the context menu's Paste does (a beforeinput insertFromPaste
// carrying the clipboard's text); "cut" is the browser's own cut command, as the context
// menu's Cut runs it; "write" is what an assistive technology does (the field's value set
// and an input event that no beforeinput announced). Tones are the oscillators the page
// starts. The table's lines marked [web] hold in every engine, those marked with an
// engine's name in that engine.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { pageFolder, root, serve } = require('./browser.js');
const engines = require('./engines.js');

const engineName = process.env.CARNOT_ENGINE || 'chromium';
const faces = ['web', engineName];

// The scenarios: { name, steps: [{ line, words, text }] }, the lines for other faces left
// out; and the limits declared for this engine: [{ step, word, reason }].
function readTable(file) {
    const scenarios = [];
    const limits = [];
    fs.readFileSync(file, 'utf8').split('\n').forEach((raw, index) => {
        let line = raw.trim();
        const limit = /^#!\s*([a-z]+)\s+([a-z]+)(?:\s+([^\s:]+))?\s*:\s*(.+)$/.exec(line);
        if (limit && limit[1] === engineName)
            limits.push({ step: limit[2], word: limit[3], reason: limit[4] });
        if (!line || line.startsWith('#'))
            return;
        if (line.startsWith('== ')) {
            scenarios.push({ name: line.slice(3).trim(), steps: [] });
            return;
        }
        const marks = /^\[([a-z ]+)\]\s*/.exec(line);
        if (marks) {
            if (!marks[1].split(' ').some((name) => faces.includes(name)))
                return;
            line = line.slice(marks[0].length);
        }
        const quoted = /"(.*)"\s*$/.exec(line);
        const words = (quoted ? line.slice(0, quoted.index) : line).trim().split(/\s+/);
        if (!scenarios.length)
            throw new Error(`table line ${index + 1}: a step before the first scenario`);
        scenarios.at(-1).steps.push({ line: index + 1, words, text: quoted ? quoted[1] : null,
                                      rest: line.slice(words[0].length).trimStart() });
    });
    return { scenarios, limits };
}

// Why the engine cannot run the scenario, or null when it can.
function limitOf(scenario) {
    const limit = limits.find((l) => scenario.steps.some((step) =>
        step.words[0] === l.step && (!l.word || step.words.slice(1).includes(l.word))));
    return limit ? `${engineName}: ${limit.reason}` : null;
}

// CARNOT_BEHAVIOUR_TABLE names another file of scenarios in the same format (a generated
// one); CARNOT_BEHAVIOUR_TRACE a file that gets, for each scenario, its name and the state
// of the panel after each step that is not an expectation, to be compared with the other
// faces' traces line by line.
const mainTable = path.join(root, 'tests/behaviour/table.txt');
const tableFile = path.resolve(process.env.CARNOT_BEHAVIOUR_TABLE || mainTable);
const traceFile = process.env.CARNOT_BEHAVIOUR_TRACE || '';
const { scenarios } = readTable(tableFile);
const limits = readTable(mainTable).limits.concat(tableFile === mainTable ? [] : readTable(tableFile).limits);
// The trace's lines of each scenario, by its place in the table, written out at the end.
const traces = scenarios.map((scenario) => [`== ${scenario.name}`]);
const fieldIds = { T1: 'txtT1', T2: 'txtT2', E: 'txtE' };
const controls = new Set(['txtT1', 'txtT2', 'txtE', 'chkT1T2', 'chkT1E', 'chkT2E', 'Image2', 'Image3', 'Image4']);
// A table key as the engines take it: a single character, or a named key (by its
// KeyboardEvent name), each perhaps with Shift and Ctrl in front ("Shift+Home", "Ctrl+A");
// null for a key the table lacks.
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
    return name && { modifiers: parts.map((m) => modifierNames[m]), key: name };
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

let engine;
let server;

before(async () => {
    server = await serve(pageFolder());
    engine = await engines.start(engineName);
});

after(async () => {
    await engine?.close();
    await server?.close();
    if (traceFile)
        fs.writeFileSync(traceFile, traces.flat().map((line) => `${line}\n`).join(''));
});

// Run in the page before the steps: the tones are counted where they sound, as every
// oscillator started, and the page's uncaught errors are kept.
function watch() {
    window.tonesSounded = 0;
    window.pageErrors = [];
    const start = OscillatorNode.prototype.start;
    OscillatorNode.prototype.start = function (...args) {
        window.tonesSounded += 1;
        return start.apply(this, args);
    };
    addEventListener('error', (event) => window.pageErrors.push(String(event.message)));
    addEventListener('unhandledrejection', (event) => window.pageErrors.push(String(event.reason)));
}

// The Czech page as it opens, once its core is there: its own address, which no browser
// language moves to another.
async function open() {
    const tab = await engine.open(`${server.base}index.html#cs`, watch);
    try {
        await waitFor(tab, () => Boolean(window.carnot && window.carnot.ready), 'the page never became ready');
    } catch (error) {
        await tab.close();
        throw error;
    }
    return tab;
}

// Polls the page until check() holds there: the page's start is its own.
async function waitFor(tab, check, failure) {
    for (const begun = Date.now(); !(await tab.evaluate(check));) {
        if (Date.now() - begun > 60000)
            throw new Error(failure);
        await new Promise((resolve) => setTimeout(resolve, 20));
    }
}

// The panel's state, read in the page: the three fields, the focus (the control's name,
// "none" when it left the panel), the checked variant and the tones so far. The Czech page
// writes its results with the language's decimal comma, where the table has a point; only
// the computed field, which is read-only, holds a result.
function panel() {
    const $ = (id) => document.getElementById(id);
    const fields = { T1: $('txtT1'), T2: $('txtT2'), E: $('txtE') };
    if (window.carnot.ended)
        throw new Error('the program has ended: its close glyph was pressed');
    const separator = document.documentElement.dataset.separator;
    const e = document.activeElement;
    return {
        fields: Object.fromEntries(Object.entries(fields).map(([name, f]) => [name, {
            value: f.readOnly ? f.value.replace(separator, '.') : f.value,
            from: f.selectionStart, to: f.selectionEnd, readOnly: f.readOnly,
        }])),
        focus: e && e !== document.body && e.id ? e.id : 'none',
        checked: ['chkT1T2', 'chkT1E', 'chkT2E'].find((id) => $(id).checked) ?? 'none',
        tones: window.tonesSounded,
        errors: window.pageErrors,
    };
}

// The panel's state as a trace line: the three texts, the read-only field, the focus, the
// focused field's selection, the checked variant and the tones so far.
async function traceLine(tab, step) {
    const state = await tab.evaluate(panel);
    const quoted = (text) => `"${text.replace(/[\\"]/g, (c) => `\\${c}`)}"`;
    const names = Object.keys(fieldIds);
    const focused = names.find((name) => fieldIds[name] === state.focus);
    const selection = focused ? [state.fields[focused].from, state.fields[focused].to] : ['-', '-'];
    return `${step.line} ${names.map((name) => `${name} ${quoted(state.fields[name].value)}`).join(' ')}`
        + ` readonly ${names.find((name) => state.fields[name].readOnly) ?? 'none'} focus ${state.focus}`
        + ` selection ${selection.join(' ')} checked ${state.checked} tones ${state.tones}`;
}

// The context menu's Paste: the clipboard's text offered to the focused field. Engines
// hand a field's paste over in either of the event's two places (Chromium its data
// transfer, Firefox and WebKit its data; WebKit takes no data transfer from a script):
// the text goes in both.
// Without a field in focus there is no field's context menu, and nothing is pasted.
async function pasteClipboard() {
    if (document.activeElement?.type !== 'text')
        return;
    const text = await navigator.clipboard.readText();
    const data = new DataTransfer();
    data.setData('text/plain', text);
    const event = new InputEvent('beforeinput', { inputType: 'insertFromPaste', data: text, dataTransfer: data,
                                                  bubbles: true, cancelable: true });
    if (document.activeElement.dispatchEvent(event))
        throw new Error('the page let the paste through to the browser');
}

async function run(tab, step) {
    const [what, ...args] = step.words;
    const where = `table line ${step.line}`;
    switch (what) {
    case 'focus':
        // As a click puts it: the caret at the end of the text, nothing selected.
        await tab.evaluate((id) => {
            const c = document.getElementById(id);
            c.focus();
            if (c.type === 'text')
                c.setSelectionRange(c.value.length, c.value.length);
        }, controlOf(args[0], step).slice(1));
        return;
    case 'keys':
        for (const key of args) {
            const name = keyName(key);
            if (!name)
                throw new Error(`${where}: no key ${key}`);
            await tab.press(name);
        }
        return;
    case 'type':
        await tab.type(step.rest);
        return;
    case 'clipboard':
        await tab.evaluate((text) => navigator.clipboard.writeText(text), step.text);
        return;
    case 'paste':
        await tab.evaluate(pasteClipboard);
        return;
    case 'cut':
        // The context menu's Cut: the browser's own cut command, which fires the cut event
        // and a beforeinput deleteByCut and takes the selection out of the field. Where the
        // menu's Cut is greyed (a read-only field, nothing selected) the command does nothing.
        await tab.evaluate(() => document.execCommand('cut'));
        return;
    case 'write':
        await tab.evaluate(([id, text]) => {
            const f = document.getElementById(id);
            f.value = text;
            f.dispatchEvent(new Event('input', { bubbles: true }));
        }, [fieldOf(args[0], step).slice(1), step.text]);
        return;
    case 'click':
        await tab.click(controlOf(args[0], step));
        return;
    case 'expect':
        return expect(tab, step);
    default:
        throw new Error(`${where}: no step ${what}`);
    }
}

async function expect(tab, step) {
    const [, what, ...args] = step.words;
    const where = `table line ${step.line}`;
    const state = await tab.evaluate(panel);
    const fieldState = (name) => {
        fieldOf(name, step);
        return state.fields[name];
    };
    if (fieldIds[what]) {
        assert.equal(fieldState(what).value, step.text, where);
        return;
    }
    switch (what) {
    case 'caret': {
        const { from, to } = fieldState(args[0]);
        assert.deepEqual([from, to], [Number(args[1]), Number(args[1])], `${where}: the caret`);
        return;
    }
    case 'selection': {
        const { from, to } = fieldState(args[0]);
        assert.deepEqual([from, to], [Number(args[1]), Number(args[2])], `${where}: the selection`);
        return;
    }
    case 'readonly':
    case 'editable':
        assert.equal(fieldState(args[0]).readOnly, what === 'readonly', where);
        return;
    case 'focus':
        assert.equal(state.focus, args[0], `${where}: the focus`);
        return;
    case 'checked':
        controlOf(args[0], step);
        assert.equal(state.checked, args[0], where);
        return;
    case 'tones':
        assert.equal(state.tones, Number(args[0]), `${where}: tones`);
        return;
    default:
        throw new Error(`${where}: no expectation ${what}`);
    }
}

scenarios.forEach((scenario, index) => {
    test(scenario.name, { skip: limitOf(scenario) ?? false }, async () => {
        const tab = await open();
        try {
            for (const step of scenario.steps) {
                await run(tab, step);
                if (traceFile && step.words[0] !== 'expect')
                    traces[index].push(await traceLine(tab, step));
            }
            assert.deepEqual((await tab.evaluate(panel)).errors, []);
        } finally {
            await tab.close();
        }
    });
});
