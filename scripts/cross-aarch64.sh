#!/usr/bin/env bash
# Builds the model's cases (tests/calc_examples.cpp) for aarch64 and runs them there under
# qemu-user. On aarch64 long double is a 128-bit quadruple, so the model computes in its
# software extended type; the cases and the digest of the random results must come out as
# on x86-64's hardware. No Qt and no CMake: the model needs neither.
#
# Needs the Debian packages g++-aarch64-linux-gnu, qemu-user, libboost1.81-dev and
# libfast-float-dev.
# Usage: scripts/cross-aarch64.sh [build directory [--dump]]; the directory defaults to
# build-aarch64, --dump prints the random results to compare with the x86-64 ones.
# Takes about 20 s to build and 2 s to run on two cores.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$root/build-aarch64}
shift $(( $# > 0 ? 1 : 0 ))

for tool in aarch64-linux-gnu-g++ qemu-aarch64; do
    command -v "$tool" >/dev/null || { echo "cross-aarch64: $tool is missing" >&2; exit 1; }
done

# Boost.Multiprecision and fast_float are header-only and the same for every CPU, but the
# cross compiler does not search the host's /usr/include: offer it those two alone, not the
# host's C headers.
mkdir -p "$out/include"
ln -sfn /usr/include/boost "$out/include/boost"
ln -sfn /usr/include/fast_float "$out/include/fast_float"

aarch64-linux-gnu-g++ -std=c++20 -O2 -Wall -Wextra -Wpedantic \
    -fsanitize=undefined -fno-sanitize-recover=undefined \
    -I "$root" -I "$root/tests" -isystem "$out/include" \
    "$root/calc/EfficiencyModel.cpp" "$root/calc/extended.cpp" "$root/tests/calc_examples.cpp" \
    -o "$out/calc_examples"

qemu-aarch64 -L /usr/aarch64-linux-gnu "$out/calc_examples" "$@"
