// Debian's Chromium driven by playwright-core, for the page's tests, benchmark and
// screenshot. Nothing here downloads a browser: the system's is launched by its path, with
// a fresh profile and none of its background traffic.
'use strict';
const path = require('node:path');
const { chromium } = require('playwright-core');

const root = path.resolve(__dirname, '../..');
const chromiumPath = process.env.CARNOT_CHROMIUM || '/usr/bin/chromium';

async function launch(options = {}) {
    // Playwright starts the browser on a fresh temporary profile of its own, removed when
    // it closes (it refuses a --user-data-dir of ours).
    return chromium.launch({
        executablePath: chromiumPath,
        headless: true,
        args: [
            '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync',
            '--autoplay-policy=no-user-gesture-required',
            ...(options.args || []),
        ],
    });
}

// The page folder: CARNOT_WEB names it (CTest passes the build's), else build/web.
function pageFolder() {
    return path.resolve(process.env.CARNOT_WEB || path.join(root, 'build/web'));
}

module.exports = { launch, pageFolder, root };
