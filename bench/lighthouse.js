// Lighthouse's default (mobile) run on the page served from the loopback, with Debian's
// Chromium started by chrome-launcher: the four category scores and the load metrics.
// Usage: node bench/lighthouse.js <page folder> [runs]
'use strict';
const path = require('node:path');
const { serve } = require('../tests/web/browser.js');

const folder = path.resolve(process.argv[2] || 'build/web');
const runs = Number(process.argv[3] || 1);

(async () => {
    const { default: lighthouse } = await import('lighthouse');
    const chromeLauncher = await import('chrome-launcher');
    const server = await serve(folder);
    const chrome = await chromeLauncher.launch({
        chromePath: process.env.CARNOT_CHROMIUM || '/usr/bin/chromium',
        chromeFlags: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
                      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    });
    try {
        for (let i = 0; i < runs; ++i) {
            const { lhr } = await lighthouse(server.base, { port: chrome.port, output: 'json', logLevel: 'error' });
            const score = (c) => Math.round(lhr.categories[c].score * 100);
            const metric = (a) => lhr.audits[a].displayValue;
            console.log(`Lighthouse ${lhr.lighthouseVersion} mobile: performance ${score('performance')}, ` +
                        `accessibility ${score('accessibility')}, best practices ${score('best-practices')}, ` +
                        `SEO ${score('seo')}; FCP ${metric('first-contentful-paint')}, ` +
                        `LCP ${metric('largest-contentful-paint')}, TBT ${metric('total-blocking-time')}, ` +
                        `CLS ${metric('cumulative-layout-shift')}, SI ${metric('speed-index')}`);
            const failed = Object.values(lhr.audits)
                .filter((a) => a.score !== null && a.score < 1 && a.scoreDisplayMode !== 'informative'
                               && a.scoreDisplayMode !== 'manual' && a.scoreDisplayMode !== 'notApplicable')
                .map((a) => `${a.id} ${a.score}`);
            if (failed.length)
                console.log(`  below full marks: ${failed.join(', ')}`);
        }
    } finally {
        chrome.kill();
        await server.close();
    }
})();
