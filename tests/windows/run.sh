#!/usr/bin/env bash
# The Windows program's tests under Wine, each on a private Xvfb, in a Wine prefix kept in
# the build folder (made once, about 45 s).
# Usage: tests/windows/run.sh <check> <windows output folder> <mingw build folder> [native program]
#   calc      the model's case table and random digest (calc_examples.exe) against the
#             native build's (the native calc_examples as the last argument)
#   drive     tst_windows.exe drives carnot.exe by window messages, under an English locale
#             (point as the separator) with Czech asked for by --lang=cs, and under a Czech
#             locale (comma), where Czech is the display language
#   behaviour the shared table of behaviour (tests/behaviour/table.txt) by behaviour.exe,
#             with keys and clicks as real input and the tones counted as X bells by the
#             native counter (its path as the last argument); CARNOT_BEHAVIOUR_TABLE,
#             CARNOT_BEHAVIOUR_TRACE and CARNOT_BEHAVIOUR_DESKTOP as behaviour.exe says
#   practice  carnot.exe --practice by tst_practice.exe: a round of class code 4821 with real
#             keys, the levels and the code, the way back to the calculator and again; the
#             tones told apart by the native counter (its path as the last argument) from
#             Wine's log of MessageBeep; then a screenshot of the practice in Czech and in
#             English with the feedback of a wrong answer (practice-cs.png, practice-en.png
#             in the mingw build folder's screenshots)
#   keys      real X key events (xdotool) on the Czech layout: digits typed with Shift, dead
#             keys refused
#   look      a screenshot of carnot.exe against one of the desktop program (its path as the
#             last argument): captions and fields at the same pixels, within two
#   diagram   carnot.exe --diagram with 600 K and 300 K typed: a screenshot (diagram.png in
#             the mingw build folder's screenshots) with the diagram below the panel
#   languages carnot.exe in each language, chosen as Windows has it (the display language,
#             which Wine takes from LC_ALL) and by --lang=…: tst_windows.exe --language reads
#             back its words and checks that the captions fit; a screenshot of each
#             (languages-<code>.png in the mingw build folder's screenshots) with the error
#             word of 300 K over 500 K, and one of the diagram in Ukrainian (the whole screen)
#   session   log-off (wineboot --end-session) ends the program with status 0
#   msi       msiexec installs carnot.msi, both shortcuts exist, an upgrade replaces it, and
#             uninstalling removes everything; each other language's carnot-<code>.msi has
#             its language, codepage and the shortcuts' names from its PO file, and the
#             Ukrainian one installs its Cyrillic shortcuts
#   versioninfo carnot.exe's version information read back through Windows's API
#             (versioninfo.exe): a string table per language, with the title from po/
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
check=$1
out=$(realpath "$2")
work=$(realpath "$3")
native=${4:-}

source "$root/scripts/xvfb.sh"
source "$here/wine-env.sh" "$work"
export LC_ALL=C.UTF-8 LANG=C.UTF-8
start_xvfb
# Xvfb resets itself, keyboard layout included, whenever its last client leaves: one
# client stays connected for the whole check.
xprop -root -spy >/dev/null 2>&1 &
holder=$!
cleanup() {
    wineserver -k 2>/dev/null || true
    kill "$holder" 2>/dev/null || true
    stop_xvfb
}
trap cleanup EXIT
wine_prefix
# A Windows path for a file here: Wine maps the Unix root to drive Z:.
winpath() { echo "Z:${1//\//\\}"; }

fail() {
    echo "FAIL $*" >&2
    exit 1
}

# Waits until carnot.exe's calculator is shown (Wine's first start in a new X server takes
# a few seconds).
wait_for_calculator() {
    local i
    for i in $(seq 1 300); do
        xdotool search --name '^Form1$' >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    fail "carnot.exe showed no calculator"
}

