#!/usr/bin/env bash
# The Debian package as a school's administrator gets it: built by CPack from this build,
# accepted by lintian without an error or a warning, unpacked into a fresh root, its menu
# entry, AppStream data, manual pages and copyright checked there, its dependencies
# satisfied by this machine, and the installed program started the way the menu starts it,
# on a private X server, where it must show its windows and exit 0 on Alt+F4.
#   packaging.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$1
app_id=cz.fyzika.Carnot

if ! command -v dpkg-deb >/dev/null || ! command -v dpkg-shlibdeps >/dev/null; then
    echo "SKIP: dpkg-deb or dpkg-shlibdeps (Debian packages dpkg, dpkg-dev) is missing: no .deb can be built here"
    exit 77
fi

work=$(mktemp -d)
program=
source "$here/../../scripts/xvfb.sh"
finish() {
    [[ -n "$program" ]] && kill "$program" 2>/dev/null
    stop_xvfb
    rm -rf "$work"
}
trap finish EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

if ! cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    fail "cpack could not build the package"
fi
deb=$(echo "$work"/out/*.deb)
[[ -f "$deb" ]] || fail "cpack made no .deb"
echo "built $(basename "$deb")"

# Debian's own checker. Its overrides (shipped in the package, each with its reason) are
# the only tags let through.
command -v lintian >/dev/null || fail "lintian (Debian package lintian) is missing"
lintian_status=0
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || lintian_status=$?
grep -v 'running with root privileges' "$work/lintian.log" || true
(( lintian_status == 0 )) || fail "lintian reports errors or warnings"

# Every dependency must be one this machine, which runs the program, satisfies: catches a
# misspelt name as well as a library dpkg-shlibdeps failed to see.
depends=$(dpkg-deb -f "$deb" Depends)
for runtime in fonts-liberation fonts-dejavu-core qt6-translations-l10n; do
    [[ ",$depends," == *", $runtime,"* || ",$depends," == *",$runtime,"* ]] || fail "Depends lacks $runtime: $depends"
done
[[ "$depends" == *libqt6widgets6* && "$depends" == *libjpeg* && "$depends" == *libsdl2* ]] \
    || fail "Depends lacks the libraries dpkg-shlibdeps should have found: $depends"
satisfied() {   # one alternative: "name" or "name (op version)"
    local name op version installed
    read -r name op version <<<"$(echo "$1" | tr -d '()')"
    installed=$(dpkg-query -W -f='${Status} ${Version}' "$name" 2>/dev/null) || return 1
    [[ "$installed" == "install ok installed "* ]] || return 1
    [[ -z "$op" ]] || dpkg --compare-versions "${installed##* }" "$op" "$version"
}
IFS=',' read -ra items <<<"$depends"
for item in "${items[@]}"; do
    ok=0
    IFS='|' read -ra alternatives <<<"$item"
    for alternative in "${alternatives[@]}"; do
        satisfied "$(echo "$alternative" | xargs)" && ok=1 && break
    done
    (( ok )) || fail "dependency not satisfied on this machine: $item"
done

root="$work/root"
dpkg -x "$deb" "$root"
share="$root/usr/share"
for file in usr/bin/carnot "usr/share/applications/$app_id.desktop" "usr/share/metainfo/$app_id.metainfo.xml" \
    "usr/share/icons/hicolor/scalable/apps/$app_id.svg" usr/share/doc/carnot/copyright \
    usr/share/man/man1/carnot.1.gz usr/share/man/cs/man1/carnot.1.gz; do
    [[ -f "$root/$file" ]] || fail "the package lacks /$file"
done
for size in 16 22 24 32 48 64 128 256; do
    png="$share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    [[ -f "$png" ]] || fail "no ${size}x${size} icon"
    [[ "$(file -b "$png")" == "PNG image data, $size x $size,"* ]] || fail "$png is not ${size}x${size}: $(file -b "$png")"
done

desktop="$share/applications/$app_id.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the installed entry"
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli rejects the installed metadata"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$share/metainfo/$app_id.metainfo.xml" \
    || fail "the AppStream data names another licence"
grep -q '^License: GPL-3+$' "$share/doc/carnot/copyright" || fail "the copyright file names another licence"
grep -qx "Icon=$app_id" "$desktop" || fail "the entry names another icon"
grep -qx "Categories=Education;Science;Physics;" "$desktop" || fail "the entry's categories changed"
# Czech is the entry's own language, the others come from the translations.
grep -qx 'Name=Účinnost Carnotova stroje' "$desktop" || fail "the menu's Czech name changed"
for code in sk en uk; do
    grep -q "^Name\[$code\]=" "$desktop" || fail "the menu has no name in '$code'"
done
# The main entry's command, and its action's, which shows the diagram as well.
exec_line=$(sed -n '/^\[Desktop Entry\]/,/^\[/s/^Exec=//p' "$desktop")
[[ -x "$root/usr/bin/${exec_line%% *}" ]] || fail "Exec=$exec_line is not the installed program"
grep -qx 'Actions=diagram;practice;' "$desktop" || fail "the entry offers no actions with the diagram and the practice"
action_exec=$(sed -n '/^\[Desktop Action diagram\]/,/^\[/s/^Exec=//p' "$desktop")
action_name=$(sed -n '/^\[Desktop Action diagram\]/,/^\[/s/^Name=//p' "$desktop")
[[ "$action_exec" == "$exec_line --diagram" ]] || fail "the action runs '$action_exec'"
[[ "$action_name" == "Carnot s diagramem" ]] || fail "the action is called '$action_name'"
practice_exec=$(sed -n '/^\[Desktop Action practice\]/,/^\[/s/^Exec=//p' "$desktop")
practice_name=$(sed -n '/^\[Desktop Action practice\]/,/^\[/s/^Name=//p' "$desktop")
[[ "$practice_exec" == "$exec_line --practice" ]] || fail "the practice action runs '$practice_exec'"
[[ "$practice_name" == "Carnot – procvičování" ]] || fail "the practice action is called '$practice_name'"
for code in sk en uk; do
    sed -n '/^\[Desktop Action practice\]/,/^\[/p' "$desktop" | grep -q "^Name\[$code\]=" \
        || fail "the practice action has no name in '$code'"
done
for page in usr/share/man/man1/carnot.1.gz usr/share/man/cs/man1/carnot.1.gz; do
    zcat "$root/$page" | grep -qF -- '\-\-diagram' || fail "/$page does not describe --diagram"
    zcat "$root/$page" | grep -qF -- '\-\-practice' || fail "/$page does not describe --practice"
done

# Started as the menu starts it, with the installed files first on the paths: the calculator
# shows (centred, without the diagram) and the program exits 0 on Alt+F4.
start_xvfb
export QT_QPA_PLATFORM=xcb PATH="$root/usr/bin:$PATH" XDG_DATA_DIRS="$share:${XDG_DATA_DIRS:-/usr/share}"
run_as_the_menu_does() {   # COMMAND EXPECTED_POSITION (empty: anywhere)
    local command=$1 position=$2 calculator= status=0
    $command >"$work/carnot.log" 2>&1 &
    program=$!
    for _ in $(seq 1 200); do
        for window in $(xdotool search --onlyvisible --pid "$program" 2>/dev/null || true); do
            [[ "$(xdotool getwindowgeometry "$window")" == *"Geometry: 688x376"* ]] && calculator=$window
        done
        [[ -n "$calculator" ]] && break
        kill -0 "$program" 2>/dev/null || break
        sleep 0.1
    done
    [[ -n "$calculator" ]] || { cat "$work/carnot.log"; fail "'$command' showed no calculator window"; }
    if [[ -n "$position" ]]; then
        [[ "$(xdotool getwindowgeometry "$calculator")" == *"Position: $position"* ]] \
            || fail "the calculator is not centred: $(xdotool getwindowgeometry "$calculator")"
    fi
    sleep 0.3
    xdotool key alt+F4
    for _ in $(seq 1 100); do
        kill -0 "$program" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$program" 2>/dev/null && fail "'$command' did not end on Alt+F4"
    wait "$program" || status=$?
    program=
    if (( status != 0 )) || grep -q -e Sanitizer -e 'runtime error' "$work/carnot.log"; then
        cat "$work/carnot.log"
        fail "'$command' exited with $status"
    fi
}
run_as_the_menu_does "$exec_line" 296,324
run_as_the_menu_does "$action_exec" ""
# The practice panel stands where the calculator would.
run_as_the_menu_does "$practice_exec" 296,324
echo "the installed program started, from the entry and from its actions, showed the calculator and exited 0 on Alt+F4"
