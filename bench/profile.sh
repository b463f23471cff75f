#!/usr/bin/env bash
# Instruction counts from exec to the first painted panel, carnot beside bench/floor, under
# callgrind on a private Xvfb (1280 x 1024): a measure that a busy machine does not skew,
# as the wall clock of bench/run.sh does. Prints each program's total and the inclusive
# counts of the start-up work carnot does on top of the floor, then the dynamic loader's
# relocation figures. Uses the Release build of bench/run.sh (build/bench).
#   bench/profile.sh [CARNOT [OUT]]: another carnot binary (an older build, to compare) and
#   the folder for its results (default build/bench/profile).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build/bench"
carnot=$(realpath "${1:-$build/app/carnot}")
out=$(realpath -m "${2:-$build/profile}")
rm -rf "$out"
mkdir -p "$out"

programs=(carnot "$carnot" floor "$build/bench/floor")
for ((i = 0; i < ${#programs[@]}; i += 2)); do
    printf '#!/bin/sh\nexec valgrind --tool=callgrind --callgrind-out-file=%s/%s.%%p.cg %s\n' \
        "$out" "${programs[i]}" "${programs[i + 1]}" >"$out/${programs[i]}.sh"
    chmod +x "$out/${programs[i]}.sh"
done

exec {fd}< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null' EXIT
read -r -u "$fd" number
# callgrind_control dumps the counts so far the moment the panel shows painted.
DISPLAY=":$number" "$build/bench/startup" --runs 1 --deadline 600 --at-paint "callgrind_control --dump >/dev/null" \
    "$out/carnot.sh" "$out/floor.sh" >"$out/startup.txt"

for name in carnot floor; do
    # The dump of the process itself, not of a child it forked (D-Bus's autolaunch).
    callgrind_annotate --inclusive=yes --threshold=100 "$(ls "$out/$name".*.cg.1 | head -1)" \
        >"$out/$name.txt" 2>/dev/null
done
count() { grep -m1 -F -- "$2" "$out/$1.txt" | awk '{print $1}'; }
printf '%-44s %14s %14s\n' "instructions up to the first paint" carnot floor
printf '%-44s %14s %14s\n' "whole process" "$(grep -m1 -E '^ *[0-9,]+ +\(100' "$out/carnot.txt" | awk '{print $1}')" \
    "$(grep -m1 -E '^ *[0-9,]+ +\(100' "$out/floor.txt" | awk '{print $1}')"
while IFS='|' read -r what symbol; do
    printf '%-44s %14s %14s\n' "$what" "$(count carnot "$symbol")" "$(count floor "$symbol")"
done <<'ROWS'
fonts: Qt's font database|QFontDatabasePrivate::findFont
fonts: fontconfig matching|FcFontMatch
fonts: fontconfig sorting|FcFontSort
dynamic loader: relocations|_dl_relocate_object
JPEG pictures (all five)|toolkit::decodeJpeg
of which the four hidden picture holders|ui::TForm1::makeHolder
the close glyph's BMP (image format plugins)|QImage::QImage(QString const&
the close glyph's BMP (own reader)|toolkit::decodeBitmap
the lit pictures (at the first hover)|ui::TForm1::loadHoverPictures
Qt's Czech translation|toolkit::useCzechQtTexts
accessibility factory|toolkit::installAccessibility
the announcer|toolkit::Announcer::Announcer
sound player|toolkit::SoundPlayer::SoundPlayer
accessible interfaces made|QAccessible::queryAccessibleInterface
painting|QWidgetRepaintManager::paintAndFlush
ROWS

echo
echo "dynamic loader at start (LD_DEBUG=statistics):"
for ((i = 0; i < ${#programs[@]}; i += 2)); do
    # LD_DEBUG also reports on timeout itself; the program is the process with most relocations.
    DISPLAY=":$number" LD_DEBUG=statistics LD_DEBUG_OUTPUT="$out/ld-${programs[i]}" \
        timeout 3 "${programs[i + 1]}" >/dev/null 2>&1 || true
    read -r relocations cached < <(for f in "$out/ld-${programs[i]}".*; do
        echo "$(sed -n 's/.*number of relocations: *//p' "$f" | head -1) $(sed -n 's/.*relocations from cache: *//p' "$f" | head -1)"
    done | sort -n | tail -1)
    printf '  %-7s %6s relocations, %6s of them from the cache\n' "${programs[i]}" "$relocations" "$cached"
done
