// Writes web/page/hold.js into the built page's head, where it runs before the first frame
// without a request of its own, and admits it by its hash in the page's Content-Security-
// Policy, so that the policy still refuses any other script written into the page. The
// comments, blank lines and indentation go: they would cost every load of the page bytes.
// Usage: node web/inline.js <script> <page's index.html>
'use strict';
const fs = require('node:fs');
const crypto = require('node:crypto');

const [scriptFile, htmlFile] = process.argv.slice(2);
const code = fs.readFileSync(scriptFile, 'utf8').split('\n')
    .map((line) => line.replace(/\s+\/\/ .*$/, '').trim())
    .filter((line) => line && !line.startsWith('//'))
    .join('\n');
new Function(code);                                  // throws if the stripping broke it
if (/<\/script|<!--/i.test(code))
    throw new Error(`${scriptFile} would end the page's script element early`);
const hash = crypto.createHash('sha256').update(code, 'utf8').digest('base64');
const html = fs.readFileSync(htmlFile, 'utf8');
for (const mark of ['@HOLD@', '@HOLD_HASH@'])
    if (html.split(mark).length !== 2)
        throw new Error(`${htmlFile} should hold ${mark} once`);
fs.writeFileSync(htmlFile, html.replace('@HOLD_HASH@', `'sha256-${hash}'`).replace('@HOLD@', () => code));
