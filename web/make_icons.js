// Draws the installed page's icons from the program's icon (packaging/icons), in Debian's
// Chromium: 192 and 512 px, and a maskable 512 px one whose drawing keeps inside the
// circle that any mask leaves, on the page's black. The PNGs are committed in web/icons/;
// run this after changing the program's icon.
// Usage: node web/make_icons.js
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { launch, root } = require('../tests/web/browser.js');

(async () => {
    const svg = fs.readFileSync(path.join(root, 'packaging/icons/cz.fyzika.Carnot.svg'), 'utf8');
    const url = `data:image/svg+xml;base64,${Buffer.from(svg).toString('base64')}`;
    const browser = await launch();
    const draw = async (size, drawn, background, file) => {
        const page = await browser.newPage({ viewport: { width: size, height: size } });
        const inset = (size - drawn) / 2;
        await page.setContent(`<body style="margin:0;background:${background}">` +
            `<img src="${url}" style="position:absolute;left:${inset}px;top:${inset}px;` +
            `width:${drawn}px;height:${drawn}px"></body>`);
        await page.waitForFunction(() => document.images[0].complete);
        await page.screenshot({ path: path.join(root, 'web/icons', file), omitBackground: background === 'transparent' });
        await page.close();
    };
    fs.mkdirSync(path.join(root, 'web/icons'), { recursive: true });
    await draw(192, 192, 'transparent', 'icon-192.png');
    await draw(512, 512, 'transparent', 'icon-512.png');
    // The safe zone of a maskable icon is the centre circle of 80 % of its width.
    await draw(512, 360, '#000', 'icon-maskable-512.png');
    await browser.close();
})();
