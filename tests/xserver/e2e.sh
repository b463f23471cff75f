#!/usr/bin/env bash
# Runs the end-to-end test against a private Xvfb: tst_e2e BINARY CARNOT
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../scripts/xvfb.sh"
start_xvfb
trap stop_xvfb EXIT
export QT_QPA_PLATFORM=xcb CARNOT_BIN="$2"
"$1"
