// The browser engines that the behaviour table runs in, each from Debian's own packages and
// each driven through its own automation protocol, behind one small interface:
//   chromium  Debian's Chromium through playwright-core (browser.js)
//   firefox   Firefox ESR through puppeteer-core over WebDriver BiDi, headless
//   webkit    WebKitGTK's MiniBrowser through WebKitWebDriver and selenium-webdriver, on the
//             X display that the caller gives it (it has no headless mode)
// Nothing here downloads a browser or a driver: each is started by its path, and
// selenium-webdriver is given the driver's address, so that its driver manager never runs.
//
// start(name) resolves to an engine: { name, open(url, init), close() }. open() loads the
// page in a fresh profile or context with init() run in it first, and resolves to a tab:
//   evaluate(fn, arg)  runs fn(arg) in the page, with the user activation that a click
//                      gives, and resolves to its result
//   press(key)         one real key press: key = { modifiers: ['Shift', 'Control'], key },
//                      key being a KeyboardEvent key name ('ArrowLeft') or a character
//   type(text)         a real key press for each character
//   click(selector)    a real mouse click in the middle of the element
//   close()
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { launch } = require('./browser.js');

const viewport = { width: 1000, height: 600 };

async function chromium() {
    const browser = await launch();
    return {
        name: 'chromium',
        async open(url, init) {
            const context = await browser.newContext({ locale: 'en-US', viewport });
            await context.grantPermissions(['clipboard-read', 'clipboard-write']);
            await context.addInitScript(init);
            const page = await context.newPage();
            await page.goto(url);
            return {
                evaluate: (fn, arg) => page.evaluate(fn, arg),
                press: (key) => page.keyboard.press([...key.modifiers, key.key].join('+')),
                type: (text) => page.keyboard.type(text),
                click: (selector) => page.click(selector),
                close: () => context.close(),
            };
        },
        close: () => browser.close(),
    };
}

async function firefox() {
    const puppeteer = require('puppeteer-core');
    const browser = await puppeteer.launch({
        browser: 'firefox',
        executablePath: process.env.CARNOT_FIREFOX || '/usr/bin/firefox-esr',
        headless: true,
        extraPrefsFirefox: {
            // The clipboard for the page's scripts without the paste prompt, as the browser's
            // own tests have it: the table puts texts there and pastes them.
            'dom.events.asyncClipboard.readText': true,
            'dom.events.testing.asyncClipboard': true,
            'intl.accept_languages': 'en-US',
            // A tone may start without a click first.
            'media.autoplay.block-webaudio': false,
        },
    });
    return {
        name: 'firefox',
        async open(url, init) {
            const context = await browser.createBrowserContext();
            const page = await context.newPage();
            await page.setViewport(viewport);
            await page.evaluateOnNewDocument(init);
            await page.goto(url);
            return {
                evaluate: (fn, arg) => page.evaluate(fn, arg),
                async press(key) {
                    for (const modifier of key.modifiers)
                        await page.keyboard.down(modifier);
                    await page.keyboard.press(key.key);
                    for (const modifier of [...key.modifiers].reverse())
                        await page.keyboard.up(modifier);
                },
                type: (text) => page.keyboard.type(text),
                click: (selector) => page.click(selector),
                close: () => context.close(),
            };
        },
        close: () => browser.close(),
    };
}

async function webkit() {
    const { Builder, By, Key } = require('selenium-webdriver');
    const { DriverService } = require('selenium-webdriver/remote');
    const { findFreePort } = require('selenium-webdriver/net/portprober');
    // WebKitGTK's own small browser, in the library's folder of the machine's architecture.
    const browserPath = process.env.CARNOT_MINIBROWSER || fs.readdirSync('/usr/lib')
        .map((folder) => path.join('/usr/lib', folder, 'webkit2gtk-4.1/MiniBrowser'))
        .find((file) => fs.existsSync(file));
    if (!browserPath)
        throw new Error('no WebKitGTK MiniBrowser in /usr/lib/*/webkit2gtk-4.1');
    // The driver takes the port that it is given: another program may take a free one
    // first, and then the next one is tried.
    let service;
    let address;
    for (let attempt = 1; !address; attempt++) {
        const port = await findFreePort('127.0.0.1');
        service = new DriverService(process.env.CARNOT_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver', {
            port, args: [`--port=${port}`], hostname: '127.0.0.1', stdio: 'ignore',
        });
        try {
            address = await service.start(30000);
        } catch (error) {
            await service.kill();
            if (attempt === 3)
                throw error;
        }
    }
    const keys = {
        Shift: Key.SHIFT, Control: Key.CONTROL, Backspace: Key.BACK_SPACE, Delete: Key.DELETE,
        Enter: Key.ENTER, Escape: Key.ESCAPE, Tab: Key.TAB, Home: Key.HOME, End: Key.END,
        Insert: Key.INSERT, ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT,
        ArrowUp: Key.ARROW_UP, ArrowDown: Key.ARROW_DOWN,
    };
    const keyOf = (name) => keys[name] ?? name;
    return {
        name: 'webkit',
        async open(url, init) {
            // A session each: a browser process of its own, with a private profile that ends
            // with it.
            const driver = await new Builder()
                .disableEnvironmentOverrides()
                .usingServer(address)
                .withCapabilities({
                    browserName: 'MiniBrowser',
                    'webkitgtk:browserOptions': {
                        binary: browserPath,
                        args: ['--automation', '--javascript-can-access-clipboard=true',
                               '--enable-write-console-messages-to-stdout=false',
                               '--autoplay-policy=allow'],
                    },
                })
                .build();
            try {
                await driver.manage().window().setRect(viewport);
                // Classic WebDriver runs no script before the page's own: init() runs once the
                // page has loaded, before any step (the page starts no tone by itself).
                await driver.get(url);
                await driver.executeScript(`(${init})()`);
            } catch (error) {
                await driver.quit();
                throw error;
            }
            return {
                evaluate: (fn, arg) => driver.executeScript(`return (${fn})(arguments[0])`, arg),
                async press(key) {
                    let actions = driver.actions();
                    for (const modifier of key.modifiers)
                        actions = actions.keyDown(keyOf(modifier));
                    actions = actions.keyDown(keyOf(key.key)).keyUp(keyOf(key.key));
                    for (const modifier of [...key.modifiers].reverse())
                        actions = actions.keyUp(keyOf(modifier));
                    await actions.perform();
                },
                async type(text) {
                    let actions = driver.actions();
                    for (const character of text)
                        actions = actions.keyDown(character).keyUp(character);
                    await actions.perform();
                },
                async click(selector) {
                    await driver.actions().move({ origin: await driver.findElement(By.css(selector)) })
                        .press().release().perform();
                },
                close: () => driver.quit(),
            };
        },
        close: () => service.kill(),
    };
}

const engines = { chromium, firefox, webkit };

async function start(name) {
    if (!engines[name])
        throw new Error(`no browser engine ${name}; there are ${Object.keys(engines).join(', ')}`);
    return engines[name]();
}

module.exports = { start, names: Object.keys(engines) };
