#!/bin/sh
# How fast INPUT takes keys on the terminal display: KEYS characters pasted at once into an
# INPUT in an 80 x 25 tmux pane, then Enter; the time from the paste to the program's answer,
# best of three, as keys per second.
#
# Usage: bench/input_keys_bench.sh PATH/TO/orvan [KEYS]
set -eu
if [ "${1:-}" = "--help" ] || [ $# -lt 1 ]; then
    sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'
    exit 0
fi
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }
orvan=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
keys=${2:-1000}
work=$(mktemp -d)
trap 'tmux -S "$work/socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
printf 'set -g status off\nset -g default-terminal tmux-256color\n' >"$work/tmux.conf"
printf 'INPUT "TYPE", T$\nPRINT "TAKEN"\nLET W$ = INKEY$\n' >"$work/INPUT.BAS"
text=$(head -c "$keys" /dev/zero | tr '\0' 'a')
tmux -S "$work/socket" -f "$work/tmux.conf" new-session -d -x 80 -y 25 -s bench "sh"
best=
for run in 1 2 3; do
    tmux -S "$work/socket" send-keys -t bench "clear; LC_ALL=C.UTF-8 '$orvan' run --display=terminal '$work/INPUT.BAS'; echo END-$run" Enter
    until tmux -S "$work/socket" capture-pane -p -t bench | grep -q '^TYPE'; do sleep 0.02; done
    start=$(date +%s%N)
    tmux -S "$work/socket" send-keys -t bench -l "$text"
    tmux -S "$work/socket" send-keys -t bench Enter
    until tmux -S "$work/socket" capture-pane -p -t bench | grep -q '^TAKEN'; do sleep 0.005; done
    ms=$((($(date +%s%N) - start) / 1000000))
    tmux -S "$work/socket" send-keys -t bench x
    until tmux -S "$work/socket" capture-pane -p -t bench | grep -q "^END-$run"; do sleep 0.02; done
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
done
[ "$best" -gt 0 ] || best=1
echo "INPUT on the terminal: $keys keys pasted, taken in $best ms: $((keys * 1000 / best)) keys per second"
