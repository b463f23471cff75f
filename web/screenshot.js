// The page's screenshot for the README (docs/web-screenshot.png): the panel alone at its
// own size (a window of 688 x 416, the panel and the caption band below it), in Czech, in the state of the desktop's screenshot (docs/screenshot.png): T₂ computed
// from T₁ = 3643 K and η = 49.5 %, the pointer on the commentary button.
// Usage: node web/screenshot.js <page folder> <png file>
'use strict';
const path = require('node:path');
const { launch } = require('../tests/web/browser.js');

(async () => {
    const [folder, png] = process.argv.slice(2);
    const browser = await launch();
    const context = await browser.newContext({ locale: 'cs-CZ', viewport: { width: 688, height: 416 } });
    const page = await context.newPage();
    await page.goto('file://' + path.resolve(folder, 'index.html'));
    await page.waitForFunction(() => window.carnot && window.carnot.ready);
    await page.click('#chkT1E');
    await page.click('#txtT1');
    await page.keyboard.type('3643');
    await page.click('#txtE');
    await page.keyboard.type('49.5');
    await page.hover('#Image21');
    await page.locator('#Form1').screenshot({ path: png });
    await browser.close();
})();
