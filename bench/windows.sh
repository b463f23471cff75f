#!/usr/bin/env bash
# Start-up time and memory of carnot.exe against its floor (bench/floor_win32.cpp, built as
# carnot_floor.exe), both under the same Wine, on private Xvfbs of three sizes, watched by
# bench/startup through the X server as bench/run.sh watches the desktop program.
# Each screen has a Wine server of its own, started persistent before the runs (with
# Wine's own processes, which a warm-up pair starts) and ended after them, so that neither
# its start nor theirs counts; Wine's desktop then takes that screen's size.
# Prints every measurement, then a summary of the ratios.
#   STARTUP_RUNS=N (default 11) sets the start-up runs of each program.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/deps.sh"

mingw="$root/build/windows-mingw"
"$root/windows/build.sh" "$root/build/windows" "$mingw" >/dev/null
build="$root/build/bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCARNOT_SANITIZE=OFF \
    -DCARNOT_BUILD_TESTS=OFF -DCARNOT_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target startup

work="$root/build/bench-wine"
out="$work/results"
mkdir -p "$out"
source "$root/tests/windows/wine-env.sh" "$work"
export LC_ALL=C.UTF-8 LANG=C.UTF-8
# bench/startup starts a program without arguments; these exec Wine's loader, which becomes
# the Windows program's process, so the process it measures is the program's own.
for program in carnot carnot_floor; do
    printf '#!/bin/sh\nexec wine "%s"\n' "$mingw/$program.exe" >"$work/$program.sh"
    chmod +x "$work/$program.sh"
done
echo "bench: $(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg), $(wine --version)"

source "$root/bench/screens.sh"
cleanup() {
    wineserver -k 2>/dev/null || true
    stop_screen
}
trap cleanup EXIT

for size in "${screen_sizes[@]}"; do
    echo
    echo "== carnot.exe start-up and memory under Wine at $size =="
    start_screen "$size"
    wine_prefix   # made once, in the first screen
    wineserver -p
    "$build/bench/startup" --runs 1 "$work/carnot.sh" "$work/carnot_floor.sh" >/dev/null   # the warm-up pair
    measure_startup "$out/startup-$size.txt" \
        "$build/bench/startup" --runs "${STARTUP_RUNS:-11}" "$work/carnot.sh" "$work/carnot_floor.sh"
    wineserver -k
    wineserver -w
    stop_screen
done

echo
echo "== summary (./bench/windows.sh; all results in $out) =="
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
printf '%-11s %10s %10s %6s %8s %11s %11s %11s %11s %13s\n' screen "carnot ms" "floor ms" ratio fastest "carnot RSS" \
    "floor RSS" "carnot PSS" "floor PSS" "load (1 min)"
for size in "${screen_sizes[@]}"; do
    read -r _ cms fms crss frss cpss fpss cmin fmin < <(grep '^summary' "$out/startup-$size.txt")
    read -r _ load_before load_after < <(grep '^load' "$out/startup-$size.txt")
    printf '%-11s %10s %10s %6s %8s %11s %11s %11s %11s %13s\n' "$size" "$cms" "$fms" "$(ratio "$cms" "$fms")" \
        "$(ratio "$cmin" "$fmin")" "$crss" "$frss" "$cpss" "$fpss" "$load_before-$load_after"
done
echo "memory in MB"
load_note "$out"
