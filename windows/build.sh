#!/usr/bin/env bash
# Cross-builds the Windows program into one folder (default build/windows): carnot.exe, one
# static 64-bit program that needs only DLLs every Windows has, and carnot.msi, which
# installs it for all users with Start-menu shortcuts, with carnot-sk.msi, carnot-en.msi
# and carnot-uk.msi, the same in the other languages. Needs Debian's mingw-w64 (the
# posix-thread compiler), fonttools, wixl and msibuild (msitools), python3-polib.
# Usage: windows/build.sh [output folder [mingw build folder]]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$(realpath -m "${1:-$root/build/windows}")
work=$(realpath -m "${2:-$out-mingw}")

if [[ ! -f "$work/build.ninja" ]]; then
    mkdir -p "$work"
    cmake -S "$root/windows" -B "$work" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$root/windows/mingw-w64.cmake" >"$work/configure.log" 2>&1 \
        || { cat "$work/configure.log" >&2; exit 1; }
fi
cmake --build "$work"

mkdir -p "$out"
cmp -s "$work/carnot.exe" "$out/carnot.exe" || cp "$work/carnot.exe" "$out/carnot.exe"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$work/CMakeCache.txt")
# The Czech installer, and one for each other language with its shortcuts' names
# (windows/make_msi.py, with Debian's own Python, which has python3-polib).
newer=$(find "$root/windows/carnot.wxs" "$root/windows/make_msi.py" "$root/windows/languages.py" "$root/po" -newer "$out/carnot.msi" 2>/dev/null || true)
if [[ ! "$out/carnot.msi" -nt "$out/carnot.exe" || -n "$newer" ]]; then
    # wixl finds the files the installer carries relative to the .wxs file's folder.
    cp "$root/windows/carnot.wxs" "$out/carnot.wxs"
    cp "$work/carnot.ico" "$out/carnot.ico"
    wixl_arguments=(--arch x64 -D Version="$version" -D Exe=carnot.exe -D Icon=carnot.ico)
    /usr/bin/python3 "$root/windows/make_msi.py" "$out/carnot.wxs" "$root/po" "$out" "${wixl_arguments[@]}"
    rm "$out/carnot.wxs" "$out/carnot.ico"
    mv "$out/carnot.msi.new" "$out/carnot.msi"
fi

# What the folder carries of others' work, with their terms.
"$root/scripts/notice.sh" "$out" carnot.exe \
    fonts-liberation:"Liberation Sans Narrow" \
    fonts-dejavu-core:"DejaVu Serif and DejaVu Sans" \
    fonts-dejavu-extra:"DejaVu Serif Italic" \
    libfast-float-dev:"fast_float" \
    mingw-w64-x86-64-dev:"the mingw-w64 run-time" \
    gcc-mingw-w64-x86-64-posix-runtime:"GCC's run-time libraries"
