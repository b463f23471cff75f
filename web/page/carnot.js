// The page's glue: it turns DOM events into calls of the C++ core (form::View, built to
// WebAssembly in carnot_core.js) and shows the snapshot of the whole form that each call
// returns. Which keys pass, what a paste does, which field is computed, every digit of a
// result, where a caret stands, the arrow keys' walk and the commentary's words are the
// core's answers; nothing here decides them.
'use strict';

(() => {
    const $ = (id) => document.getElementById(id);
    const fields = [$('txtT1'), $('txtT2'), $('txtE')];
    const radios = [$('chkT1T2'), $('chkT1E'), $('chkT2E')];
    const commentary = $('AUDIO1');
    const spoken = $('announcement');
    const captions = $('captions');
    // The page's language, and the separator of results that goes with it (typed input
    // always takes a point, which the core sees to).
    const language = document.documentElement.dataset.language;
    const separator = document.documentElement.dataset.separator;
    // How long typing must pause before a screen reader hears the result.
    const typingPause = Number(spoken.dataset.pause);

    // The page's own functions, here so that tests can watch them (count the tones).
    // lastShown: when the fields last showed the core's answer (the benchmark reads it).
    const page = (window.carnot = { tone, ready: false, ended: false, lastShown: 0 });
    // Resolves once the core is there and has taken what was typed into the calculator: the
    // practice panel's glue (practice.js) takes the rest then.
    let coreReady;
    page.core = new Promise((resolve) => { coreReady = resolve; });

    let core = null;
    let view = null;           // the core's form::View
    let shown = null;          // the snapshot the page shows
    let opening = null;        // and the one of the form as it opened
    let fieldIds = [];
    let composing = null;      // the field's state when a composition began
    // The field whose next input event a beforeinput announced (an edit the browser makes
    // itself, such as Delete); any other input event is a write from outside the keyboard.
    let announced = -1;
    // And its input type: a Delete with nothing to delete announces an input event that never
    // comes, and a write from outside in the same moment must not pass for that edit.
    let announcedType = '';
    // The key of the keydown being handled: the beforeinput that follows it in the same task
    // tells what the key did, and WebKit reports Delete over a selection as the input type
    // of Backspace.
    let pressed = null;
    // What the pupil did before the core was ready, held in order by hold.js (in the page's
    // head): it goes through the core as soon as the core is there (see replay), and
    // meanwhile nothing reaches the fields.
    const held = self.carnotHeld;
    let pause = 0;             // the timer of the announcement after typing pauses

    let audio = null;
    // A short tone for a refused key, in place of the desktop's system beep.
    function tone() {
        try {
            audio = audio || new AudioContext();
            const t = audio.currentTime;
            const oscillator = audio.createOscillator();
            const gain = audio.createGain();
            oscillator.frequency.value = 880;
            gain.gain.setValueAtTime(0.15, t);
            gain.gain.exponentialRampToValueAtTime(0.001, t + 0.12);
            oscillator.connect(gain).connect(audio.destination);
            oscillator.start(t);
            oscillator.stop(t + 0.13);
        } catch {
            // no audio: a refused key is still refused, silently
        }
    }

    // Shows a snapshot of the core: the three fields' texts, read-only states, colours and
    // background, a caret where the core has it (in a field whose text the core changed, and
    // in the field the pupil worked in unless the core leaves the selection alone), the
    // refusal tone, the typing pause and the diagram. `active` is the field the event came
    // from, if any.
    function render(json, active) {
        const snapshot = JSON.parse(json);
        shown = snapshot;
        if (snapshot.beep)
            page.tone();
        fields.forEach((field, i) => {
            const f = snapshot.fields[i];
            const changed = field.value !== f.text;
            if (changed)
                field.value = f.text;
            if (changed || (i === active && !snapshot.keepSelection)) {
                if (document.activeElement === field)
                    field.setSelectionRange(f.caret, f.caret);
                else if (f.caret === 0)
                    field.scrollLeft = 0;
            }
            field.readOnly = f.readOnly;
            field.style.color = f.colour;
        });
        // The fields keep their style's colour until the core's background changes (the
        // first result whitens them): before that the core names the panel's colour, which
        // the design's fields never showed on the page.
        if (snapshot.background !== opening.background && fields[0].style.backgroundColor !== snapshot.background)
            fields.forEach((field) => { field.style.backgroundColor = snapshot.background; });
        drawDiagram();
        page.lastShown = performance.now();
        if (snapshot.restartPause) {
            clearTimeout(pause);
            pause = setTimeout(announce, typingPause);
        }
    }

    const text = (i) => shown.fields[i].text;
    const caretOf = (i) => shown.fields[i].caret;

    // Once typing pauses, a screen reader says the computed field's new text (the core
    // words it, once per change, however many keys led to it).
    function announce() {
        const words = view ? view.pauseEnded() : '';
        if (words)
            spoken.textContent = words;
    }

    // The diagram of the engine below the band, on request: the button in the band, or an
    // address ending in #diagram. Its style and its typeface (diagram.css) load when it is
    // first asked for, so that the page without it loads what it always has. It shows the
    // core's drawing of the form as it stands, redrawn with the fields: shapes and texts in
    // the diagram's own units, which the SVG's view box scales to the room the style gives it.
    const diagramButton = $('diagram-button');
    const svgSpace = 'http://www.w3.org/2000/svg';
    let diagram = null;          // the SVG and its description, once made
    let diagramOn = false;
    let diagramStyle = null;     // resolves once diagram.css and its typeface are there
    // A phone in portrait, where the one-column layout is as narrow as the column: the
    // diagram's two pictures stand one above the other there, so that its words stay large
    // enough to read (the core's stacked arrangement).
    let stackedDiagram = null;   // the core's query (narrowQuery), once the core is there

    // Resolves to whether the style is there; one that failed (offline before the service
    // worker kept it) is asked for again the next time.
    function loadDiagramStyle() {
        diagramStyle = diagramStyle || new Promise((resolve) => {
            const link = document.createElement('link');
            link.rel = 'stylesheet';
            link.href = diagramButton.dataset.style;
            link.onload = () => resolve(true);
            link.onerror = () => {
                link.remove();
                diagramStyle = null;
                resolve(false);
            };
            document.head.append(link);
        }).then((loaded) => loaded && document.fonts.load('16px "Carnot Sans"').then(() => true, () => true));
        return diagramStyle;
    }

    // One image for assistive technology, named by the core and described by the split in
    // words (a hidden paragraph, which the description reads although it is not shown).
    // The shapes go in one group and the texts above them in another.
    function makeDiagram() {
        if (diagram)
            return;
        const svg = document.createElementNS(svgSpace, 'svg');
        svg.id = 'diagram';
        svg.setAttribute('role', 'img');
        svg.setAttribute('aria-describedby', 'diagram-description');
        const shapes = document.createElementNS(svgSpace, 'g');
        const labels = document.createElementNS(svgSpace, 'g');
        svg.append(shapes, labels);
        const description = document.createElement('p');
        description.id = 'diagram-description';
        description.hidden = true;
        $('band').after(svg, description);
        diagram = { svg, shapes, labels, description, drawn: null };
    }

    // The group's elements, one for each item, kept from the last drawing where it had
    // them: a keystroke changes a few numbers and texts, and only those are written.
    function drawItems(group, tag, items, before, write) {
        while (group.childElementCount > items.length)
            group.lastElementChild.remove();
        while (group.childElementCount < items.length)
            group.append(document.createElementNS(svgSpace, tag));
        const elements = group.children;
        items.forEach((item, i) => write(elements[i], item, before[i] || {}));
    }

    function drawShape(element, shape, before) {
        const points = shape.points.join(' ');
        if (points !== before.points?.join(' '))
            element.setAttribute('points', points);
        if (shape.paint !== before.paint)
            element.setAttribute('class', shape.paint);
    }

    function drawLabel(element, label, before) {
        for (const [name, key] of [['x', 'x'], ['y', 'y'], ['font-size', 'size'], ['text-anchor', 'anchor'],
                                   ['class', 'paint']]) {
            if (label[key] !== before[key])
                element.setAttribute(name, label[key]);
        }
        if (label.text !== before.text)
            element.textContent = label.text;
    }

    function drawDiagram() {
        if (!diagramOn || !diagram || !shown || !shown.drawing)
            return;
        const drawing = shown.drawing;
        const drawn = diagram.drawn || { shapes: [], labels: [] };
        const { svg, shapes, labels, description } = diagram;
        if (drawing.width !== drawn.width || drawing.height !== drawn.height)
            svg.setAttribute('viewBox', `0 0 ${drawing.width} ${drawing.height}`);
        if (!diagram.drawn)
            svg.setAttribute('aria-label', drawing.name);
        drawItems(shapes, 'polygon', drawing.shapes, drawn.shapes, drawShape);
        drawItems(labels, 'text', drawing.labels, drawn.labels, drawLabel);
        if (drawing.description !== drawn.description)
            description.textContent = drawing.description;
        diagram.drawn = drawing;
    }

    // The address's fragment keeps what a reload keeps, as words joined by "&": "diagram"
    // while the diagram shows, and the code of the language the pupil chose in the menu
    // (the folder's own address, which is the Czech page, otherwise picks a language from
    // the browser's: see hold.js).
    function addressWords() {
        return location.hash.slice(1).split('&').filter(Boolean);
    }
    function addressWith(words) {
        return words.length ? `#${words.join('&')}` : location.pathname + location.search;
    }

    // Turns the diagram on or off; the address says which, so that a reload keeps it.
    function showDiagram(on) {
        diagramOn = on;
        diagramButton.setAttribute('aria-pressed', String(on));
        const words = addressWords();
        if (words.includes('diagram') !== on)
            history.replaceState(history.state, '', addressWith(on ? [...words, 'diagram'] : words.filter((w) => w !== 'diagram')));
        if (!on) {
            delete document.documentElement.dataset.diagram;
            return;
        }
        loadDiagramStyle().then((loaded) => {
            if (!loaded && diagramOn)
                showDiagram(false);
            if (!diagramOn || page.ended)
                return;
            if (view && !shown.drawing) {
                view.showDiagram(stackedDiagram.matches);
                shown = JSON.parse(view.snapshot());
            }
            makeDiagram();
            drawDiagram();
            document.documentElement.dataset.diagram = 'on';
        });
    }

    // The language menu opens the page in the language chosen, the choice in its address
    // beside the diagram's word, so that a reload (and the folder's own address) keeps it.
    const languageMenu = $('language');
    function chooseLanguage() {
        const code = languageMenu.value;
        const link = document.querySelector(`link[rel="alternate"][hreflang="${code}"]`);
        if (!link || code === language && addressWords().includes(code))
            return;
        const offered = new Set([...languageMenu.options].map((o) => o.value));
        const words = [code, ...addressWords().filter((w) => !offered.has(w))];
        location.assign(link.getAttribute('href') + `#${words.join('&')}`);
    }

    // Practice takes the panel's place on request: the band's button, or an address with
    // "procvicovani" (or "procvicovani=4821", a class code). Its glue (practice.js) and its
    // style load when first asked for; an address that asks for it had the style loaded
    // before the first frame (hold.js).
    const practiceButton = $('practice-button');
    const practiceWord = /^procvicovani(=|$)/;
    let practiceLoad = null;
    function practise(on, moveFocus) {
        if (page.ended || (!on && !practiceLoad))
            return;
        const { style, script } = practiceButton.dataset;
        practiceLoad = practiceLoad || Promise.all([
            document.querySelector(`link[href="${style}"]`) ? true : new Promise((resolve, reject) => {
                const link = document.createElement('link');
                link.rel = 'stylesheet';
                link.href = style;
                link.onload = resolve;
                link.onerror = () => {
                    link.remove();
                    reject();
                };
                document.head.append(link);
            }),
            new Promise((resolve, reject) => {
                const element = document.createElement('script');
                element.src = script;
                element.onload = resolve;
                element.onerror = () => {
                    element.remove();
                    reject();
                };
                document.head.append(element);
            }),
        ]);
        practiceLoad.then(() => window.carnotPractice.show(on, moveFocus), () => { practiceLoad = null; });
    }

    function selection(field) {
        const start = field.selectionStart ?? field.value.length;
        const end = field.selectionEnd ?? start;
        return [start, end - start];
    }

    function typeInto(i, typed, caret, selected) {
        render(view.type(fieldIds[i], typed, caret, selected), i);
    }

    function pasteInto(i, text, caret, selected) {
        render(view.paste(fieldIds[i], text, caret, selected), i);
    }

    // Typing in an editable field arrives as beforeinput; everything that inserts text
    // goes through the core, and the field shows the core's answer.
    function onBeforeInput(i, event) {
        const field = fields[i];
        // Only a drop edits a field that does not have the focus (see wire: WebKit may
        // leave a caret behind), and a held edit, made in its field when the focus was there.
        if (document.activeElement !== field && event.inputType !== 'insertFromDrop' && !event.held) {
            event.preventDefault();
            return;
        }
        const [caret, selected] = selection(field);
        const forward = event.inputType === 'deleteContentBackward' && pressed === 'Delete';
        switch (forward ? 'deleteContentForward' : event.inputType) {
        case 'insertText':
            event.preventDefault();
            typeInto(i, event.data ?? '', caret, selected);
            break;
        case 'deleteContentBackward':
            // A Backspace that no key reported (an on-screen keyboard's); a pressed one
            // went to the core at its keydown.
            event.preventDefault();
            typeInto(i, '\b', caret, selected);
            break;
        case 'insertFromPaste':
        case 'insertFromPasteAsQuotation':
        case 'insertFromDrop':
        case 'insertFromYank':
        case 'insertReplacementText':
        case 'insertLineBreak':
        case 'insertParagraph': {
            event.preventDefault();
            const text = event.dataTransfer ? event.dataTransfer.getData('text/plain') : event.data;
            if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph')
                typeInto(i, '\r', caret, selected);
            else
                pasteInto(i, text ?? '', caret, selected);
            break;
        }
        case 'historyUndo':
        case 'historyRedo':
            // The browser's undo would restore texts the core never saw.
            event.preventDefault();
            break;
        case 'insertCompositionText':
            return;                 // the commit arrives at compositionend
        default:
            // Delete, cut and the like: reported after the fact, by the input event that
            // follows at once if the edit changed anything.
            announced = i;
            announcedType = event.inputType;
            setTimeout(() => { announced = -1; });
            return;
        }
    }

    // Edits that insert no character (Delete, cut, deleting a word) are the browser's; the
    // core hears the field's new text and recalculates. A change that no beforeinput
    // announced came from outside the keyboard (assistive technology, autofill, a script):
    // the core takes it as a write or refuses it, and a refused one is undone.
    function onInput(i, event) {
        const edit = announced === i && event.inputType === announcedType;
        announced = -1;
        if (event.isComposing || composing)
            return;
        const field = fields[i];
        if (field.value === text(i))
            return;
        if (edit)
            render(view.edited(fieldIds[i], field.value, field.selectionStart ?? field.value.length), i);
        else
            render(view.writeText(fieldIds[i], field.value), i);
    }

    // A dead key or an input method shows its preedit in the field; the committed text then
    // goes through the key rules as one piece of typing, as on the desktop.
    function onCompositionStart(i) {
        const field = fields[i];
        const [caret, selected] = selection(field);
        composing = { value: view ? text(i) : '', caret, selected };
    }

    function onCompositionEnd(i, event) {
        const before = composing;
        composing = null;
        if (!before)
            return;
        const field = fields[i];
        field.value = before.value;
        field.setSelectionRange(before.caret, before.caret + before.selected);
        if (event.data)
            typeInto(i, event.data, before.caret, before.selected);
        else if (view)
            render(view.snapshot(), i);
    }

    // The letter of a key, on any keyboard layout: the one it types where that is a Latin
    // letter, otherwise the one of its place on a US keyboard (Ctrl+C on a Cyrillic layout).
    function letterOf(event) {
        if (/^[a-z]$/i.test(event.key))
            return event.key.toLowerCase();
        const place = /^Key([A-Z])$/.exec(event.code);
        return place ? place[1].toLowerCase() : null;
    }

    // Characters that no beforeinput reports: Enter, Escape and Ctrl with a letter in any
    // field, and all typing in the read-only field, which still hears keys as the desktop's
    // does. Ctrl with a letter is the core's control character (Ctrl+H is Backspace, the
    // rest are refused), so the browser neither selects all, copies, cuts nor pastes with
    // it; pastes come through the context menu, Shift+Insert, the middle button and drops.
    // Backspace goes to the core from here too: WebKit announces no Backspace with the
    // caret at the start and nothing selected, and the core must hear it all the same.
    function onKeyDown(i, event) {
        pressed = event.key;
        setTimeout(() => { pressed = null; });
        if (event.isComposing || event.keyCode === 229)
            return;
        const field = fields[i];
        const plain = !event.ctrlKey && !event.altKey && !event.metaKey;
        const letter = event.ctrlKey && !event.altKey && !event.metaKey ? letterOf(event) : null;
        let typed = null;
        if (event.key === 'Enter' && plain)
            typed = '\r';
        else if (event.key === 'Escape' && plain)
            typed = '\x1b';
        else if (letter)
            typed = String.fromCharCode(letter.charCodeAt(0) - 96);
        else if (event.key === 'Backspace' && !event.ctrlKey && !event.altKey && !event.metaKey)
            typed = '\b';
        else if (field.readOnly && plain && [...event.key].length === 1)
            typed = event.key;
        if (typed === null)
            return;
        event.preventDefault();
        const [caret, selected] = selection(field);
        typeInto(i, typed, caret, selected);
    }

    function selectVariant(radio) {
        if (!view) {
            held.events.push({ type: 'change', target: radio.id });
            return;
        }
        render(view.selectVariant(core.Variant[radio.value]));
    }

    // A held event as the handlers read it. Only a handler's preventDefault is the glue's
    // to see: the browser did nothing with the event while it was held.
    function replayed(e) {
        const text = e.text;
        return {
            ...e, isComposing: false, defaultPrevented: false, held: true,
            dataTransfer: text === null ? null : { getData: () => text },
            preventDefault() { this.defaultPrevented = true; },
        };
    }

    // What the browser itself does for a key or an edit that the glue leaves to it: the
    // caret keys move the caret and the selection's moving end, the deletions remove what
    // they would have from the field's text (the input event that follows then tells the core).
    function moveCaret(at, e, length) {
        if (e.ctrlKey || e.altKey || e.metaKey)
            return;
        const to = { ArrowLeft: at.focus - 1, ArrowRight: at.focus + 1, Home: 0, End: length }[e.key];
        if (to === undefined)
            return;
        const [from, end] = [Math.min(at.anchor, at.focus), Math.max(at.anchor, at.focus)];
        if (e.shiftKey)
            at.focus = Math.max(0, Math.min(length, to));
        else if (from !== end && (e.key === 'ArrowLeft' || e.key === 'ArrowRight'))
            at.anchor = at.focus = e.key === 'ArrowLeft' ? from : end;
        else
            at.anchor = at.focus = Math.max(0, Math.min(length, to));
    }

    function browserEdit(i, at, inputType) {
        const field = fields[i];
        const text = field.value;
        let from = Math.min(at.anchor, at.focus);
        let to = Math.max(at.anchor, at.focus);
        if (from === to) {
            const before = text.slice(0, from);
            const after = text.slice(to);
            if (inputType === 'deleteContentForward')
                to += after.length ? String.fromCodePoint(after.codePointAt(0)).length : 0;
            else if (inputType === 'deleteContentBackward')
                from -= [...before].pop()?.length ?? 0;
            else if (inputType === 'deleteWordBackward')
                from = before.replace(/\S*\s*$/, '').length;
            else if (inputType === 'deleteWordForward')
                to += after.match(/^\s*\S*/)[0].length;
            else if (/^delete(Soft|Hard)LineBackward$/.test(inputType))
                from = 0;
            else if (/^delete(Soft|Hard)LineForward$/.test(inputType))
                to = text.length;
        }
        if (from === to)
            return;
        field.value = text.slice(0, from) + text.slice(to);
        field.setSelectionRange(from, from);
        onInput(i, replayed({ type: 'input', inputType }));
    }

    // The core has arrived: what hold.js held goes through it in order, through the same
    // handlers, as if it happened now, with what the core answers shown and its tones
    // sounded. Each piece goes in at the caret and selection its field had then, unless the
    // pupil left them alone since the field's previous piece: then at the place where that
    // one left the caret, as the field would have shown it. A keydown the glue takes
    // (preventDefault) keeps back its beforeinput, as in the browser; a key that came with
    // none gets the one it would have had: a Backspace or Delete with nothing to delete in
    // the empty field, a character typed into a field that was read-only then and is not now
    // (a variant chosen meanwhile).
    function replay(events) {
        const at = new Map();            // field -> { anchor, focus, caret, selected } of its last piece
        const keys = new Map();          // held keydown -> whether the glue took it (preventDefault)
        const touched = new Set();
        events.forEach((e, n) => {
            if (e.type === 'change') {
                selectVariant($(e.target));
                return;
            }
            const i = fields.findIndex((f) => f.id === e.target);
            const field = fields[i];
            const length = field.value.length;
            touched.add(i);
            if (e.type === 'focus') {
                // The field was empty then: a Tab selects the text it shows now, and a click
                // in it, at its empty end, puts the caret at the end of that text.
                at.set(i, { anchor: e.tab ? 0 : length, focus: length, caret: 0, selected: 0 });
                return;
            }
            let place = at.get(i);
            if (!place || place.caret !== e.caret || place.selected !== e.selected) {
                const anchor = Math.min(e.caret, length);
                place = { anchor, focus: Math.min(e.caret + e.selected, length) };
            }
            place.caret = e.caret;
            place.selected = e.selected;
            at.set(i, place);
            field.setSelectionRange(Math.min(place.anchor, place.focus), Math.max(place.anchor, place.focus));
            const [before, caret] = [text(i), caretOf(i)];
            const event = replayed(e);
            switch (e.type) {
            case 'keydown': {
                onKeyDown(i, event);
                keys.set(n, event.defaultPrevented);
                if (!event.defaultPrevented)
                    moveCaret(place, e, length);
                const plain = !e.ctrlKey && !e.altKey && !e.metaKey;
                let edit = { Backspace: 'deleteContentBackward', Delete: 'deleteContentForward' }[e.key];
                if (edit && e.ctrlKey)
                    edit = edit.replace('Content', 'Word');
                else if (plain && [...e.key].length === 1)
                    edit = 'insertText';
                if (!event.defaultPrevented && edit && !events.some((later) => later.from === n)) {
                    const announced = replayed({ ...e, type: 'beforeinput', inputType: edit,
                                                 data: edit === 'insertText' ? e.key : null, text: null });
                    onBeforeInput(i, announced);
                    if (!announced.defaultPrevented)
                        browserEdit(i, place, announced.inputType);
                }
                break;
            }
            case 'beforeinput':
                if (keys.get(e.from))
                    break;
                onBeforeInput(i, event);
                if (!event.defaultPrevented && /^delete/.test(e.inputType) && e.inputType !== 'deleteCompositionText')
                    browserEdit(i, place, e.inputType);
                break;
            case 'input':
                field.value = e.value;
                onInput(i, event);
                break;
            case 'compositionstart':
                onCompositionStart(i);
                break;
            case 'compositionend':
                onCompositionEnd(i, event);
                break;
            }
            if (text(i) !== before || caretOf(i) !== caret)
                place.anchor = place.focus = caretOf(i);
        });
        const active = fields.indexOf(document.activeElement);
        render(view.snapshot(), touched.has(active) ? active : undefined);
        if (touched.has(active)) {
            const place = at.get(active);
            fields[active].setSelectionRange(Math.min(place.anchor, place.focus), Math.max(place.anchor, place.focus));
        }
    }

    // Arrow keys on a radio button move the focus through the whole tab order, wrapping
    // around, as on the desktop: the core says where to, and whether the control reached is
    // checked or its text selected. Until the core is there, the browser's own walk through
    // the radio group stands in.
    function onRadioKeyDown(event) {
        const step = { ArrowLeft: -1, ArrowUp: -1, ArrowRight: 1, ArrowDown: 1 }[event.key];
        if (!step || event.altKey || event.ctrlKey || event.metaKey || !core)
            return;
        const move = core.arrowMove(event.currentTarget.id, step);
        if (!move)
            return;
        event.preventDefault();
        const { to, check, selectAll } = JSON.parse(move);
        const next = $(to);
        next.focus();
        if (check && !next.checked) {
            next.checked = true;
            selectVariant(next);
        }
        if (selectAll)
            next.select();
    }

    function stopCommentary() {
        commentary.pause();
        try {
            commentary.currentTime = 0;
        } catch {
            // nothing loaded, nothing to rewind: it starts from the beginning anyway
        }
    }

    // While the recording plays, the words being said show under the panel and a bar under
    // the play button says that it plays.
    let captioning = 0;
    function showCaption() {
        showWords(view ? view.cue(Math.round(commentary.currentTime * 1000)) : '');
        captioning = requestAnimationFrame(showCaption);
    }
    function playing(on) {
        $('Image21').classList.toggle('playing', on);
        cancelAnimationFrame(captioning);
        if (on)
            showCaption();
        else
            showWords('');
    }

    // The words stand on one line in the middle of the band, between the language menu and
    // the Diagram button at its ends (in the one-column layout both stand below them, and
    // the words wrap). Words too long for that room, as a language may have them, are
    // drawn smaller until they fit; every Czech cue has the band's own size.
    function showWords(text) {
        if (captions.textContent === text)
            return;
        captions.textContent = text;
        captions.style.fontSize = '';
        if (!text)
            return;
        const range = document.createRange();
        range.selectNodeContents(captions);
        const words = range.getBoundingClientRect();
        const centre = (words.left + words.right) / 2;
        let half = Infinity;
        for (const end of [languageMenu, diagramButton]) {
            const r = end.getBoundingClientRect();
            if (r.top < words.bottom && r.bottom > words.top)
                half = Math.min(half, r.left >= centre ? r.left - centre : centre - r.right);
        }
        if (words.width / 2 > half) {
            // A little under the room: the width of a text is not quite in proportion to its size.
            const pixels = Number($('band').dataset.textPixels);
            captions.style.fontSize = `calc(${(0.98 * pixels * 2 * half / words.width).toFixed(3)} * var(--u))`;
        }
    }
    page.showWords = showWords;

    // Play starts the recording again from its beginning, also while it plays.
    function playCommentary() {
        stopCommentary();
        const playing = commentary.play();
        if (playing)
            playing.catch(() => {});       // no sound device or no file: silence
    }

    // The close glyph ends the presentation as far as a page can: the sound stops, full
    // screen ends, the panel goes and a black page says that the program has ended.
    function end() {
        if (page.ended)
            return;
        page.ended = true;
        stopCommentary();
        if (document.fullscreenElement && document.exitFullscreen)
            document.exitFullscreen().catch(() => {});
        if (view) {
            view.delete();
            view = null;
        }
        const words = $('band').dataset;
        const note = document.createElement('p');
        note.className = 'ended';
        note.setAttribute('role', 'status');
        note.textContent = words.ended;
        playing(false);
        const backdrop = $('Form2');
        backdrop.replaceChildren(note);
        document.title = words.endedTitle;
    }

    function wire() {
        fields.forEach((field, i) => {
            field.addEventListener('beforeinput', (e) => onBeforeInput(i, e));
            field.addEventListener('input', (e) => onInput(i, e));
            field.addEventListener('keydown', (e) => onKeyDown(i, e));
            field.addEventListener('compositionstart', () => onCompositionStart(i));
            field.addEventListener('compositionend', (e) => onCompositionEnd(i, e));
            // A read-only field fires no beforeinput: a paste or drop there changes nothing.
            field.addEventListener('drop', (e) => {
                if (field.readOnly)
                    e.preventDefault();
            });
        });
        // WebKit keeps a read-only field's caret when a click moves the focus on to a radio
        // button or a picture button; once the variant makes the field editable, keys typed
        // there (Ctrl+A selecting all, a digit) land in the field. The caret goes with the
        // focus.
        document.addEventListener('focusin', (e) => {
            if (!fields.includes(e.target))
                getSelection()?.removeAllRanges();
        });
        for (const radio of radios) {
            radio.addEventListener('change', () => selectVariant(radio));
            radio.addEventListener('keydown', onRadioKeyDown);
        }
        // The caption areas check their variant and leave the keyboard focus where it is.
        for (const area of document.querySelectorAll('.area')) {
            const radio = $(area.dataset.radio);
            area.addEventListener('mousedown', (e) => e.preventDefault());
            area.addEventListener('click', () => {
                if (!radio.checked) {
                    radio.checked = true;
                    selectVariant(radio);
                }
            });
        }

        // The picture buttons light up under the pointer, each with the hover picture it
        // names: those are a pixel row shorter, and the button with them.
        for (const button of document.querySelectorAll('button[data-hover]')) {
            const picture = button.querySelector('img');
            const lit = $(button.dataset.hover);
            const normal = { src: picture.src, height: Number(picture.getAttribute('height')) };
            const show = (src, height) => {
                picture.src = src;
                picture.height = height;
            };
            button.addEventListener('pointerenter', () => show(lit.src, Number(lit.getAttribute('height'))));
            button.addEventListener('pointerleave', () => show(normal.src, normal.height));
        }
        $('Image21').addEventListener('click', playCommentary);
        $('Image22').addEventListener('click', stopCommentary);
        $('Image5').addEventListener('click', end);
        commentary.addEventListener('playing', () => playing(true));
        commentary.addEventListener('pause', () => playing(false));
        commentary.addEventListener('ended', () => playing(false));

        // A click on the black backdrop, or the diagram on it, asks for full screen, where the
        // browser allows it.
        $('Form2').addEventListener('click', (e) => {
            const backdrop = e.target === e.currentTarget || e.target === captions
                || e.target === $('band') || (diagram && diagram.svg.contains(e.target));
            if (!backdrop || page.ended || document.fullscreenElement)
                return;
            if (document.fullscreenEnabled)
                document.documentElement.requestFullscreen().catch(() => {});
        });
        diagramButton.addEventListener('click', () => showDiagram(!diagramOn));
        window.addEventListener('hashchange', () => showDiagram(addressWords().includes('diagram')));
        languageMenu.addEventListener('change', chooseLanguage);
        practiceButton.addEventListener('click', () => practise(practiceButton.getAttribute('aria-pressed') !== 'true', true));
        window.addEventListener('hashchange', () => practise(addressWords().some((w) => practiceWord.test(w))));
        // Chromium draws a menu's text in the typeface it had when first laid out, and not
        // again once the page's own has loaded: the menu is laid out anew then.
        document.fonts.ready.then(() => {
            languageMenu.style.display = 'none';
            void languageMenu.offsetWidth;
            languageMenu.style.display = '';
        });
    }

    // The core: start.js loaded its script before this one and compiles its WebAssembly.
    function startCore() {
        const instantiateWasm = (imports, receive) => {
            self.carnotCompiled
                .then((module) => WebAssembly.instantiate(module, imports))
                .then((instance) => receive(instance));
            return {};
        };
        createCarnotCore({ instantiateWasm }).then((module) => setTimeout(() => coreArrived(module)));
    }

    function coreArrived(module) {
        if (page.ended)
            return;
        core = module;
        fieldIds = [core.Field.T1, core.Field.T2, core.Field.E];
        view = new core.View(language, separator);
        stackedDiagram = matchMedia(core.narrowQuery());
        stackedDiagram.addEventListener('change', () => {
            if (shown.drawing) {
                view.showDiagram(stackedDiagram.matches);
                render(view.snapshot());
            }
        });
        if (diagramOn)
            view.showDiagram(stackedDiagram.matches);
        opening = shown = JSON.parse(view.snapshot());
        // From here on the glue hears every event itself. What was typed into the practice
        // panel stays held for its own glue (practice.js), which hands it to the core.
        held.on = false;
        const all = held.events.splice(0);
        const practising = (e) => Boolean($(e.target)?.closest('#practice'));
        held.events.push(...all.filter(practising));
        const events = all.filter((e) => !practising(e));
        // A variant the browser restored (back and forward) with no change heard.
        const checked = radios.find((r) => r.checked);
        if (!events.some((e) => e.type === 'change') && checked !== radios[0])
            shown = JSON.parse(view.selectVariant(core.Variant[checked.value]));
        replay(events);
        page.ready = true;
        page.readyAt = performance.now();
        coreReady(core);
        document.documentElement.dataset.ready = 'true';
        if (document.readyState === 'complete')
            keepOffline();
        else
            addEventListener('load', keepOffline);
    }

    // The page's handlers from here on (start.js loads this script once the panel is
    // painted); hold.js keeps holding what the fields hear until the core is there (see
    // replay). The keyboard's focus starts on the first variant's radio button through the
    // page's autofocus, and the start never moves it: a pupil may be typing already.
    wire();
    if (addressWords().includes('diagram'))
        showDiagram(true);
    if (addressWords().some((w) => practiceWord.test(w)))
        practise(true);
    document.documentElement.dataset.wired = 'true';
    // The core's start, and its arrival (see startCore), each in a task of its own: the
    // page's thread is never held for long at a time while the pupil may already be typing.
    setTimeout(startCore);

    // Served over HTTP(S), the page keeps its folder in a cache for offline use; opened as
    // a file it needs none. The service worker starts once the page has loaded and its core
    // is ready, so that it takes no bandwidth from them; the recording follows a few
    // seconds later (see sw.js).
    function keepOffline() {
        if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol))
            return;
        navigator.serviceWorker.register('sw.js').catch(() => {});
        // The rest is this page's own: its recording, the diagram's style and the practice's
        // files (its module, with this page's words, in the form the core came in: a browser
        // that took the core's script takes the practice's too); and the script its core came
        // in, where it came so (start.js), at once, since it is here already.
        const { module, moduleScript } = practiceButton.dataset;
        const rest = [commentary.getAttribute('src'), diagramButton.dataset.style, practiceButton.dataset.style,
                      practiceButton.dataset.script, 'carnot_practice.js',
                      self.carnotCoreFile.endsWith('.wasm') ? module : moduleScript];
        navigator.serviceWorker.ready.then((registration) => {
            registration.active?.postMessage({ cache: [self.carnotCoreFile] });
            setTimeout(() => registration.active?.postMessage({ cache: rest }), 3000);
        });
    }
})();
