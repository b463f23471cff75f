#!/usr/bin/env bash
# Builds carnot (Release) and starts it. With no display to show it on, it runs under a
# virtual X server instead, saves a screenshot to build/screenshot.png and ends.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
bash "$root/scripts/deps.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCARNOT_BUILD_TESTS=ON >/dev/null
cmake --build "$build" --target carnot xshot

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    exec "$build/app/carnot"
fi

echo "run.sh: no display found; running carnot under Xvfb and saving build/screenshot.png"
source "$root/scripts/xvfb.sh"
start_xvfb
"$build/app/carnot" &
app=$!
sleep 3
QT_QPA_PLATFORM=xcb "$build/tests/xshot" "$root/build/screenshot.png"
kill "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
stop_xvfb
echo "run.sh: screenshot saved to $root/build/screenshot.png"
