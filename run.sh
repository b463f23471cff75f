#!/usr/bin/env bash
# Builds carnot (Release) and starts it. With no display to show it on, it runs under a
# virtual X server instead, saves a screenshot to build/screenshot.png and ends.
# "./run.sh web" builds the web page into build/web instead and serves it on localhost.
# "./run.sh windows" cross-builds carnot.exe into build/windows and starts it under Wine.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
bash "$root/scripts/deps.sh"

if [[ "${1:-}" == web ]]; then
    "$root/web/build.sh" "$root/build/web"
    port=${PORT:-8000}
    echo "run.sh: the page is at http://localhost:$port/ (or open $root/build/web/index.html as a file); Ctrl+C stops the server"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$root/build/web"
fi

if [[ "${1:-}" == windows ]]; then
    "$root/windows/build.sh" "$root/build/windows" "$root/build/windows-mingw"
    source "$root/tests/windows/wine-env.sh" "$root/build/windows-mingw"
    if [[ -n "${DISPLAY:-}" ]]; then
        echo "run.sh: preparing the Wine prefix (the first time takes about a minute)"
        wine_prefix
        exec wine "$root/build/windows/carnot.exe"
    fi
    echo "run.sh: no display found; running carnot.exe under Wine on Xvfb and saving build/windows-screenshot.png"
    source "$root/scripts/xvfb.sh"
    start_xvfb
    wine_prefix
    wine "$root/build/windows/carnot.exe" &
    sleep 15
    xwd -root -silent >"$root/build/windows-mingw/screen.xwd"
    python3 "$root/tests/windows/look.py" --png "$root/build/windows-mingw/screen.xwd" "$root/build/windows-screenshot.png"
    wineserver -k
    stop_xvfb
    echo "run.sh: screenshot saved to $root/build/windows-screenshot.png"
    exit 0
fi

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
QT_QPA_PLATFORM=xcb "$build/tests/xserver/xshot" "$root/build/screenshot.png"
kill "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
stop_xvfb
echo "run.sh: screenshot saved to $root/build/screenshot.png"
