// The page's only script in its HTML, and a small one. It runs once the page is parsed and
// before the panel's first frame (the HTML makes it block rendering, not parsing, so the
// pictures are asked for as early as without it; a browser that does not know that runs
// it as soon as the page is parsed): it holds what the pupil types, pastes or edits until
// the core is ready, and starts the rest once the panel is on the screen. The panel paints from the page's HTML, style and typefaces alone, its title picture (the
// largest thing on it) included; the glue (carnot.js), the core's script and its
// WebAssembly are asked for only once that frame is out, so that on a slow line or a slow
// phone they take neither bandwidth nor the page's thread from the first sight of the panel.
'use strict';

(() => {
    // The fields take focus and typing from the first frame on, but until the core has
    // answered nothing may stand in them that it has not accepted. So every piece of typing,
    // paste and edit in a field, and every change of variant, is held here in order, with
    // the field and its caret and selection at that moment, and the browser's own edit is
    // prevented; the glue hands them to the core when it is ready (carnot.js, replay). Tab
    // is not held: the browser moves the focus as always, and what is typed afterwards
    // belongs to the field it was typed into.
    const held = { on: true, events: [] };
    self.carnotHeld = held;
    let key = -1;                  // the held keydown whose beforeinput may follow
    let tab = false;               // a Tab is moving the focus
    let composition = null;        // the start of a composition: its caret stands for all of it
    function hold(event) {
        const target = event.target;
        if (!held.on)
            return;
        if (event.type === 'keydown' && event.key === 'Tab') {
            tab = true;
            setTimeout(() => { tab = false; });
            return;
        }
        if (!target.id)
            return;
        if (event.type === 'change') {
            if (target.name === 'variant') {
                event.stopImmediatePropagation();
                held.events.push({ type: 'change', target: target.id });
            }
            return;
        }
        if (target.localName !== 'input' || target.type !== 'text')
            return;
        // The glue, if it is there, hears it later; a focus is the browser's, and only noted
        // (a Tab selects the field's text, a click places the caret).
        if (event.type === 'focus')
            return held.events.push({ type: 'focus', target: target.id, tab });
        event.stopImmediatePropagation();
        // While a preedit shows, the caret is in it; the composition goes where it began.
        const caret = composition ? composition.caret : target.selectionStart ?? 0;
        const record = {
            type: event.type, target: target.id, caret,
            selected: composition ? composition.selected : (target.selectionEnd ?? caret) - caret,
            key: event.key, code: event.code, keyCode: event.keyCode, repeat: event.repeat,
            ctrlKey: event.ctrlKey, altKey: event.altKey, metaKey: event.metaKey, shiftKey: event.shiftKey,
            inputType: event.inputType, data: event.data, value: target.value,
            text: event.dataTransfer ? event.dataTransfer.getData('text/plain') : null,
        };
        switch (event.type) {
        case 'keydown':
            // A keydown's own beforeinput comes in the same task.
            key = held.events.length;
            setTimeout(() => { key = -1; });
            // Ctrl with a letter is the core's control character: the browser must not
            // select, copy, cut or paste with it meanwhile.
            if (event.ctrlKey && !event.altKey && !event.metaKey && (/^[a-z]$/i.test(event.key) || /^Key/.test(event.code)))
                event.preventDefault();
            break;
        case 'beforeinput':
            record.from = key;
            event.preventDefault();               // not for a composition's preedit, which shows
            break;
        case 'input':
            if (event.isComposing)
                return;
            target.value = '';                    // a write from outside the keyboard
            break;
        case 'compositionstart':
            composition = record;
            break;
        case 'compositionend':
            composition = null;
            target.value = '';                    // the committed text waits with the rest
            break;
        }
        held.events.push(record);
    }
    for (const type of ['keydown', 'beforeinput', 'input', 'compositionstart', 'compositionend', 'change', 'focus'])
        addEventListener(type, hold, true);

    function load(src) {
        return new Promise((resolve, reject) => {
            const script = document.createElement('script');
            script.src = src;
            script.async = false;          // run in the order asked for
            script.onload = resolve;
            script.onerror = reject;
            document.head.append(script);
        });
    }

    // The core's WebAssembly. Served over HTTP(S), the browser compiles it while it streams
    // in, off the page's thread. Opened as a file, the page may run scripts beside it but not
    // fetch files, so the module comes inside carnot_wasm.js, which compiles it. The glue
    // takes the compiled module from self.carnotCompiled.
    function compile() {
        const fromScript = () => load('carnot_wasm.js').then(() => self.carnotWasm);
        return /^https?:$/.test(location.protocol) && WebAssembly.compileStreaming
            ? WebAssembly.compileStreaming(fetch('carnot_core.wasm')).catch(fromScript)
            : fromScript();
    }

    function start() {
        self.carnotCompiled = compile();
        load('carnot_core.js');
        load('carnot.js');
    }

    // The title picture reports when it reaches the screen (its elementtiming); the frame
    // that shows it may reach the screen well after the picture has loaded, the more so on a
    // busy machine. Browsers that do not report it get the task queued after the next
    // frame's animation callback, which runs just after that frame is painted. A page that is
    // or goes to a background tab paints nothing, and one without its title picture waits
    // for none: both start at once.
    let started = false;
    const once = () => {
        if (!started) {
            started = true;
            start();
        }
    };
    const title = document.getElementById('Image1');
    const shown = (list, observer) => {
        if (list.getEntries().some((entry) => entry.identifier === 'title')) {
            observer.disconnect();
            once();
        }
    };
    if (document.visibilityState === 'hidden' || (title.complete && !title.naturalWidth))
        once();
    else if (self.PerformanceObserver && PerformanceObserver.supportedEntryTypes?.includes('element'))
        new PerformanceObserver(shown).observe({ type: 'element', buffered: true });
    else if (title.complete)
        requestAnimationFrame(() => setTimeout(once));
    else
        title.addEventListener('load', () => requestAnimationFrame(() => setTimeout(once)), { once: true });
    title.addEventListener('error', once, { once: true });
    document.addEventListener('visibilitychange', once, { once: true });
    // A title out of sight (a reload that keeps a zoomed page scrolled down) is never
    // painted, so then the page starts once it has loaded; and whatever else might keep the
    // report away, a few seconds after that.
    addEventListener('load', () => {
        const box = title.getBoundingClientRect();
        if (box.bottom <= 0 || box.right <= 0 || box.top >= innerHeight || box.left >= innerWidth)
            once();
        setTimeout(once, 5000);
    }, { once: true });
})();