case "$check" in
calc)
    # Into a file first: Wine writes a file at once, but a pipe through its console slowly.
    status=0
    wine "$work/calc_examples.exe" >"$work/cases.txt" || status=$?
    tr -d '\r' <"$work/cases.txt"
    [[ $status == 0 ]] || fail "calc_examples.exe: $status cases failed"
    if [[ -n "$native" ]]; then
        wine "$work/calc_examples.exe" --dump >"$work/random-results.crlf"
        tr -d '\r' <"$work/random-results.crlf" >"$work/random-results.txt"
        "$native" --dump | cmp -s - "$work/random-results.txt" \
            || fail "random results differ from the native build's"
        echo "random results: identical to the native build's"
    fi
    ;;
drive)
    wine "$work/tst_windows.exe" "$(winpath "$out/carnot.exe")" --lang=cs | tr -d '\r'
    echo "-- again under a Czech locale (decimal comma)"
    LC_ALL=cs_CZ.UTF-8 LANG=cs_CZ.UTF-8 wine "$work/tst_windows.exe" "$(winpath "$out/carnot.exe")" | tr -d '\r'
    ;;
behaviour)
    [[ -n "$native" ]] || fail "behaviour needs the bell counter"
    bells="$work/bells.txt"
    rm -f "$bells"
    "$native" "$bells" &
    counter=$!
    for i in $(seq 1 100); do
        [[ -s "$bells" ]] && break
        sleep 0.1
    done
    [[ -s "$bells" ]] || fail "the bell counter did not start"
    # CARNOT_BEHAVIOUR_TABLE and CARNOT_BEHAVIOUR_TRACE as every face's driver reads them;
    # CARNOT_BEHAVIOUR_DESKTOP names the desktop's trace of the same table, whose tone counts
    # the driver waits for after each step.
    table=${CARNOT_BEHAVIOUR_TABLE:-$root/tests/behaviour/table.txt}
    extra=()
    if [[ -n "${CARNOT_BEHAVIOUR_TRACE:-}" ]]; then
        extra+=("$(winpath "$(realpath "$CARNOT_BEHAVIOUR_TRACE")")")
        [[ -z "${CARNOT_BEHAVIOUR_DESKTOP:-}" ]] || extra+=("$(winpath "$(realpath "$CARNOT_BEHAVIOUR_DESKTOP")")")
    fi
    status=0
    wine "$work/behaviour.exe" "$(winpath "$out/carnot.exe")" "$(winpath "$(realpath "$table")")" \
        "$(winpath "$bells")" "${extra[@]}" >"$work/behaviour.txt" || status=$?
    kill "$counter" 2>/dev/null || true
    tr -d '\r' <"$work/behaviour.txt"
    [[ $status == 0 ]] || fail "behaviour: $status scenarios failed"
    ;;
practice)
    [[ -n "$native" ]] || fail "practice needs the bell counter"
    # Wine's log of every MessageBeep with its sound, which tells the counter what rang.
    wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /d user32.MessageBeep /f >/dev/null 2>&1
    bells="$work/practice-bells.txt"
    log="$work/practice-relay.log"
    rm -f "$bells"
    : >"$log"
    "$native" "$bells" "$log" &
    counter=$!
    for i in $(seq 1 100); do
        [[ -s "$bells" ]] && break
        sleep 0.1
    done
    [[ -s "$bells" ]] || fail "the bell counter did not start"
    status=0
    WINEDEBUG=+relay wine "$work/tst_practice.exe" "$(winpath "$out/carnot.exe")" "$(winpath "$bells")" \
        >"$work/practice.txt" 2>"$log" || status=$?
    kill "$counter" 2>/dev/null || true
    tr -d '\r' <"$work/practice.txt"
    [[ $status == 0 ]] || fail "practice: $status checks failed"
    shots="$work/screenshots"
    mkdir -p "$shots"
    for code in cs en; do
        wine "$out/carnot.exe" --practice=4821 --lang=$code &
        app=$!
        wait_for_calculator
        # Level 1's first answer wrong: the panel with its feedback.
        wine "$work/tst_practice.exe" --wrong-answer || fail "practice in $code showed no feedback"
        sleep 1
        xwd -root -silent >"$shots/practice-$code.xwd"
        python3 "$here/look.py" --png "$shots/practice-$code.xwd" "$shots/practice-$code.png" \
            || fail "practice in $code: no panel on the screenshot"
        kill "$app" 2>/dev/null || true
        wait "$app" 2>/dev/null || true
        wineserver --wait
    done
    echo "practice: screenshots in $shots/practice-cs.png and practice-en.png"
    ;;
