#!/usr/bin/env bash
# A long random run: seeded random scenarios (tests/behaviour/random_steps.py) on the desktop
# window, on the page in Chromium and on carnot.exe under Wine, every face's state after
# every step compared with the desktop's. Prints the seed first, so that a run that found a
# difference can be repeated, and each face's steps compared and differences last.
#   bench/random.sh [SEED [STEPS]]: STEPS per face, 10000 unless given; the seed is a new
#   one unless given. Uses the test build (build/asan, as ./test.sh makes it) and leaves the
#   table, traces and logs in build/asan/random-long.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seed=${1:-$(( (RANDOM << 15) | RANDOM ))}
steps=${2:-10000}
echo "seed $seed"
build="$root/build/asan"
[[ -f "$build/build.ninja" ]] || { echo "bench/random.sh: no test build in $build; run ./test.sh first" >&2; exit 1; }
cmake --build "$build" --target tst_behaviour web windows windows_bells >/dev/null
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
start=$(date +%s)
status=0
"$root/tests/behaviour/random.sh" "$seed" "$steps" "$build/random-long" "$build/tests/unit/tst_behaviour" \
    web "$build/web" windows "$build/windows" "$build/windows-mingw" "$build/tests/windows/windows_bells" || status=$?
echo "seed $seed, $steps steps per face, $(( $(date +%s) - start )) s"
exit $status
