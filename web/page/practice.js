// The practice panel's glue (the build writes one for each language, practice.sk.js ...),
// loaded only when the pupil asks for practice (the band's button,
// or an address with "procvicovani"): it turns the panel's DOM events into calls of the C++
// core (form::practice::Session, in its own module, carnot_practice.js) and shows the
// snapshot each call returns.
// The problems, both fields' key rules, the checking, the points and every word are the
// core's; nothing here decides them. carnot.js shows and hides the panel through show().
'use strict';

(() => {
    const $ = (id) => document.getElementById(id);
    const panel = $('practice');
    // The panel's rows, written in by the build from the core's description in the page's
    // language (web/make_page_practice.cpp); the page holds only their empty place.
    if (!panel.childElementCount)
        panel.innerHTML = {{practice rows}};
    const row = (role) => panel.querySelector(`[data-role="${role}"]`);
    const answer = row('answer');
    const code = row('code');
    const levels = [1, 2, 3, 4].map((n) => row(`level${n}`).querySelector('input'));
    const buttons = { check: row('check'), solution: row('solution'), next: row('next') };
    const feedback = row('feedback');
    const bandButton = $('practice-button');
    const language = document.documentElement.dataset.language;
    const page = window.carnot;              // carnot.js: the refusal tone, the core's arrival
    // What the pupil typed into the panel before it was ready (hold.js holds it, as it holds
    // the calculator's fields until the core is there).
    const held = self.carnotHeld;
    const word = /^procvicovani(=|$)/;

    const practice = (window.carnotPractice = { ready: false, chime, show, round: null });

    let core = null;
    let session = null;
    let shown = null;          // the snapshot the panel shows
    let pageTitle = document.title;
    let codeAtFocus = null;    // the code field's text when it took the focus
    let repeat = false;        // the live region's last words were said again

    let audio = null;
    // A right answer's chime, made as the refusal tone is (carnot.js), at the core's pitch,
    // length and volume.
    function chime() {
        const [hertz, ms, percent] = panel.dataset.chime.split(' ').map(Number);
        try {
            audio = audio || new AudioContext();
            const t = audio.currentTime;
            const oscillator = audio.createOscillator();
            const gain = audio.createGain();
            oscillator.frequency.value = hertz;
            gain.gain.setValueAtTime(percent / 100, t);
            gain.gain.exponentialRampToValueAtTime(0.001, t + ms / 1000);
            oscillator.connect(gain).connect(audio.destination);
            oscillator.start(t);
            oscillator.stop(t + ms / 1000 + 0.01);
        } catch {
            // no audio: the words say it all the same
        }
    }

    // The address's words, as carnot.js keeps them ("sk&diagram&procvicovani=4821").
    const addressWords = () => location.hash.slice(1).split('&').filter(Boolean);
    function setAddress(words) {
        history.replaceState(history.state, '', words.length ? `#${words.join('&')}` : location.pathname + location.search);
    }

    function showField(field, text, caret, place) {
        const changed = field.value !== text;
        if (changed)
            field.value = text;
        if ((changed || place) && document.activeElement === field)
            field.setSelectionRange(caret, caret);
    }

    // Shows a snapshot: the level, both fields with their carets (in the field the pupil
    // worked in unless the core leaves the selection alone), the problem, its unit, the
    // counter and points, which buttons work, the feedback, and what the live region says
    // once; the refusal tone and the chime.
    function render(json, active) {
        const s = JSON.parse(json);
        const before = shown;
        shown = s;
        if (s.beep)
            page.tone();
        if (s.chime)
            practice.chime();
        levels.forEach((radio, i) => { radio.checked = s.level === i + 1; });
        showField(code, s.code, s.codeCaret, active === code && !s.keepSelection);
        showField(answer, s.answer, s.answerCaret, active === answer && !s.keepSelection);
        answer.readOnly = s.answerReadOnly;
        for (const [role, text] of [['problem', s.problemText], ['unit', s.unit], ['counter', s.counter],
                                    ['points', s.pointsText]]) {
            const element = row(role);
            if (element.textContent !== text)
                element.textContent = text;
        }
        const focused = document.activeElement;
        buttons.check.disabled = !s.checkEnabled;
        buttons.solution.disabled = !s.solutionEnabled;
        buttons.next.disabled = !s.nextEnabled;
        // A button that goes out of use hands the keyboard's focus on, to the next problem or
        // back to the answer, rather than dropping it to the page.
        if (focused && focused.disabled)
            (s.nextEnabled ? buttons.next : answer).focus();
        if (s.say) {
            // Said again (an empty answer checked twice): the live region hears a change.
            const same = feedback.textContent.replace(/\u200b$/, '') === s.say;
            repeat = same && !repeat;
            feedback.textContent = s.say + (repeat ? '\u200b' : '');
        } else if (!before || s.feedback !== before.feedback) {
            repeat = false;
            feedback.textContent = s.feedback;
        }
    }

    function selection(field) {
        const start = field.selectionStart ?? field.value.length;
        return [start, (field.selectionEnd ?? start) - start];
    }

    function type(field, typed) {
        const [caret, selected] = selection(field);
        render(field === answer ? session.typeAnswer(typed, caret, selected) : session.typeCode(typed, caret, selected),
               field);
    }

    function paste(field, text) {
        const [caret, selected] = selection(field);
        render(field === answer ? session.pasteAnswer(text, caret, selected) : session.pasteCode(text, caret, selected),
               field);
    }

    function enterCode() {
        codeAtFocus = code.value;
        render(session.enterCode(code.value), code);
    }

    // The letter of a key on any keyboard layout, as carnot.js reads it for Ctrl.
    function letterOf(event) {
        if (/^[a-z]$/i.test(event.key))
            return event.key.toLowerCase();
        const place = /^Key([A-Z])$/.exec(event.code);
        return place ? place[1].toLowerCase() : null;
    }

    // Keys that no beforeinput reports, as in the calculator's fields: Enter (which checks the
    // answer, or enters the code), Escape, Ctrl with a letter (the core's control character),
    // Backspace, and typing into the read-only answer. Delete in the code field removes the
    // character after the caret through the code's own rules.
    function onKeyDown(field, event) {
        if (event.isComposing || event.keyCode === 229)
            return;
        const plain = !event.ctrlKey && !event.altKey && !event.metaKey;
        const letter = event.ctrlKey && !event.altKey && !event.metaKey ? letterOf(event) : null;
        if (event.key === 'Enter' && plain) {
            event.preventDefault();
            if (field === answer)
                render(session.checkAnswer(), answer);
            else
                enterCode();
            return;
        }
        let typed = null;
        if (event.key === 'Escape' && plain && field === answer)
            typed = '\x1b';
        else if (letter)
            typed = String.fromCharCode(letter.charCodeAt(0) - 96);
        else if (event.key === 'Backspace' && plain)
            typed = '\b';
        else if (field.readOnly && plain && [...event.key].length === 1)
            typed = event.key;
        else if (event.key === 'Delete' && plain && field === code) {
            event.preventDefault();
            const [caret, selected] = selection(field);
            if (selected || caret < field.value.length)
                render(session.typeCode('\b', caret, Math.max(selected, 1)), code);
            return;
        }
        if (typed === null)
            return;
        event.preventDefault();
        type(field, typed);
    }

    function onBeforeInput(field, event) {
        switch (event.inputType) {
        case 'insertText':
            event.preventDefault();
            type(field, event.data ?? '');
            return;
        case 'deleteContentBackward':
            // A Backspace that no key reported (an on-screen keyboard's).
            event.preventDefault();
            type(field, '\b');
            return;
        case 'insertFromPaste':
        case 'insertFromPasteAsQuotation':
        case 'insertFromDrop':
        case 'insertFromYank':
        case 'insertReplacementText': {
            event.preventDefault();
            const text = event.dataTransfer ? event.dataTransfer.getData('text/plain') : event.data;
            paste(field, text ?? '');
            return;
        }
        case 'insertLineBreak':
        case 'insertParagraph':
        case 'historyUndo':
        case 'historyRedo':
            event.preventDefault();
            return;
        case 'insertCompositionText':
            return;                 // the commit arrives at compositionend
        default:
            if (field === code) {
                // The code has no edits but its keys: a deletion goes through them.
                event.preventDefault();
                const [caret, selected] = selection(field);
                if (selected)
                    render(session.typeCode('\b', caret, selected), code);
                return;
            }
            // Delete, cut and the like in the answer: the browser's, reported by the input
            // event that follows.
        }
    }

    // The answer's edits that insert nothing, and changes from outside the keyboard: the core
    // hears the field's new text. The code field takes none but through its keys.
    function onInput(field, event) {
        if (event.isComposing || composing)
            return;
        if (field === answer) {
            if (field.value !== shown.answer)
                render(session.editedAnswer(field.value, field.selectionStart ?? field.value.length), answer);
        } else if (field.value !== shown.code) {
            showField(code, shown.code, shown.codeCaret, true);
            page.tone();
        }
    }

    // A dead key or an input method: the committed text goes through the key rules as one
    // piece of typing.
    let composing = null;
    function onCompositionStart(field) {
        const [caret, selected] = selection(field);
        composing = { value: field === answer ? shown.answer : shown.code, caret, selected };
    }
    function onCompositionEnd(field, event) {
        const before = composing;
        composing = null;
        if (!before)
            return;
        field.value = before.value;
        field.setSelectionRange(before.caret, before.caret + before.selected);
        if (event.data)
            type(field, event.data);
    }

    // A held event as the handlers read it (see carnot.js's replayed).
    function replayed(e) {
        const text = e.text;
        return {
            ...e, isComposing: false, defaultPrevented: false, held: true,
            dataTransfer: text === null ? null : { getData: () => text },
            preventDefault() { this.defaultPrevented = true; },
        };
    }

    // What was typed into the panel before it was ready goes through the core in order, as
    // if it happened now. Each piece goes in at the caret and selection its field had then,
    // unless the pupil left them alone since the field's previous piece: then where the core
    // left the caret. A key the glue takes keeps back its beforeinput; a character key with
    // none (typed while the field showed nothing to the browser) gets the one it would have had.
    function replay(events) {
        const at = new Map();
        const keys = new Map();
        events.forEach((e, n) => {
            const field = $(e.target);
            if ((field !== answer && field !== code) || e.type === 'focus')
                return;
            const last = at.get(field);
            at.set(field, { caret: e.caret, selected: e.selected });
            const length = field.value.length;
            if (last && last.caret === e.caret && last.selected === e.selected) {
                const caret = field === answer ? shown.answerCaret : shown.codeCaret;
                field.setSelectionRange(caret, caret);
            } else {
                field.setSelectionRange(Math.min(e.caret, length), Math.min(e.caret + e.selected, length));
            }
            const event = replayed(e);
            switch (e.type) {
            case 'keydown': {
                onKeyDown(field, event);
                keys.set(n, event.defaultPrevented);
                const plain = !e.ctrlKey && !e.altKey && !e.metaKey;
                if (!event.defaultPrevented && plain && [...e.key].length === 1 && !events.some((later) => later.from === n))
                    onBeforeInput(field, replayed({ ...e, type: 'beforeinput', inputType: 'insertText', data: e.key, text: null }));
                break;
            }
            case 'beforeinput':
                if (!keys.get(e.from))
                    onBeforeInput(field, event);
                break;
            case 'input':
                field.value = e.value;
                onInput(field, event);
                break;
            case 'compositionstart':
                onCompositionStart(field);
                break;
            case 'compositionend':
                onCompositionEnd(field, event);
                break;
            }
        });
    }

    function wire() {
        for (const field of [answer, code]) {
            field.addEventListener('keydown', (e) => onKeyDown(field, e));
            field.addEventListener('beforeinput', (e) => onBeforeInput(field, e));
            field.addEventListener('input', (e) => onInput(field, e));
            field.addEventListener('compositionstart', () => onCompositionStart(field));
            field.addEventListener('compositionend', (e) => onCompositionEnd(field, e));
            field.addEventListener('drop', (e) => {
                if (field.readOnly)
                    e.preventDefault();
            });
        }
        // Leaving the code field with a changed code enters it, as Enter does.
        code.addEventListener('focus', () => { codeAtFocus = code.value; });
        code.addEventListener('blur', () => {
            if (codeAtFocus !== null && code.value !== codeAtFocus)
                enterCode();
            codeAtFocus = null;
        });
        levels.forEach((radio, i) => radio.addEventListener('change', () => {
            if (radio.checked)
                render(session.selectLevel(i + 1));
        }));
        buttons.check.addEventListener('click', () => render(session.checkAnswer()));
        buttons.solution.addEventListener('click', () => render(session.showSolution()));
        buttons.next.addEventListener('click', () => render(session.nextProblem()));
        row('calculator').addEventListener('click', () => show(false, true));
    }

    // Shows the practice panel in the calculator's place, or the calculator again; the
    // address and the band's button say which. `moveFocus`: the pupil asked for it just now
    // (the page's start never moves the focus).
    function show(on, moveFocus) {
        const root = document.documentElement;
        const words = addressWords();
        const asked = words.some((w) => word.test(w));
        if (on) {
            if (!('practice' in root.dataset))
                pageTitle = document.title;
            root.dataset.practice = '';
            panel.hidden = false;
            document.title = panel.dataset.title;
            if (!asked)
                setAddress([...words, 'procvicovani']);
        } else {
            delete root.dataset.practice;
            panel.hidden = true;
            document.title = pageTitle;
            if (asked)
                setAddress(words.filter((w) => !word.test(w)));
        }
        bandButton.setAttribute('aria-pressed', String(on));
        if (moveFocus)
            (on ? answer : bandButton).focus();
    }

    function load(src) {
        return new Promise((resolve, reject) => {
            const script = document.createElement('script');
            script.src = src;
            script.onload = resolve;
            script.onerror = reject;
            document.head.append(script);
        });
    }

    // The practice's own module (web/practice_bindings.cpp), which the calculator's page
    // never loads: compiled as start.js compiles the calculator's, while it streams in over
    // HTTP(S), or from the script that carries it to a page opened as a file. It carries the
    // words of the page's language alone, so the band's button names this page's own
    // (carnot_practice.wasm for Czech, carnot_practice.sk.wasm ...); one glue serves them all.
    function practiceModule() {
        const { module, moduleScript } = bandButton.dataset;
        const fromScript = () => load(moduleScript).then(() => self.carnotPracticeWasm);
        const compiled = /^https?:$/.test(location.protocol) && WebAssembly.compileStreaming
            ? WebAssembly.compileStreaming(fetch(module)).catch(fromScript)
            : fromScript();
        const instantiateWasm = (imports, receive) => {
            compiled.then((module) => WebAssembly.instantiate(module, imports)).then((instance) => receive(instance));
            return {};
        };
        return load('carnot_practice.js').then(() => createCarnotPractice({ instantiateWasm }));
    }

    // Both modules are there (carnot.js resolves page.core once it has taken what was typed
    // into the calculator): a session in the page's language, with the address's code if it
    // has one, else one drawn from the browser's randomness, and a level the browser
    // restored (back and forward).
    Promise.all([practiceModule(), page.core]).then(([module]) => {
        core = module;
        const asked = addressWords().find((w) => word.test(w)) || '';
        const entropy = crypto.getRandomValues(new Uint32Array(1))[0];
        session = new core.PracticeSession(language, entropy, asked.split('=')[1] || '');
        practice.round = (level, classCode) => JSON.parse(core.practiceRound(level, String(classCode), language));
        const restored = levels.findIndex((radio) => radio.checked);
        render(restored > 0 ? session.selectLevel(restored + 1) : session.snapshot());
        wire();
        held.practice = false;
        const events = held.events.splice(0);
        replay(events);
        practice.ready = true;
        panel.dataset.ready = 'true';
    });
})();
