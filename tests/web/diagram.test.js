// The diagram of the engine on the page: the "Diagram" button in the band under the panel, or
// an address ending in #diagram, shows the core's drawing below the panel as one SVG image.
// The screenshots of the first test are written for a person to look at (CARNOT_SHOTS names
// their folder, else a folder in the system's temporary folder).
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { launch, pageFolder, serve } = require('./browser.js');

const folder = pageFolder();
const shots = path.resolve(process.env.CARNOT_SHOTS || path.join(os.tmpdir(), 'carnot-web-shots'));
let browser;
let server;

before(async () => {
    server = await serve(folder);
    browser = await launch();
    fs.mkdirSync(shots, { recursive: true });
});

after(async () => {
    await browser?.close();
    await server?.close();
});

// A fresh page, ready to type into; page.errors gathers script errors and console errors (a
// broken policy reports there).
async function open(options = {}, url = server.base) {
    const context = await browser.newContext({ locale: 'cs-CZ', viewport: { width: 1000, height: 600 }, ...options });
    const page = await context.newPage();
    page.errors = [];
    page.on('pageerror', (error) => page.errors.push(error.message));
    page.on('console', (message) => {
        if (message.type() === 'error')
            page.errors.push(message.text());
    });
    await page.goto(url);
    await page.waitForFunction(() => window.carnot && window.carnot.ready);
    if (url.endsWith('#diagram'))
        await shown(page);
    return page;
}

const shown = (page) => page.waitForFunction(() => document.documentElement.dataset.diagram === 'on');
const pressed = (page) => page.$eval('#diagram-button', (b) => b.getAttribute('aria-pressed'));
const texts = (page) => page.$$eval('#txtT1, #txtT2, #txtE', (f) => f.map((x) => x.value));

async function typeInto(page, id, keys, touch = false) {
    await (touch ? page.tap(id) : page.click(id));
    await page.keyboard.type(keys);
}

// What assistive technology finds for an element: its role, name and description.
async function accessible(page, selector) {
    const cdp = await page.context().newCDPSession(page);
    const { root } = await cdp.send('DOM.getDocument');
    const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector });
    const { nodes } = await cdp.send('Accessibility.getPartialAXTree', { nodeId, fetchRelatives: false });
    await cdp.detach();
    const node = nodes[0];
    return { role: node.role?.value, name: node.name?.value, description: node.description?.value,
             ignored: node.ignored };
}

