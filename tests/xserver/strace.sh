#!/usr/bin/env bash
# The program writes nothing and opens no network connection: strace.sh CARNOT runs a
# scripted session (typing, a variant change, the commentary played, stopped, played again
# and the program ended with Alt+F4 while it plays) under strace -f on a private Xvfb,
# with the sound library's own choice of audio driver, and fails on
#   - a file opened (or an attempt to open one) for writing, or a file or directory
#     created, renamed, linked or removed, anywhere but under /dev, /tmp and the per-user
#     runtime directory;
#   - a socket of the AF_INET or AF_INET6 family.
# The runtime directory ($XDG_RUNTIME_DIR, /run/user/<uid> in a desktop session) is the
# session's private scratch place: it lives in memory, only its user can enter it, and it
# goes when the user logs out. Qt makes sure it exists (its Unix services look there for a
# flatpak-info file, and QStandardPaths creates the directory when it is missing), and the
# sound server's client library makes its socket directory in it. Nothing there outlives
# the session, so neither counts as the program writing anything.
# The session runs with a fresh home and runtime directory outside /tmp, as a desktop
# session has them, so that a write to either would show.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
carnot=$1
source "$here/../../scripts/xvfb.sh"

if ! strace -f -qq -o /dev/null true 2>/dev/null; then
    echo "SKIP: strace cannot trace here (ptrace is not permitted)"
    exit 77
fi

work=$(mktemp -d -p "$PWD" strace.XXXXXX)
cleanup() {
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/home" "$work/runtime"
log="$work/strace.log"

start_xvfb
# LeakSanitizer cannot run under ptrace; the other tests look for leaks. A session bus of
# the session's own, as every desktop has one: without it, the accessibility bridge would
# have D-Bus start one (dbus-launch) from inside the program, and that daemon, traced as
# the program's child, outlives it.
HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
    dbus-run-session -- strace -f -qq -y -s 4096 --seccomp-bpf -o "$log" \
    -e trace=open,openat,openat2,creat,mkdir,mkdirat,rename,renameat,renameat2,link,linkat,symlink,symlinkat,unlink,unlinkat,rmdir,truncate,mknod,mknodat,socket \
    "$carnot" >"$work/output.txt" 2>&1 &
traced=$!

# The calculator's window on the screen: its position from the server.
origin=
for _ in $(seq 1 300); do
    origin=$(xwininfo -root -children 2>/dev/null | sed -n -E 's/.* 688x376\+([0-9]+)\+([0-9]+) .*/\1 \2/p' | head -n1)
    [[ -n "$origin" ]] && break
    sleep 0.1
done
[[ -n "$origin" ]] || { echo "FAIL: the calculator never showed"; cat "$work/output.txt"; exit 1; }
read -r x y <<<"$origin"
sleep 0.5
click() { xdotool mousemove $((x + $1)) $((y + $2)) click 1; sleep 0.1; }

click 108 264                       # txtT1
xdotool type --delay 30 500
xdotool key Tab
xdotool type --delay 30 300
click 295 136                       # chkT1E: T2 from T1 and the efficiency
click 108 264
xdotool type --delay 30 400
xdotool key Tab
xdotool type --delay 30 25
click 538 354                       # play
sleep 1
click 660 356                       # stop
click 538 354                       # play again, and end while it plays
sleep 0.5
xdotool key alt+F4

status=0
wait "$traced" || status=$?
fail=0
if [[ $status -ne 0 ]]; then
    echo "FAIL: the program exited with status $status"
    fail=1
fi
if grep -q -E 'Sanitizer|runtime error' "$work/output.txt"; then
    echo "FAIL: a sanitizer reported:"
    cat "$work/output.txt"
    fail=1
fi

# Each call of interest with the paths it names made absolute: strace -y shows a directory
# descriptor with its path, "AT_FDCWD</cwd>" or "7</some/dir>", and a relative path is
# relative to the one shown first.
awk -v runtime="$work/runtime" '
    function allowed(path) {
        return path ~ /^\/dev\// || path == "/tmp" || path ~ /^\/tmp\// ||
               path == runtime || index(path, runtime "/") == 1
    }
    {
        if (!match($0, /^[0-9]+ +[a-z0-9_]+\(/))
            next
        call = $2
        sub(/\(.*/, "", call)
        if (call == "socket") {
            if ($0 ~ /socket\(AF_INET6?,/) {
                print "FAIL: network socket: " $0
                failed = 1
            }
            next
        }
        if (call !~ /^(creat|mkdir|mkdirat|rename|renameat|renameat2|link|linkat|symlink|symlinkat|unlink|unlinkat|rmdir|truncate|mknod|mknodat)$/ &&
            !(call ~ /^open/ && $0 ~ /O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND/))
            next
        dir = ""
        if (match($0, /\((AT_FDCWD|[0-9]+)<[^>]*>/)) {
            dir = substr($0, RSTART, RLENGTH)
            sub(/^[^<]*</, "", dir)
            sub(/>$/, "", dir)
        }
        rest = $0
        while (match(rest, /"[^"]*"/)) {
            path = substr(rest, RSTART + 1, RLENGTH - 2)
            rest = substr(rest, RSTART + RLENGTH)
            if (path !~ /^\//)
                path = dir "/" path
            if (!allowed(path)) {
                print "FAIL: writes " path ": " $0
                failed = 1
            }
        }
    }
    END { exit failed }
' "$log" || fail=1

calls=$(grep -c -E '^[0-9]+ ' "$log" || true)
if [[ $fail -eq 0 ]]; then
    echo "PASS: $calls traced calls, no write outside /dev, /tmp and the runtime directory, no network socket"
fi
exit $fail
