// The floor the page is measured against: a copy of its folder with the page's scripts
// removed, the same elements, style, typefaces and pictures, and no WebAssembly.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

function makeFloor(folder) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'carnot-floor-'));
    for (const name of fs.readdirSync(folder))
        fs.copyFileSync(path.join(folder, name), path.join(dir, name));
    const html = fs.readFileSync(path.join(folder, 'index.html'), 'utf8')
        .replace(/<script[^>]*>[^]*?<\/script>\n?/g, '');
    fs.writeFileSync(path.join(dir, 'index.html'), html);
    return dir;
}

module.exports = { makeFloor };
