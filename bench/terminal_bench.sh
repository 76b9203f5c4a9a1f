#!/bin/sh
# The terminal display against the stream display: a program prints 100,000 lines once into a
# file on the stream display and once on the terminal display in an 80 x 25 tmux pane; each
# run three times, the best wall time kept.
#
# Usage: bench/terminal_bench.sh PATH/TO/print_lines [LINES] [--print]
#          print_lines: console output, or with --print PRINT statements run by ExecuteCommand
#        bench/terminal_bench.sh --orvan PATH/TO/orvan [LINES]
#          orvan run on a BASIC source: a FOR loop around PRINT
set -eu
if [ "${1:-}" = "--help" ] || [ $# -lt 1 ]; then
    sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'
    exit 0
fi
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }
work=$(mktemp -d)
trap 'tmux -S "$work/socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
printf 'set -g status off\nset -g default-terminal tmux-256color\n' > "$work/tmux.conf"

absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
if [ "$1" = "--orvan" ]; then
    lines=${3:-100000}
    # FOR counters have 16 bits: thousands of lines in an outer loop.
    printf 'FOR J = 1 TO %s\nFOR I = 1 TO 1000\nPRINT I; "The quick brown fox jumps over the dog"\nNEXT I\nNEXT J\n' \
        "$((lines / 1000))" > "$work/LINES.BAS"
    lines=$((lines / 1000 * 1000))
    run="'$(absolute "$2")' run --display=DISPLAY '$work/LINES.BAS'"
    what="orvan run, FOR and PRINT"
else
    lines=${2:-100000}
    mode=${3:-}
    run="'$(absolute "$1")' --display=DISPLAY --lines=$lines $mode"
    what=${mode:-console output}
fi

# A script that runs the command on a display and appends its wall time in milliseconds to FILE.
timed_script() {
    {
        echo 'start=$(date +%s%N)'
        echo "$run" | sed "s/DISPLAY/$1/"
        echo 'echo $(( ($(date +%s%N) - start) / 1000000 )) >>' "'$work/$1'"
    } > "$work/$1.sh"
}
timed_script stream
timed_script terminal

for run_number in 1 2 3; do
    sh "$work/stream.sh" > "$work/output.txt"
done
for run_number in 1 2 3; do
    tmux -S "$work/socket" -f "$work/tmux.conf" new-session -d -x 80 -y 25 \
        "LC_ALL=C.UTF-8 sh '$work/terminal.sh'; tmux -S '$work/socket' wait-for -S finished"
    tmux -S "$work/socket" wait-for finished
    tmux -S "$work/socket" kill-server 2>/dev/null || true
done
stream=$(sort -n "$work/stream" | head -1)
terminal=$(sort -n "$work/terminal" | head -1)
echo "lines printed:            $lines ($what)"
echo "stream display to a file: ${stream} ms"
echo "terminal display in tmux: ${terminal} ms"
awk -v s="$stream" -v t="$terminal" 'BEGIN { if (s > 0) printf "ratio terminal / stream:  %.2f\n", t / s }'