keys)
    setxkbmap cz
    setxkbmap -query | grep -q '^layout: *cz' || fail "no Czech layout"
    wine "$out/carnot.exe" --lang=cs &
    app=$!
    wait_for_calculator
    sleep 1
    field() { wine "$work/tst_windows.exe" --field "$1" | tr -d '\r'; }
    # The keyboard starts on the checked radio button; Tab goes to txtT1. On the Czech
    # layout the digits are the Shift level of the top row.
    xdotool key Tab
    xdotool key shift+plus shift+ecaron     # 1 2
    xdotool type --delay 30 '50'            # xdotool adds Shift itself
    [[ "$(field T1)" == 1250 ]] || fail "typed T1: '$(field T1)'"
    # A dead key followed by a letter composes é, which is refused; so is the bare ě.
    xdotool key dead_acute e ecaron a
    [[ "$(field T1)" == 1250 ]] || fail "composed letters reached T1: '$(field T1)'"
    xdotool key Tab
    xdotool type --delay 30 '300'
    result=$(field E)
    [[ "$result" == "76.00" ]] || fail "result of 1250/300: '$result'"
    # Enter and Escape are refused in a field, not taken by the dialog manager.
    xdotool key Return Escape
    [[ "$(field T2)" == 300 ]] || fail "Enter changed T2"
    echo "keys: 1250 and 300 typed on the Czech layout give $result; é, ě, a, Enter and Escape refused"
    xdotool key alt+F4
    wait "$app" || fail "Alt+F4 ended carnot.exe with status $?"
    echo "keys: Alt+F4 ends with status 0"
    ;;
look)
    [[ -n "$native" ]] || fail "look needs the desktop program"
    shots="$work/screenshots"
    mkdir -p "$shots"
    # A screenshot once the panel is painted, and a second later for the last strokes.
    shoot() {
        local i
        for i in $(seq 1 60); do
            xwd -root -silent >"$1"
            python3 "$here/look.py" --shown "$1" 2>/dev/null && break
            sleep 0.5
        done
        sleep 1
        xwd -root -silent >"$1"
    }
    QT_QPA_PLATFORM=xcb "$native" &
    desktop=$!
    shoot "$shots/desktop.xwd"
    kill "$desktop"
    wait "$desktop" 2>/dev/null || true
    wine "$out/carnot.exe" --lang=cs &
    app=$!
    shoot "$shots/windows.xwd"
    python3 "$here/look.py" "$shots/desktop.xwd" "$shots/windows.xwd" "$shots"
    kill "$app" 2>/dev/null || true
    ;;
diagram)
    shots="$work/screenshots"
    mkdir -p "$shots"
    wine "$out/carnot.exe" --diagram --lang=cs &
    app=$!
    wait_for_calculator
    field() { wine "$work/tst_windows.exe" --field "$1" | tr -d '\r'; }
    wine "$work/tst_windows.exe" --type T1 600
    wine "$work/tst_windows.exe" --type T2 300
    for i in $(seq 1 100); do
        [[ "$(field E)" == "50.00" ]] && break
        sleep 0.1
    done
    [[ "$(field E)" == "50.00" ]] || fail "600 K and 300 K typed, the result is '$(field E)'"
    # The result is shown; the screenshot is taken once the diagram shows it too.
    status=1
    for i in $(seq 1 20); do
        xwd -root -silent >"$shots/diagram.xwd"
        status=0
        python3 "$here/look.py" --diagram "$shots/diagram.xwd" "$shots/diagram.png" >"$shots/diagram.txt" || status=$?
        [[ $status == 0 ]] && break
        sleep 0.5
    done
    cat "$shots/diagram.txt"
    [[ $status == 0 ]] || fail "diagram: see $shots/diagram.png"
    echo "diagram: drawn below the panel, scaled to the screen ($shots/diagram.png)"
    kill "$app" 2>/dev/null || true
    ;;
