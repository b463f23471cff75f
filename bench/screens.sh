# Sourced by the start-up benchmarks (bench/run.sh, bench/windows.sh): the screen sizes they
# measure at, each on a private Xvfb started with that size, and the start-up measurement
# with the load average around it.
screen_sizes=(1280x1024 1920x1080 3840x2160)

# start_screen WIDTHxHEIGHT: an Xvfb of that size at 96 dpi, as DISPLAY until stop_screen.
start_screen() {
    exec {screen_fd}< <(exec Xvfb -displayfd 1 -screen 0 "${1}x24" -dpi 96 -nolisten tcp 2>/dev/null)
    screen_pid=$!
    local number
    read -r -u "$screen_fd" number
    screen_display_before=${DISPLAY-}
    export DISPLAY=":$number"
}

stop_screen() {
    [[ -n "${screen_pid:-}" ]] || return 0
    kill "$screen_pid" 2>/dev/null || true
    wait "$screen_pid" 2>/dev/null || true
    exec {screen_fd}<&-
    screen_pid=
    if [[ -n "$screen_display_before" ]]; then export DISPLAY=$screen_display_before; else unset DISPLAY; fi
}

# measure_startup RESULT STARTUP-ARGUMENTS...: bench/startup on the screen, its output shown
# and kept in RESULT with the one-minute load average before and after (the ratios mean
# little on a busy machine).
measure_startup() {
    local result=$1
    shift
    local before
    before=$(cut -d' ' -f1 /proc/loadavg)
    "$@" | tee "$result"
    echo "load $before $(cut -d' ' -f1 /proc/loadavg)" >>"$result"
}

# The line under a summary: the range of the load averages the results in FOLDER were taken at.
load_note() {
    echo "start-up ratios measured with $(nproc) processors at a load of $(grep -h '^load' "$1"/startup-*.txt \
        | awk '{ for (i = 2; i <= 3; ++i) { if (min == "" || $i < min) min = $i; if ($i > max) max = $i } }
               END { printf "%s-%s", min, max }') (one-minute average; above $(nproc) the machine was busy)"
}
