#!/usr/bin/env bash
# Runs seeded random scenarios (random_steps.py) on the desktop window and on the faces
# asked for, and compares every face's trace with the desktop's (compare.py). Fails when
# a driver could not run a step or a face parts from the desktop where no platform rule
# declares it.
# Usage: tests/behaviour/random.sh SEED STEPS OUT TST_BEHAVIOUR [web PAGE] [windows OUT WORK BELLS]
#   OUT gets table.txt, each face's trace and log, and the comparison (compare.txt).
#   web PAGE: the page folder, in Chromium; windows OUT WORK BELLS: tests/windows/run.sh's
#   folders and the bell counter, carnot.exe under Wine. The two run side by side.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
seed=$1 steps=$2 out=$(realpath -m "$3") desktop=$4
shift 4
mkdir -p "$out"
rm -f "$out"/*.trace
python3 "$here/random_steps.py" "$seed" "$steps" "$out/table.txt"
echo "random: seed $seed, $steps steps"

export CARNOT_BEHAVIOUR_TABLE="$out/table.txt"
CARNOT_BEHAVIOUR_TRACE="$out/desktop.trace" QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 \
    "$desktop" >"$out/desktop.log" 2>&1 || { tail -20 "$out/desktop.log"; echo "FAIL the desktop's driver"; exit 1; }

faces=() pids=()
while (($#)); do
    case "$1" in
    web)
        CARNOT_BEHAVIOUR_TRACE="$out/web.trace" "$root/tests/web/run.sh" "$2" "$root/tests/web/behaviour.test.js" \
            >"$out/web.log" 2>&1 &
        pids+=($!) faces+=(web)
        shift 2
        ;;
    windows)
        CARNOT_BEHAVIOUR_TRACE="$out/windows.trace" CARNOT_BEHAVIOUR_DESKTOP="$out/desktop.trace" \
            "$root/tests/windows/run.sh" behaviour "$2" "$3" "$4" >"$out/windows.log" 2>&1 &
        pids+=($!) faces+=(windows)
        shift 4
        ;;
    *)
        echo "random.sh: no face $1" >&2
        exit 2
        ;;
    esac
done
status=0
for i in "${!pids[@]}"; do
    if ! wait "${pids[i]}"; then
        tail -20 "$out/${faces[i]}.log"
        echo "FAIL the ${faces[i]} driver"
        status=1
    fi
done
traces=()
for face in "${faces[@]}"; do
    [[ -f "$out/$face.trace" ]] && traces+=("$face=$out/$face.trace")
done
python3 "$here/compare.py" "$out/table.txt" "$out/desktop.trace" "${traces[@]}" | tee "$out/compare.txt" \
    || status=1
exit $status
