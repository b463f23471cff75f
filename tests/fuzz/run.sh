#!/usr/bin/env bash
# Fuzzes the model with libFuzzer, on both of its arithmetic types at once (the hardware
# 80-bit long double and the software type other processors use), each in its own build:
#   tests/fuzz/run.sh [SECONDS]       for a bounded time, 60 s unless given
#   tests/fuzz/run.sh --runs N        until each has run N inputs (10000000 for the long run)
# New inputs go to build/fuzz/<type>/corpus, never into the committed seeds; a crashing
# input is saved as build/fuzz/<type>/crash-* and named in the output.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)

limit=(-max_total_time="${1:-60}")
if [[ "${1:-}" == "--runs" ]]; then
    limit=(-runs="${2:?--runs needs a number}")
fi

pids=()
for type in hardware software; do
    build="$root/build/fuzz/$type"
    soft=OFF
    [[ $type == software ]] && soft=ON
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ -DCARNOT_SOFT_EXTENDED=$soft >/dev/null
    cmake --build "$build" >/dev/null
    mkdir -p "$build/corpus"
done

for type in hardware software; do
    build="$root/build/fuzz/$type"
    (
        cd "$build"
        ASAN_OPTIONS="halt_on_error=1" UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
            ./fuzz_model "${limit[@]}" -dict="$here/model.dict" -artifact_prefix="$build/" \
            -print_final_stats=1 corpus "$here/corpus" >fuzz.log 2>&1
    ) &
    pids+=($!)
done

status=0
for i in 0 1; do
    type=$([[ $i == 0 ]] && echo hardware || echo software)
    if wait "${pids[$i]}"; then
        echo "fuzz ($type): $(grep -E '^Done [0-9]+ runs' "$root/build/fuzz/$type/fuzz.log")"
    else
        status=1
        echo "fuzz ($type): FAILED"
        tail -n 40 "$root/build/fuzz/$type/fuzz.log"
    fi
done
exit $status
