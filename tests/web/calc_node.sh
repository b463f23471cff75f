#!/usr/bin/env bash
# The model's case table (tests/calc_examples.cpp) compiled to WebAssembly with Emscripten
# and run under Node.js: wasm32 has no 80-bit long double, so the model computes in its
# software extended type there, and the cases and the digest of its random results must
# come out as on x86-64's hardware. With the native build's calc_examples given, the random
# results of both are also compared line by line.
# Usage: tests/web/calc_node.sh <Emscripten build folder> [native calc_examples]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$1
source "$root/web/emscripten-env.sh"
[[ -f "$work/build.ninja" ]] || emcmake cmake -S "$root/web" -B "$work" -G Ninja >/dev/null 2>&1
cmake --build "$work" --target calc_examples >/dev/null
node "$work/calc_examples.js"
if [[ $# -ge 2 ]]; then
    # Node.js writes to a file at once but may exit before a pipe has taken everything.
    node "$work/calc_examples.js" --dump >"$work/random-results.txt"
    "$2" --dump | cmp -s - "$work/random-results.txt" \
        || { echo "calc_node: random results differ from the native build's" >&2; exit 1; }
    echo "random results: identical to the native build's"
fi
