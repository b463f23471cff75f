#!/usr/bin/env bash
# One class code's rounds, every level in every language (form/practice_dump.cpp: texts,
# digits, the mistakes' values, the solutions), printed by the native build of the core, by
# its WebAssembly build under Node.js and by its mingw build under Wine: the three must be
# the same byte for byte, or a class would not share its problems across the faces.
# Usage: tests/practice/compare.sh <native practice_dump> <Emscripten build folder> <mingw build folder>
# A folder given as "-" is left out (its cross compiler is not installed).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
native=$1
wasm=$2
mingw=$3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

"$native" 4821 >"$out/native.txt"
[[ -s "$out/native.txt" ]] || { echo "FAIL the native build printed nothing" >&2; exit 1; }
compared=native

same() {   # name
    if ! cmp -s "$out/native.txt" "$out/$1.txt"; then
        echo "FAIL the $1 build's rounds differ from the native build's:" >&2
        diff "$out/native.txt" "$out/$1.txt" | head -20 >&2
        exit 1
    fi
    compared+=", $1"
}

if [[ $wasm != - ]]; then
    (
        source "$root/web/emscripten-env.sh"
        [[ -f "$wasm/build.ninja" ]] || emcmake cmake -S "$root/web" -B "$wasm" -G Ninja >/dev/null 2>&1
        cmake --build "$wasm" --target practice_dump >/dev/null
    )
    # Node.js writes to a file at once but may exit before a pipe has taken everything.
    node "$wasm/practice_dump.js" 4821 >"$out/wasm.txt"
    same wasm
fi

if [[ $mingw != - ]]; then
    cmake --build "$mingw" --target practice_dump >/dev/null
    source "$root/scripts/xvfb.sh"
    source "$root/tests/windows/wine-env.sh" "$mingw"
    export LC_ALL=C.UTF-8 LANG=C.UTF-8
    start_xvfb
    trap 'wineserver -k 2>/dev/null || true; stop_xvfb; rm -rf "$out"' EXIT
    wine_prefix
    # Into a file first: Wine writes a file at once, but a pipe through its console slowly.
    wine "$mingw/practice_dump.exe" 4821 >"$out/mingw.crlf"
    tr -d '\r' <"$out/mingw.crlf" >"$out/mingw.txt"
    same mingw
fi

echo "$(wc -l <"$out/native.txt") lines of code 4821's rounds identical: $compared"
