# Sourced by scripts that need a private X server: start_xvfb starts Xvfb at 96 dpi on a
# display number it picks itself and exports DISPLAY; stop_xvfb ends it.
# Xvfb picks the number (-displayfd) because only the server can take one atomically: a
# script that looks for a free number first can lose it to another server starting at the
# same moment. -noreset: by default an X server resets when its last client leaves, dropping
# its root window's properties and, for a moment, new clients; when a session's first
# helper left just as the program under test connected, the program found no display (the
# screen-reader tests failed so about one run in eight).
start_xvfb() {
    local number
    exec {XVFB_FD}< <(exec Xvfb -displayfd 1 -noreset -screen 0 1280x1024x24 -dpi 96 -nolisten tcp \
                          +extension XTEST 2>/dev/null)
    XVFB_PID=$!
    # The number comes once the server listens.
    if ! read -r -t 30 -u "$XVFB_FD" number || [[ -z "$number" ]]; then
        echo "could not start Xvfb" >&2
        stop_xvfb
        return 1
    fi
    export DISPLAY=":$number"
}

stop_xvfb() {
    [[ -n "${XVFB_PID:-}" ]] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    [[ -n "${XVFB_FD:-}" ]] && exec {XVFB_FD}<&-
    XVFB_PID=
    XVFB_FD=
}
