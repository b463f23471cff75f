# Sourced by the screen-reader tests: a desktop session of their own, private to one run.
# start_session DIR starts a private Xvfb, a session bus, the accessibility bus and its
# registry, and a speech-dispatcher whose only voice appends each utterance, one a line, to
# DIR/said.txt; start_orca then starts Orca on it. stop_session ends all of it.
here_session=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here_session/../../scripts/xvfb.sh"

SESSION_PIDS=()

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
    local seconds=$1 i
    shift
    for ((i = 0; i < seconds * 10; i++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

start_session() {
    SESSION_DIR=$1
    mkdir -p "$SESSION_DIR/home" "$SESSION_DIR/runtime" "$SESSION_DIR/speech/modules" "$SESSION_DIR/orca"
    chmod 700 "$SESSION_DIR/runtime"
    # Nothing of the machine's own desktop: its settings, its buses, its sound card.
    export HOME="$SESSION_DIR/home" XDG_RUNTIME_DIR="$SESSION_DIR/runtime"
    export XDG_CONFIG_HOME="$SESSION_DIR/home/.config" XDG_DATA_HOME="$SESSION_DIR/home/.local/share"
    export XDG_CACHE_HOME="$SESSION_DIR/home/.cache" GSETTINGS_BACKEND=memory NO_AT_BRIDGE=0
    unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SESSION_MANAGER WAYLAND_DISPLAY
    printf 'pcm.!default { type null }\nctl.!default { type null }\n' >"$HOME/.asoundrc"

    start_xvfb || return 1

    local address
    address=$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=2 \
                  --address="unix:path=$XDG_RUNTIME_DIR/bus" 2>"$SESSION_DIR/dbus.pid") || return 1
    export DBUS_SESSION_BUS_ADDRESS=$address
    SESSION_PIDS+=("$(cat "$SESSION_DIR/dbus.pid")")

    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$SESSION_DIR/at-spi.log" 2>&1 &
    SESSION_PIDS+=($!)
    wait_for 20 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        || { echo "the accessibility bus did not start" >&2; return 1; }

    # Each utterance as the voice receives it: Orca's own debug log is written in chunks.
    : >"$SESSION_DIR/said.txt"
    cat >"$SESSION_DIR/speech/speechd.conf" <<CONF
LogLevel 3
LogDir "$SESSION_DIR/speech"
DefaultModule said
AddModule "said" "sd_generic" "said.conf"
DefaultLanguage "cs"
AudioOutputMethod "alsa"
CONF
    cat >"$SESSION_DIR/speech/modules/said.conf" <<CONF
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >>'$SESSION_DIR/said.txt'"
AddVoice "cs" "MALE1" "said"
AddVoice "en" "MALE1" "said"
AddVoice "sk" "MALE1" "said"
AddVoice "uk" "MALE1" "said"
GenericLanguage "cs" "cs" "utf-8"
GenericLanguage "en" "en" "utf-8"
GenericLanguage "sk" "sk" "utf-8"
GenericLanguage "uk" "uk" "utf-8"
CONF
    export SPEECHD_ADDRESS="unix_socket:$SESSION_DIR/speech/socket"
    speech-dispatcher -s -t 0 -C "$SESSION_DIR/speech" -c unix_socket -S "$SESSION_DIR/speech/socket" \
        >"$SESSION_DIR/speech/stdout.log" 2>&1 &
    SESSION_PIDS+=($!)
    wait_for 20 test -S "$SESSION_DIR/speech/socket" \
        || { echo "speech-dispatcher did not start" >&2; return 1; }
}

# Orca in Czech, with preferences of its own.
start_orca() {
    LANG=cs_CZ.UTF-8 LANGUAGE=cs LC_ALL=cs_CZ.UTF-8 \
        orca --replace -u "$SESSION_DIR/orca" ${ORCA_DEBUG:+--debug-file "$SESSION_DIR/orca-debug.txt"} >"$SESSION_DIR/orca.log" 2>&1 &
    ORCA_PID=$!
}

stop_orca() {
    [[ -n "${ORCA_PID:-}" ]] || return 0
    kill -TERM "$ORCA_PID" 2>/dev/null
    local i
    for ((i = 0; i < 50; i++)); do
        kill -0 "$ORCA_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$ORCA_PID" 2>/dev/null
    wait "$ORCA_PID" 2>/dev/null
    ORCA_PID=
}

stop_session() {
    stop_orca
    local pid
    for pid in "${SESSION_PIDS[@]}"; do
        kill "$pid" 2>/dev/null
    done
    for pid in "${SESSION_PIDS[@]}"; do
        wait "$pid" 2>/dev/null
    done
    SESSION_PIDS=()
    stop_xvfb
}
