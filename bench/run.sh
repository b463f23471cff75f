#!/usr/bin/env bash
# Builds the benchmarks (Release, no sanitizers) and runs them. Start-up and keystroke are
# measured against a floor in the same run, because a shared machine's speed drifts:
#   start-up time and memory of carnot against bench/floor, on private Xvfbs of three sizes;
#   one keystroke through the calculator window against one into a bare field;
#   and the model alone, on this machine's extended type and on the software one.
# Prints every measurement, then a summary of the ratios and the goals.
#   STARTUP_RUNS=N (default 11) sets the start-up runs of each program.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/deps.sh"

build="$root/build/bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCARNOT_SANITIZE=OFF \
    -DCARNOT_BUILD_TESTS=OFF -DCARNOT_BUILD_BENCH=ON >/dev/null
cmake --build "$build"

out="$build/results"
mkdir -p "$out"
echo "bench: $(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg)"

source "$root/bench/screens.sh"
trap stop_screen EXIT
for size in "${screen_sizes[@]}"; do
    echo
    echo "== start-up and memory at $size =="
    start_screen "$size"
    measure_startup "$out/startup-$size.txt" \
        "$build/bench/startup" --runs "${STARTUP_RUNS:-11}" "$build/app/carnot" "$build/bench/floor"
    stop_screen
done

echo
echo "== keystroke =="
QT_QPA_PLATFORM=offscreen "$build/bench/bench_keystroke" | tee "$out/keystroke.txt"

for model in bench_model bench_model_soft; do
    if [[ -x "$build/bench/$model" ]]; then
        echo
        echo "== model: $model =="
        "$build/bench/$model" | tee "$out/$model.txt"
    fi
done

echo
echo "== summary (./bench/run.sh; all results in $out) =="
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
printf '%-11s %12s %12s %7s %14s %16s %16s %12s\n' screen "carnot ms" "floor ms" ratio "fastest runs" "carnot RSS MB" \
    "carnot PSS MB" "load (1 min)"
for size in "${screen_sizes[@]}"; do
    read -r _ cms fms crss _ cpss _ cmin fmin < <(grep '^summary' "$out/startup-$size.txt")
    read -r _ load_before load_after < <(grep '^load' "$out/startup-$size.txt")
    printf '%-11s %12s %12s %7s %14s %16s %16s %12s\n' "$size" "$cms" "$fms" "$(ratio "$cms" "$fms")" \
        "$(ratio "$cmin" "$fmin")" "$crss" "$cpss" "$load_before-$load_after"
done
load_note "$out"
summary() { grep '^summary' "$out/startup-$1.txt"; }
read -r _ small_ms small_floor small_rss _ small_pss _ < <(summary 1280x1024)
read -r _ large_ms large_floor large_rss _ large_pss _ < <(summary 3840x2160)
goal() { if awk "BEGIN { exit !($2) }"; then echo "$1: met"; else echo "$1: MISSED"; fi; }
goal "first paint <= 1.0 x floor at 1280x1024" "$small_ms <= 1.0 * $small_floor"
goal "first paint <= 0.5 x floor at 3840x2160" "$large_ms <= 0.5 * $large_floor"
goal "RSS at 3840x2160 within 2 MB of 1280x1024" "$large_rss - $small_rss <= 2 && $small_rss - $large_rss <= 2"
goal "PSS at 3840x2160 within 2 MB of 1280x1024" "$large_pss - $small_pss <= 2 && $small_pss - $large_pss <= 2"
grep -h -E '^keystroke( with|:)' "$out"/keystroke.txt
for model in bench_model bench_model_soft; do
    if [[ -f "$out/$model.txt" ]]; then
        sed -n -E "s/^(evaluateVariant|keystroke)/$model: &/p" "$out/$model.txt"
    fi
done
