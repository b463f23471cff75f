#!/usr/bin/env bash
# The page's browser tests: node's test runner over tests/web/*.test.js, which drive Debian's
# Chromium through playwright-core. npm installs the pinned packages of package-lock.json
# once (nothing downloads a browser).
# Usage: tests/web/run.sh <page folder> [test files, by default the page's own tests]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export CARNOT_WEB=$(realpath "$1")

[[ -f "$CARNOT_WEB/index.html" ]] || { echo "web tests: no page in $CARNOT_WEB" >&2; exit 1; }
[[ -x /usr/bin/chromium ]] || { echo "web tests: /usr/bin/chromium is missing" >&2; exit 1; }
cd "$root"
if [[ ! node_modules/.package-lock.json -nt package-lock.json ]]; then
    command -v npm >/dev/null || { echo "web tests: npm is missing" >&2; exit 1; }
    npm ci --no-audit --no-fund --loglevel=error
fi
shift
(($#)) || set -- tests/web/page.test.js tests/web/screens.test.js tests/web/diagram.test.js
exec node --test "$@"
