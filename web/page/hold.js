// Written into the head of the page when it is built (web/build.sh), so that it runs before
// the first frame without a request of its own: the fields take focus and typing from that
// frame on, but until the core has answered nothing may stand in them that it has not
// accepted. So every piece of typing, paste and edit in a field, and every change of
// variant, is held here in order, with the field and its caret and selection at that
// moment, and the browser's own edit is prevented; the glue hands them to the core when it
// is ready (carnot.js, replay). Tab is not held: the browser moves the focus as always, and
// what is typed afterwards belongs to the field it was typed into. The build drops the
// comments and the indentation, so they cost the page nothing.
'use strict';
// The folder's own address (the alternate for no language in particular) shows the Czech
// page, and it is the one that picks the pupil's language: a language named in its address
// (a choice in the language menu puts the code there) opens, and where it names none, the
// first of the browser's languages that the page has in its alternates, before any frame
// shows (the Czech panel stays hidden meanwhile), as form::preferredLanguage picks: the
// language part of each tag decides. Every language's own address, Czech's index.html too,
// opens its own language whatever the browser prefers.
(() => {
    const links = [...document.querySelectorAll('link[rel="alternate"][hreflang]')];
    // Their addresses in full, as search engines want them; the folder may be anywhere.
    for (const link of links)
        link.setAttribute('href', link.href);
    const picker = links.find((link) => link.hreflang === 'x-default');
    if (!picker || location.href.replace(/[?#].*$/, '') !== picker.href)
        return;
    const go = (link) => {
        if (link.hreflang !== document.documentElement.lang) {
            document.documentElement.style.visibility = 'hidden';
            location.replace(link.getAttribute('href') + location.hash);
        }
    };
    const words = location.hash.slice(1).split('&');
    const chosen = links.find((link) => link !== picker && words.includes(link.hreflang));
    if (chosen)
        return go(chosen);
    for (const tag of navigator.languages || [navigator.language]) {
        const code = String(tag).split(/[-_.@]/)[0].toLowerCase();
        const link = links.find((l) => l !== picker && l.hreflang === code);
        if (link)
            return go(link);
    }
})();
(() => {
    const held = self.carnotHeld = { on: true, events: [] };
    let key = -1;                  // the held keydown whose beforeinput may follow
    let tab = false;               // a Tab is moving the focus
    let composition = null;        // the start of a composition: its caret stands for all of it
    // The practice panel's fields stay held until its own glue is there (practice.js).
    held.practice = true;
    function hold(event) {
        const target = event.target;
        if (!held.on && !(held.practice && target.closest?.('#practice')))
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
})();
// An address that asks for practice ("#procvicovani", "#sk&procvicovani=4821") shows the
// practice panel in the calculator's place from the first frame: its style, which the page
// otherwise loads only when asked for, holds that frame back until it is there.
(() => {
    if (!location.hash.slice(1).split('&').some((word) => /^procvicovani(=|$)/.test(word)))
        return;
    const root = document.documentElement;
    root.dataset.practice = '';
    const link = document.createElement('link');
    link.rel = 'stylesheet';
    link.href = root.dataset.language === 'cs' ? 'practice.css' : `practice.${root.dataset.language}.css`;
    link.setAttribute('blocking', 'render');
    document.head.append(link);
})();
