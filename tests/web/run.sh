#!/usr/bin/env bash
# The page's browser tests: node's test runner over tests/web/*.test.js, which drive Debian's
# Chromium through playwright-core, or for the behaviour table the engine that CARNOT_ENGINE
# names (chromium, firefox, webkit: see engines.js). npm installs the pinned packages of
# package-lock.json once (nothing downloads a browser). WebKitGTK has no headless mode: its
# browser gets a private X server of its own.
# Usage: tests/web/run.sh <page folder> [test files, by default the page's own tests]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export CARNOT_WEB=$(realpath "$1")

[[ -f "$CARNOT_WEB/index.html" ]] || { echo "web tests: no page in $CARNOT_WEB" >&2; exit 1; }
engine=${CARNOT_ENGINE:-chromium}
case $engine in
    chromium) needed=/usr/bin/chromium ;;
    firefox) needed=/usr/bin/firefox-esr ;;
    webkit) needed=/usr/bin/WebKitWebDriver ;;
    *) echo "web tests: no browser engine $engine" >&2; exit 1 ;;
esac
[[ -x $needed ]] || { echo "web tests: $needed is missing" >&2; exit 1; }
cd "$root"
if [[ ! node_modules/.package-lock.json -nt package-lock.json ]]; then
    command -v npm >/dev/null || { echo "web tests: npm is missing" >&2; exit 1; }
    npm ci --no-audit --no-fund --loglevel=error
fi
shift
(($#)) || set -- tests/web/page.test.js tests/web/screens.test.js tests/web/diagram.test.js tests/web/languages.test.js
if [[ $engine != webkit ]]; then
    exec node --test "$@"
fi
source "$root/scripts/xvfb.sh"
start_xvfb
trap stop_xvfb EXIT
node --test "$@"
