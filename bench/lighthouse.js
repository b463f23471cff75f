// Lighthouse's default (mobile) run on the page served from the loopback, with Debian's
// Chromium started by chrome-launcher: the four category scores and the load metrics, and
// the same for the floor page (bench/floor.js), whose figures show what the machine allows.
// Usage: node bench/lighthouse.js <page folder> [runs]
'use strict';
const path = require('node:path');
const fs = require('node:fs');
const { serve } = require('../tests/web/browser.js');
const { makeFloor } = require('./floor.js');

const folder = path.resolve(process.argv[2] || 'build/web');
const runs = Number(process.argv[3] || 1);

(async () => {
    const { default: lighthouse } = await import('lighthouse');
    const chromeLauncher = await import('chrome-launcher');
    const server = await serve(folder);
    const floorDir = makeFloor(folder);
    const floor = await serve(floorDir);
    const chrome = await chromeLauncher.launch({
        chromePath: process.env.CARNOT_CHROMIUM || '/usr/bin/chromium',
        chromeFlags: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
                      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    });
    const seconds = { page: [], floor: [] };      // LCP, TBT and FCP of each run
    try {
        for (let i = 0; i < runs; ++i) {
            for (const [name, base] of [['page', server.base], ['floor', floor.base]]) {
                // The Czech page by its own address, which Lighthouse's English browser does not
                // move to the English page, as the floor (no scripts) stays Czech.
                const url = name === 'page' ? `${base}index.html#cs` : base;
                const { lhr } = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error' });
                const score = (c) => Math.round(lhr.categories[c].score * 100);
                const metric = (a) => lhr.audits[a].displayValue;
                console.log(`Lighthouse ${lhr.lighthouseVersion} mobile, ${name}: performance ${score('performance')}, ` +
                            `accessibility ${score('accessibility')}, best practices ${score('best-practices')}, ` +
                            `SEO ${score('seo')}; FCP ${metric('first-contentful-paint')}, ` +
                            `LCP ${metric('largest-contentful-paint')}, TBT ${metric('total-blocking-time')}, ` +
                            `CLS ${metric('cumulative-layout-shift')}, SI ${metric('speed-index')}`);
                seconds[name].push([lhr.audits['largest-contentful-paint'].numericValue,
                                    lhr.audits['total-blocking-time'].numericValue,
                                    lhr.audits['first-contentful-paint'].numericValue]);
                const failed = Object.values(lhr.audits)
                    .filter((a) => a.score !== null && a.score < 1 && a.scoreDisplayMode === 'binary')
                    .map((a) => a.id);
                if (name === 'page' && failed.length)
                    console.log(`  failed: ${failed.join(', ')}`);
            }
        }
        // The largest paints (and the first) side by side, run by run: each run's page and floor follow each
        // other, so they met about the same load.
        const list = (name, k) => seconds[name].map((x) => (x[k] / 1000).toFixed(2)).join(', ');
        const gaps = seconds.page.map((x, i) => ((x[0] - seconds.floor[i][0]) / 1000).toFixed(2)).join(', ');
        console.log(`Lighthouse mobile, largest contentful paint: page ${list('page', 0)} s, ` +
                    `floor ${list('floor', 0)} s, page later by ${gaps} s (goal: within 0.2 s); ` +
                    `total blocking time: page ${list('page', 1)} s, floor ${list('floor', 1)} s; ` +
                    `first contentful paint: page ${list('page', 2)} s, floor ${list('floor', 2)} s`);
    } finally {
        chrome.kill();
        await server.close();
        await floor.close();
        fs.rmSync(floorDir, { recursive: true, force: true });
    }
})();