languages)
    shots="$work/screenshots"
    mkdir -p "$shots"
    # The locale Wine gets, carnot.exe's argument, the language it must then speak, and the
    # screenshot's name. Under Wine the Unix locale is the display language; under C, Czech.
    runs=(
        "C.UTF-8|--lang=cs|cs|cs"
        "sk_SK.UTF-8||sk|sk"
        "C.UTF-8|--lang=en|en|en"
        "uk_UA.UTF-8|--lang=uk|uk|uk"
        "C.UTF-8|--lang=qps|qps|qps"
        "uk_UA.UTF-8||uk|"
        "C.UTF-8||cs|"
        "en_GB.UTF-8||en|"
        "sk_SK.UTF-8|--lang=en|en|"
        "sk_SK.UTF-8|--lang=xx|sk|"
        "C.UTF-8|--lang=uk --diagram|uk|uk-diagram"
    )
    failures=0
    for run in "${runs[@]}"; do
        IFS='|' read -r locale argument code shot <<<"$run"
        echo "-- LC_ALL=$locale carnot.exe $argument: $code"
        LC_ALL=$locale LANG=$locale wine "$out/carnot.exe" $argument &
        app=$!
        wait_for_calculator
        wine "$work/tst_windows.exe" --language "$code" | tr -d '\r' >"$work/language.txt" || failures=$((failures + 1))
        grep -v '^ok' "$work/language.txt" || true
        if [[ -n "$shot" ]]; then
            # The error word is written; the screenshot once the panel shows it.
            sleep 1
            xwd -root -silent >"$shots/languages-$shot.xwd"
            python3 "$here/look.py" "$([[ $argument == *--diagram* ]] && echo --screen || echo --png)" \
                "$shots/languages-$shot.xwd" "$shots/languages-$shot.png" || failures=$((failures + 1))
        fi
        kill "$app" 2>/dev/null || true
        wait "$app" 2>/dev/null || true
        wineserver --wait
    done
    [[ $failures == 0 ]] || fail "languages: $failures runs failed"
    echo "languages: every language speaks its own words and its captions fit ($shots/languages-*.png)"
    ;;
session)
    wine "$out/carnot.exe" &
    app=$!
    wait_for_calculator
    wineboot --end-session >/dev/null 2>&1 || true
    status=0
    wait "$app" || status=$?
    [[ $status == 0 ]] || fail "log-off ended carnot.exe with status $status"
    echo "session: log-off ends carnot.exe with status 0"
    ;;
msi)
    programs="$WINEPREFIX/drive_c/Program Files/Carnot"
    # Windows puts an all-users shortcut under ProgramData; Wine's msiexec puts it under the
    # user's own Start menu.
    menu="Microsoft/Windows/Start Menu/Programs"
    shortcut_exists() {
        local link
        for link in "Carnot.lnk" "Carnot s diagramem.lnk" "Carnot – procvičování.lnk"; do
            [[ -f "$WINEPREFIX/drive_c/ProgramData/$menu/$link" \
                || -f "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/$menu/$link" ]] || return 1
        done
    }
    # Neither shortcut left: the check after uninstalling.
    no_shortcut() {
        ! compgen -G "$WINEPREFIX/drive_c/ProgramData/$menu/Carnot*.lnk" >/dev/null \
            && ! compgen -G "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/$menu/Carnot*.lnk" >/dev/null
    }
    wine msiexec /i "$(winpath "$out/carnot.msi")" /qn || fail "msiexec /i"
    wineserver --wait
    [[ -f "$programs/carnot.exe" ]] || fail "carnot.exe not installed"
    wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null | tr -d '\r' \
        | grep -q 'DisplayName.*REG_SZ.*Carnot' || fail "not among the installed programs"
    cmp -s "$programs/carnot.exe" "$out/carnot.exe" || fail "installed carnot.exe differs"
    shortcut_exists || fail "no Start-menu shortcuts Carnot, Carnot s diagramem and Carnot – procvičování"
    # The second starts the program with the diagram, the third with the practice: their
    # arguments, UTF-16 in the links.
    for pair in "Carnot s diagramem:--diagram" "Carnot – procvičování:--practice"; do
        python3 - "${pair#*:}" "$WINEPREFIX"/drive_c/{ProgramData,users/"$(id -un)"/AppData/Roaming}/"$menu/${pair%%:*}.lnk" <<'PY' \
            || fail "${pair%%:*} does not start carnot.exe ${pair#*:}"
