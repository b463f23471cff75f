// The page's only script file in its HTML, and a small one: it starts the rest once the panel
// is on the screen. The panel paints from the page's HTML, style and typefaces alone, its
// title picture (the largest thing on it) included; the glue (carnot.js), the core's script
// and its WebAssembly are asked for only once that frame is out, so that on a slow line or a
// slow phone they take neither bandwidth nor the page's thread from the first sight of the
// panel. What the pupil types meanwhile is held by the script written into the page's head
// (hold.js), which the glue hands to the core once it is there.
'use strict';

(() => {
    // The core's WebAssembly carries the words of the page's language alone, so each page
    // names its own (Czech's carnot_core.wasm, Slovak's carnot_core.sk.wasm ...), and the
    // same as a script.
    const { core, coreScript } = document.currentScript.dataset;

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
    // fetch files, so the module comes inside its script (carnot_wasm.js for Czech), which
    // compiles it. The glue takes the compiled module from self.carnotCompiled, and the
    // service worker keeps the file it came from (self.carnotCoreFile) for offline use.
    function compile() {
        const fromScript = () => {
            self.carnotCoreFile = coreScript;
            return load(coreScript).then(() => self.carnotWasm);
        };
        if (!/^https?:$/.test(location.protocol) || !WebAssembly.compileStreaming)
            return fromScript();
        self.carnotCoreFile = core;
        return WebAssembly.compileStreaming(fetch(core)).catch(fromScript);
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
    else if ('practice' in document.documentElement.dataset)
        requestAnimationFrame(() => setTimeout(once));   // the practice panel hides the title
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
