#!/usr/bin/env bash
# Builds the web page into build/bench-web and measures it against a floor in headless
# Chromium (bench/web.js says what and how), then runs Lighthouse's mobile run on it and on
# the floor (bench/lighthouse.js). Both give the largest contentful paint of page and floor
# side by side. LOAD_RUNS sets the number of loads of each, LIGHTHOUSE_RUNS the number of
# Lighthouse runs.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/deps.sh"
"$root/web/build.sh" "$root/build/bench-web" >/dev/null
cd "$root"
[[ node_modules/.package-lock.json -nt package-lock.json ]] || npm ci --no-audit --no-fund --loglevel=error
node "$root/bench/web.js" "$root/build/bench-web" "${LOAD_RUNS:-15}"
node "$root/bench/lighthouse.js" "$root/build/bench-web" "${LIGHTHOUSE_RUNS:-3}"