import os, sys
links = [open(p, "rb").read() for p in sys.argv[2:] if os.path.exists(p)]
sys.exit(not any(sys.argv[1].encode("utf-16-le") in link for link in links))
PY
    done
    # A newer version upgrades in place: one product afterwards, at the new version.
    next="$work/carnot-next"
    mkdir -p "$next"
    cp "$out/carnot.exe" "$root/windows/carnot.wxs" "$next/"
    cp "$work/carnot.ico" "$next/"
    /usr/bin/python3 "$root/windows/make_msi.py" "$next/carnot.wxs" "$root/po" "$next" \
        --arch x64 -D Version=99.0.0 -D Exe=carnot.exe -D Icon=carnot.ico
    mv "$next/carnot.msi.new" "$next/carnot.msi"
    wine msiexec /i "$(winpath "$next/carnot.msi")" /qn || fail "msiexec /i of the newer version"
    wineserver --wait
    products=$(wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null \
        | tr -d '\r' | grep -c 'DisplayName.*REG_SZ.*Carnot' || true)
    [[ "$products" == 1 ]] || fail "after the upgrade $products products named Carnot are installed"
    wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null | tr -d '\r' \
        | grep -q 'DisplayVersion.*99\.0\.0' || fail "the upgrade did not install the new version"
    [[ -f "$programs/carnot.exe" ]] && shortcut_exists || fail "the upgrade lost the program or the shortcut"
    wine msiexec /x "$(winpath "$next/carnot.msi")" /qn || fail "msiexec /x"
    wineserver --wait
    [[ ! -e "$programs" ]] || fail "Program Files\\Carnot left behind: $(ls -A "$programs")"
    no_shortcut || fail "shortcut left behind"
    ! wine reg query 'HKLM\Software\carnot' >/dev/null 2>&1 || fail "registry key left behind"

    # Each language's installer: its language and codepage, and its shortcuts named as its PO
    # file translates the Czech ones (the Czech one's as the .wxs names them), read back from
    # the package's own table.
    /usr/bin/python3 - "$root/windows/carnot.wxs" "$root/po" "$out" <<'PY' || fail "a translated installer"
import os, re, subprocess, sys
import polib
wxs, po_dir, out = sys.argv[1:]
czech = dict(re.findall(r'<Shortcut Id="([^"]+)" Name="([^"]+)"', open(wxs, encoding="utf-8").read()))
assert len(czech) == 3, czech
languages = {"cs": ("1029", "1250"), "sk": ("1051", "1250"), "en": ("1033", "1252"), "uk": ("1058", "1251")}
codes = sorted(p[:-3] for p in os.listdir(po_dir) if p.endswith(".po") and p != "qps.po")
assert codes == sorted(set(languages) - {"cs"}), codes
def table(msi, name):
    text = subprocess.run(["msiinfo", "export", msi, name], check=True, capture_output=True).stdout
    return [line.split("\t") for line in text.decode("utf-8").replace("\r", "").split("\n")[3:] if line]