// The colours of a screenshot at points given in CSS pixels.
async function coloursAt(png, points, scale) {
    const blank = await browser.newPage();
    try {
        return await blank.evaluate(async ([data, points, scale]) => {
            const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${data}`)).blob());
            const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
            const context = canvas.getContext('2d');
            context.drawImage(bitmap, 0, 0);
            return points.map(([x, y]) => [...context.getImageData(Math.round(x * scale), Math.round(y * scale), 1, 1).data]
                .slice(0, 3));
        }, [png.toString('base64'), points, scale]);
    } finally {
        await blank.close();
    }
}

// Whether every text of the diagram is drawn in the page's own typeface (the cut-down copy in
// diagram.css): no character fell back to a typeface of the system.
async function textsInOwnTypeface(page) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('DOM.enable');
    await cdp.send('CSS.enable');
    const { root } = await cdp.send('DOM.getDocument', { depth: -1, pierce: false });
    const { nodeIds } = await cdp.send('DOM.querySelectorAll', { nodeId: root.nodeId, selector: '#diagram text' });
    const fonts = [];
    for (const nodeId of nodeIds)
        fonts.push(...(await cdp.send('CSS.getPlatformFontsForNode', { nodeId })).fonts);
    await cdp.detach();
    return { count: nodeIds.length, fonts: fonts.length, foreign: fonts.filter((f) => !f.isCustomFont).map((f) => f.familyName) };
}

test('the diagram below the panel: wide, on a projector, in a low window, on a phone and in forced colours', async (t) => {
    const cases = [
        // name, context options, layout, forced colours
        ['wide 1280 x 800', { viewport: { width: 1280, height: 800 } }, 'wide', false],
        ['projector 1920 x 1080', { viewport: { width: 1920, height: 1080 } }, 'wide', false],
        ['low window 900 x 420', { viewport: { width: 900, height: 420 } }, 'low', false],
        ['phone 360 x 740', { viewport: { width: 360, height: 740 }, deviceScaleFactor: 3, isMobile: true,
                              hasTouch: true }, 'column', false],
        ['forced colours 1000 x 600', {}, 'wide', true],
    ];
    for (const [name, options, layout, forced] of cases) {
        const page = await open(options);
        const touch = !!options.hasTouch;
        if (forced)
            await page.emulateMedia({ forcedColors: 'active' });
        await typeInto(page, '#txtT1', '600', touch);
        await typeInto(page, '#txtT2', '300', touch);
        await (touch ? page.tap('#diagram-button') : page.click('#diagram-button'));
        await shown(page);
        assert.equal(await pressed(page), 'true', name);
        await page.$eval('#diagram', (svg) => svg.scrollIntoView({ block: 'end' }));

        const { width, height } = page.viewportSize();
        const m = await page.evaluate(() => {
            const box = (e) => e.getBoundingClientRect().toJSON();
            const svg = document.getElementById('diagram');
            return {
                panel: box(document.getElementById('Form1')), band: box(document.getElementById('band')),
                svg: box(svg), texts: [...svg.querySelectorAll('text')].map(box),
                view: [svg.viewBox.baseVal.width, svg.viewBox.baseVal.height],
                sizes: [...svg.querySelectorAll('text')].map((t) => Number(t.getAttribute('font-size'))),
                clientWidth: document.documentElement.clientWidth, scrollWidth: document.documentElement.scrollWidth,
            };
        });
        const unit = m.panel.width / 688;
        assert.ok(Math.abs(m.svg.top - m.band.bottom) < 1, `${name}: the diagram is not right below the band`);
        assert.ok(Math.abs(m.svg.height / m.svg.width - m.view[1] / m.view[0]) < 0.01, `${name}: the diagram is distorted`);
        // On the phone in portrait the core stacks the two pictures, so that no word is
        // below 12 CSS px; beside the panel they stand side by side.
        assert.deepEqual(m.view, layout === 'column' ? [344, 540] : [688, 264], name);
        const smallest = Math.min(...m.sizes) * m.svg.width / m.view[0];
        if (layout === 'column')
            assert.ok(smallest >= 12, `${name}: a word of ${smallest} px`);
        assert.ok(m.svg.top >= -0.5 && m.svg.bottom <= height + 0.5, `${name}: the diagram cannot be seen whole`);
        if (layout === 'column') {
            assert.ok(Math.abs(m.svg.width - m.clientWidth) < 1, `${name}: the diagram is ${m.svg.width} px wide`);
        } else {
            // As wide as the panel, in the panel's unit; that leaves room for all three in the
            // window, unless the panel would become too small for that.
            assert.ok(Math.abs(m.svg.left - m.panel.left) < 1 && Math.abs(m.svg.width - m.panel.width) < 1, name);
            const fitting = Math.min(width / 688, height / 680);
            assert.ok(Math.abs(unit - (layout === 'low' ? 0.85 : fitting)) < 0.01, `${name}: unit ${unit}`);
        }
        assert.ok(m.scrollWidth <= width, `${name}: scrolls sideways`);
        for (const t of m.texts) {
            assert.ok(t.left >= m.svg.left - 1 && t.right <= m.svg.right + 1 && t.top >= m.svg.top - 1
                      && t.bottom <= m.svg.bottom + 1, `${name}: a text sticks out of the diagram`);
        }
        const typeface = await textsInOwnTypeface(page);
        assert.ok(typeface.count >= 10 && typeface.fonts >= typeface.count, name);
        assert.deepEqual(typeface.foreign, [], `${name}: characters missing from the diagram's typeface`);

        const png = await page.screenshot({ path: path.join(shots, `diagram-${name.split(' ')[0]}-${layout}.png`) });
        // The bands as the core paints them, or in forced colours the system's, each told apart.
        // Their colour is read beside their middle, where W and Q₂ have their letters.
        const bands = await page.$$eval('#diagram polygon', (all) => all
            .filter((p) => p.points.numberOfItems === 4 && ['heat', 'work', 'waste'].includes(p.getAttribute('class')))
            .map((p) => {
                const r = p.getBoundingClientRect();
                const style = getComputedStyle(p);
                return { paint: p.getAttribute('class'), fill: style.fill, stroke: style.stroke,
                         x: r.x + r.width / 5, y: r.y + r.height / 2, small: r.width < 6 || r.height < 6 };
            }));
        assert.deepEqual([...new Set(bands.map((b) => b.paint))].sort(), ['heat', 'waste', 'work'], name);
        if (forced) {
            const look = Object.fromEntries(bands.map((b) => [b.paint, b.paint === 'waste' ? b.stroke : b.fill]));
            const background = await page.$eval('#diagram', (svg) => getComputedStyle(svg).backgroundColor);
            assert.equal(new Set([look.heat, look.work, look.waste, background]).size, 4, `${name}: ${JSON.stringify(look)}`);
        } else {
            const large = bands.filter((b) => !b.small);
            const colours = await coloursAt(png, large.map((b) => [b.x, b.y]), options.deviceScaleFactor || 1);
            large.forEach((b, i) => assert.equal(`rgb(${colours[i].join(', ')})`, b.fill, `${name}: ${b.paint}`));
        }
        assert.deepEqual(page.errors, [], name);
        await page.context().close();
    }
    t.diagnostic(`the diagram's screenshots are in ${shots}`);
});

test('a phone turned from portrait to landscape and back gets the diagram\'s other arrangement', async () => {
    const page = await open({ viewport: { width: 360, height: 740 } }, `${server.base}#diagram`);
    await typeInto(page, '#txtT1', '600');
    await typeInto(page, '#txtT2', '300');
    const arranged = (width) => page.waitForFunction((w) => document.getElementById('diagram')?.viewBox.baseVal.width === w
        && document.getElementById('diagram').querySelectorAll('polygon').length > 5, width);
    await arranged(344);
    await page.setViewportSize({ width: 740, height: 360 });
    await arranged(688);
    await page.setViewportSize({ width: 360, height: 740 });
    await arranged(344);
    assert.match((await accessible(page, '#diagram')).description, /se 50,00 % mění/);
    assert.deepEqual(page.errors, []);
    await page.context().close();
});

test('the Diagram button stands clear of the commentary\'s words', async () => {
    for (const viewport of [{ width: 1000, height: 600 }, { width: 360, height: 740 }]) {
        const page = await open({ viewport });
        const overlaps = await page.evaluate(() => {
            const captions = document.getElementById('captions');
            const out = [];
            for (const cue of document.querySelectorAll('#transcript span')) {
                window.carnot.showWords(cue.textContent);
                const button = document.getElementById('diagram-button').getBoundingClientRect();
                const range = document.createRange();
                range.selectNodeContents(captions);
                for (const r of range.getClientRects()) {
                    if (r.right > button.left && r.left < button.right && r.bottom > button.top && r.top < button.bottom)
                        out.push(cue.textContent);
                }
            }
            window.carnot.showWords('');
            return out;
        });
        assert.deepEqual(overlaps, [], `${viewport.width} x ${viewport.height}`);
        await page.context().close();
    }
});

test('the image named Diagram is described by the split, which follows the result at every keystroke', async () => {
    const page = await open({}, `${server.base}#diagram`);
    // What the diagram says, read at once after a keystroke, agrees with what the fields show.
    const agrees = async (step) => {
        const [t1, t2, e] = await texts(page);
        const image = await accessible(page, '#diagram');
        const { hidden, formula } = await page.evaluate(() => ({
            hidden: document.getElementById('diagram-description').textContent,
            formula: [...document.querySelectorAll('#diagram text')].map((t) => t.textContent)
                .find((t) => /^(η|T₁|T₂) = /.test(t)),
        }));
        assert.equal(image.role, 'image', step);
        assert.equal(image.name, 'Diagram', step);
        assert.equal(image.description, hidden, step);
        const variant = await page.$eval('input[name=variant]:checked', (r) => r.value);
        const result = { cvT1T2: e, cvT1E: t2, cvT2E: t1 }[variant];
        if (result === '')
            assert.match(image.description, /^Zadejte /, step);
        else if (/^\d[\d.,]*$/.test(result)) {
            // The number asked for first, as its field shows it, then the split.
            const quantity = { cvT1T2: `η = ${e} %`, cvT1E: `T₂ = ${t2} K`, cvT2E: `T₁ = ${t1} K` }[variant];
            assert.ok(image.description.startsWith(`${quantity}. `), `${step}: ${image.description}`);
            assert.ok(image.description.includes(`se ${e} % mění v práci W`), `${step}: ${image.description}`);
            assert.ok(formula.endsWith(`= ${result} ${variant === 'cvT1T2' ? '%' : 'K'}`), `${step}: ${formula}`);
        } else {
            assert.ok(image.description.startsWith(`${result}:`), `${step}: ${image.description}`);
            assert.ok(formula.endsWith(`= ${result}`), `${step}: ${formula}`);
        }
        return image.description;
    };
    const seen = new Set([await agrees('at the start')]);
    const steps = [
        ['#txtT1', ['6', '0', '0']],
        ['#txtT2', ['3', '0', '0', '0', 'Backspace', 'Backspace', '5']],
        ['#chkT1E', []],
        ['#txtE', ['2', '5', 'Backspace', '0', '0']],
        ['#chkT2E', []],
        ['#txtT2', ['Backspace', 'Backspace', 'Backspace']],
    ];
    for (const [id, keys] of steps) {
        await page.click(id);
        seen.add(await agrees(`after a click on ${id}`));
        for (const key of keys) {
            await page.keyboard.press(key);
            seen.add(await agrees(`${key} in ${id}`));
        }
    }
    assert.ok(seen.size >= 10, `the description changed only ${seen.size} times`);
    // A screen reader still hears the result itself once typing pauses, as without the diagram.
    await page.click('#chkT1T2');
    await page.fill('#txtT1', '600');
    await page.fill('#txtT2', '300');
    await page.waitForFunction(() => document.getElementById('announcement').textContent === 'Účinnost 50,00 %');
    assert.deepEqual(page.errors, []);
    await page.context().close();
});

test('#diagram opens the page with the diagram on; the button turns it off and on and a reload keeps it', async () => {
    const page = await open({}, `${server.base}#diagram`);
    const state = () => page.evaluate(() => ({
        pressed: document.getElementById('diagram-button').getAttribute('aria-pressed'),
        hash: location.hash,
        shown: !!document.getElementById('diagram')?.getBoundingClientRect().height,
    }));
    assert.deepEqual(await state(), { pressed: 'true', hash: '#diagram', shown: true });

    await page.click('#diagram-button');
    assert.deepEqual(await state(), { pressed: 'false', hash: '', shown: false });
    assert.equal((await accessible(page, '#diagram')).ignored, true, 'a hidden diagram is no image');
    await page.reload();
    await page.waitForFunction(() => window.carnot && window.carnot.ready);
    assert.deepEqual(await state(), { pressed: 'false', hash: '', shown: false });

    // By keyboard: after the panel's last control come the language menu, the practice
    // button and the diagram's button.
    await page.focus('#Image5');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'language');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'practice-button');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'diagram-button');
    await page.keyboard.press('Space');
    await shown(page);
    assert.deepEqual(await state(), { pressed: 'true', hash: '#diagram', shown: true });
    await page.reload();
    await shown(page);
    assert.deepEqual(await state(), { pressed: 'true', hash: '#diagram', shown: true });
    assert.deepEqual(page.errors, []);
    await page.context().close();

    // Opened as a file as well.
    const file = await open({}, `file://${path.join(folder, 'index.html')}#diagram`);
    await typeInto(file, '#txtT1', '600');
    await typeInto(file, '#txtT2', '300');
    assert.match((await accessible(file, '#diagram')).description, /se 50,00 % mění/);
    await file.click('#diagram-button');
    assert.equal(await file.evaluate(() => location.hash), '');
    assert.deepEqual(file.errors, []);
    await file.context().close();
});

