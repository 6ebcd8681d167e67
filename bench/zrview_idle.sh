#!/usr/bin/env bash
# CPU used by an idle zrview in a real terminal (a tmux pane), beside less on
# the same file in the same run.  Not a test: it prints the figures.
#   bench/zrview_idle.sh [BINDIR] [SECONDS]
set -u
BINDIR=${1:-build/bin}
SECS=${2:-10}
command -v tmux >/dev/null || { echo "zrview_idle: tmux is not installed"; exit 1; }
[ -x "$BINDIR/zrview" ] || { echo "zrview_idle: no $BINDIR/zrview"; exit 1; }

WORK=$(mktemp -d)
socks=()
cleanup() {
    local s
    for s in "${socks[@]}"; do tmux -S "$s" kill-server >/dev/null 2>&1; done
    rm -rf "$WORK"
}
trap cleanup EXIT
for i in $(seq 1 2000); do printf 'Line %04d of an idle file\r\n' "$i"; done >"$WORK/idle.txt"

# Nanoseconds of CPU the process has used (schedstat), or clock ticks as ns.
cpu_ns() {
    if [ -r "/proc/$1/schedstat" ]; then
        awk '{print $1}' "/proc/$1/schedstat"
    else
        awk -v hz="$(getconf CLK_TCK)" '{print ($14 + $15) * 1000000000 / hz}' "/proc/$1/stat"
    fi
}

measure() { # NAME COMMAND...
    local name=$1
    shift
    # a server of its own: a new one on a socket just killed may not start
    local sock="$WORK/tmux-$name.sock"
    socks+=("$sock")
    tmux -S "$sock" -f /dev/null new-session -d -s idle -x 80 -y 25 "exec $*"
    local pid
    pid=$(tmux -S "$sock" display -p -t idle '#{pane_pid}')
    sleep 1 # let it draw and settle into its idle loop
    local a b
    a=$(cpu_ns "$pid")
    sleep "$SECS"
    b=$(cpu_ns "$pid")
    awk -v n="$name" -v d="$((b - a))" -v s="$SECS" \
        'BEGIN { printf "%-8s %8.1f ms CPU in %d s idle = %.3f%% of a core\n", n, d / 1e6, s, d / 1e7 / s }'
}

measure zrview "$BINDIR/zrview" "$WORK/idle.txt"
if command -v less >/dev/null; then
    measure less less "$WORK/idle.txt"
else
    echo "less     (not installed: no peer figure)"
fi