for code in ["cs", *codes]:
    if code == "cs":
        msi = os.path.join(out, "carnot.msi")
        want = czech
    else:
        msi = os.path.join(out, f"carnot-{code}.msi")
        po = polib.pofile(os.path.join(po_dir, f"{code}.po"))
        want = {shortcut: po.find(name, msgctxt=None).msgstr for shortcut, name in czech.items()}
    got = {row[0]: row[2] for row in table(msi, "Shortcut")}
    assert got == want and all(want.values()), (code, got, want)
    language, codepage = languages[code]
    properties = dict(row[:2] for row in table(msi, "Property"))
    assert properties["ProductLanguage"] == language, (code, properties["ProductLanguage"])
    forced = subprocess.run(["msiinfo", "export", msi, "_ForceCodepage"], check=True, capture_output=True).stdout
    assert forced.split(b"\r\n")[2].split(b"\t")[0] == codepage.encode(), (code, forced)
    summary = subprocess.run(["msiinfo", "suminfo", msi], check=True, capture_output=True, text=True).stdout
    assert f"Template: x64;{language}" in summary, (code, summary)
    print(f"{os.path.basename(msi)}: {', '.join(want.values())}")
PY
    # The Cyrillic names survive the codepage into the shortcuts' files: the Ukrainian
    # installer installs and uninstalls its own shortcuts.
    uk_names=$(/usr/bin/python3 -c 'import polib, sys; po = polib.pofile(sys.argv[1]); [print(po.find(m, msgctxt=None).msgstr) for m in ("Carnot", "Carnot s diagramem", "Carnot – procvičování")]' "$root/po/uk.po")
    wine msiexec /i "$(winpath "$out/carnot-uk.msi")" /qn || fail "msiexec /i carnot-uk.msi"
    wineserver --wait
    while IFS= read -r name; do
        [[ -f "$WINEPREFIX/drive_c/ProgramData/$menu/$name.lnk" \
            || -f "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/$menu/$name.lnk" ]] \
            || fail "carnot-uk.msi made no shortcut $name.lnk: $(ls "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/$menu")"
    done <<<"$uk_names"
    wine msiexec /x "$(winpath "$out/carnot-uk.msi")" /qn || fail "msiexec /x carnot-uk.msi"
    wineserver --wait
    [[ ! -e "$programs" ]] || fail "carnot-uk.msi left Program Files\\Carnot behind"
    while IFS= read -r name; do
        [[ ! -e "$WINEPREFIX/drive_c/ProgramData/$menu/$name.lnk" \
            && ! -e "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/$menu/$name.lnk" ]] \
            || fail "carnot-uk.msi left $name.lnk behind"
    done <<<"$uk_names"
    echo "msi: installs, upgrades in place and uninstalls cleanly, in every language"
    ;;
versioninfo)
    # carnot.exe's version information as Windows reads it: Czech first, then each other
    # language with its title from its PO file, the rest the same in every language.
    wine "$work/versioninfo.exe" "$(winpath "$out/carnot.exe")" "$(winpath "$work/versioninfo.txt")" \
        || fail "versioninfo.exe could not read carnot.exe's version information"
    /usr/bin/python3 - "$root/po" "$work/versioninfo.txt" "$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$work/CMakeCache.txt")" <<'PY' \
        || fail "carnot.exe's version information"
import os, sys
import polib
po_dir, read, version = sys.argv[1:]
czech = "Účinnost Carnotova stroje"
want = [("0405", czech)]
for code, language in (("sk", "041b"), ("en", "0409"), ("uk", "0422")):
    entry = polib.pofile(os.path.join(po_dir, f"{code}.po")).find(czech, msgctxt=None)
    assert entry and entry.msgstr and entry.msgstr != czech, (code, entry)
    want.append((language, entry.msgstr))
got = open(read, encoding="utf-8").read().splitlines()
print("\n".join(got))
assert len(got) == len(want), got
for line, (language, title) in zip(got, want):
    assert line == (f"{language} 04b0 FileDescription={title} ProductName={title} CompanyName=carnot "
                    f"FileVersion={version}"), (line, language, title)
PY
    echo "versioninfo: the title in Czech, Slovak, English and Ukrainian"
    ;;
*)
    fail "unknown check $check"
    ;;
esac
