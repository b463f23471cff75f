#!/usr/bin/env bash
# Builds the benchmarks (Release, no sanitizers) and runs them. Start-up and keystroke are
# measured against a floor in the same run, because a shared machine's speed drifts:
#   start-up time and memory of carnot against bench/floor, under a private Xvfb;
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

echo
echo "== start-up and memory =="
source "$root/scripts/xvfb.sh"
start_xvfb
trap stop_xvfb EXIT
"$build/bench/startup" --runs "${STARTUP_RUNS:-11}" "$build/app/carnot" "$build/bench/floor" | tee "$out/startup.txt"
stop_xvfb
trap - EXIT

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
grep -h -E '^(start-up time|memory (RSS|PSS)|keystroke:)' "$out"/startup.txt "$out"/keystroke.txt
for model in bench_model bench_model_soft; do
    if [[ -f "$out/$model.txt" ]]; then
        sed -n -E "s/^(evaluateVariant|keystroke)/$model: &/p" "$out/$model.txt"
    fi
done
