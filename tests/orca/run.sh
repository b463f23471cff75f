#!/usr/bin/env bash
# The calculator with assistive technology on a desktop session of the test's own (see
# session.sh), with Czech settings:
#   run.sh speech CARNOT            Orca on the real program: what a blind pupil hears
#   run.sh writes CARNOT            an AT-SPI client writing into the fields
#   run.sh diagram CARNOT           the diagram (--diagram) as an AT-SPI client finds it
#   run.sh names CARNOT CODE WAY    the names over AT-SPI in another language, CODE ("sk"),
#                                   chosen the WAY a pupil chooses it: "--lang" (carnot
#                                   --lang=CODE) or "LANGUAGE" (LANGUAGE=CODE carnot)
#   run.sh speech-name CARNOT CODE  Orca reading T₁'s name in that language (LANGUAGE=CODE)
#   run.sh practice CARNOT CODE     the practice panel's names and feedback over AT-SPI, in
#                                   the language CODE (carnot --practice=4821 --lang=CODE)
#   run.sh events TST_ACCESSIBILITY the Qt-level tests that need Qt's accessibility on
# ORCA_DEBUG=1 keeps the folder with Orca's debug log, the speech and the program's output.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/session.sh"

mode=$1
program=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/carnot-orca.XXXXXX")
carnot_pid=

finish() {
    local status=$?
    [[ -n "$carnot_pid" ]] && kill "$carnot_pid" 2>/dev/null && wait "$carnot_pid" 2>/dev/null
    stop_session
    if (( status != 0 )) || [[ -n "${ORCA_DEBUG:-}" ]]; then
        echo "--- left in $work" >&2
    else
        rm -rf "$work"
    fi
    exit "$status"
}
trap finish EXIT

start_session "$work" || exit 1
export LANG=cs_CZ.UTF-8 LC_ALL=cs_CZ.UTF-8 QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# The program speaks the language gettext would pick: the caller's list of languages is not
# the test's.
unset LANGUAGE
# The sanitizers' leak report is the other tests' business; here it would only slow the end.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

# Debian's Python, which has the AT-SPI bindings, whatever python3 the PATH finds first.
python=/usr/bin/python3

case "$mode" in
speech)
    start_orca
    # The calculator starts once Orca listens, as on a pupil's desktop where the screen reader
    # runs first: Orca then meets the window as it becomes active, and how soon it speaks shows.
    timeout 60 "$python" "$here/common.py" wait-for-application orca \
        || { echo "Orca did not come onto the accessibility bus" >&2; exit 1; }
    # The focus events on the accessibility bus, which Orca works through before it speaks.
    a11y=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress)
    dbus-monitor --address "${a11y// /}" "type='signal',interface='org.a11y.atspi.Event.Focus'" \
        >"$work/focus-events.txt" 2>&1 &
    SESSION_PIDS+=($!)
    wait_for 20 test -s "$work/focus-events.txt" || { echo "dbus-monitor did not start" >&2; exit 1; }
    "$program" >"$work/carnot.log" 2>&1 &
    carnot_pid=$!
    timeout 150 "$python" "$here/speech.py" "$work/said.txt" "$work/focus-events.txt"
    ;;
writes)
    "$program" >"$work/carnot.log" 2>&1 &
    carnot_pid=$!
    timeout 150 "$python" "$here/writes.py"
    ;;
diagram)
    "$program" --diagram >"$work/carnot.log" 2>&1 &
    carnot_pid=$!
    timeout 150 "$python" "$here/diagram.py"
    ;;
names)
    code=$3
    case "$4" in
    --lang) "$program" --lang="$code" >"$work/carnot.log" 2>&1 & ;;
    LANGUAGE) LANGUAGE=$code "$program" >"$work/carnot.log" 2>&1 & ;;
    *) echo "unknown way $4" >&2; exit 2 ;;
    esac
    carnot_pid=$!
    timeout 150 "$python" "$here/names.py" "$code" "$here/../../po/$code.po" "$carnot_pid"
    ;;
speech-name)
    code=$3
    start_orca
    timeout 60 "$python" "$here/common.py" wait-for-application orca \
        || { echo "Orca did not come onto the accessibility bus" >&2; exit 1; }
    LANGUAGE=$code "$program" >"$work/carnot.log" 2>&1 &
    carnot_pid=$!
    timeout 150 "$python" "$here/speech_name.py" "$code" "$here/../../po/$code.po" "$work/said.txt"
    ;;
practice)
    code=$3
    "$program" --practice=4821 --lang="$code" >"$work/carnot.log" 2>&1 &
    carnot_pid=$!
    po=-
    [[ "$code" != cs ]] && po="$here/../../po/$code.po"
    timeout 150 "$python" "$here/practice_names.py" "$code" "$po"
    ;;
events)
    "$program" "${@:3}"
    ;;
*)
    echo "unknown mode $mode" >&2
    exit 2
    ;;
esac