test('without the diagram the page loads nothing more and looks as before, also after turning it on and off', async () => {
    const context = await browser.newContext({ locale: 'cs-CZ', viewport: { width: 1000, height: 600 } });
    const page = await context.newPage();
    const requests = [];
    page.on('request', (request) => requests.push(new URL(request.url()).pathname));
    await page.goto(server.base);
    await page.waitForFunction(() => window.carnot && window.carnot.ready && document.readyState === 'complete');
    await typeInto(page, '#txtT1', '600');
    await typeInto(page, '#txtT2', '300');
    assert.equal(await page.$('#diagram'), null);
    assert.ok(!requests.includes('/diagram.css'), 'the diagram\'s style loaded unasked');
    const unit = await page.$eval('#Form1', (f) => f.getBoundingClientRect().width / 688);
    assert.ok(Math.abs(unit - Math.min(1000 / 688, 600 / 416)) < 0.001, `unit ${unit}`);
    const look = async () => {
        await page.evaluate(() => document.activeElement.blur());
        await page.mouse.move(0, 0);
        return page.screenshot();
    };
    const before = await look();

    await page.click('#diagram-button');
    await shown(page);
    await page.click('#diagram-button');
    await page.waitForFunction(() => !document.documentElement.dataset.diagram);
    assert.ok((await look()).equals(before), 'the page looks different after the diagram was turned off');
    assert.equal(requests.filter((r) => r === '/diagram.css').length, 1);
    await context.close();
});

test('axe-core finds no serious or critical violation with the diagram on, also in forced colours', async () => {
    for (const forced of [false, true]) {
        const page = await open({ bypassCSP: true }, `${server.base}#diagram`);
        if (forced)
            await page.emulateMedia({ forcedColors: 'active' });
        await typeInto(page, '#txtT1', '600');
        await page.addScriptTag({ path: require.resolve('axe-core/axe.min.js') });
        const results = await page.evaluate(() => window.axe.run(document));
        const bad = results.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical');
        assert.deepEqual(bad.map((v) => `${v.id}: ${v.help} ${v.nodes.map((n) => n.target + n.failureSummary).join()}`),
                         [], forced ? 'forced colours' : 'normal colours');
        await page.context().close();
    }
});
