#!/usr/bin/env bash
# Nothing lost on the terminal: terminal_signals.sh ORVAN. In a tmux pane, a program on the
# terminal display that writes numbered lines to a file is ended by SIGTERM (also sent twice
# at once), by Ctrl-C and by SIGHUP; afterwards the file holds complete lines 1 to N in
# order, the process ended by the signal, and the terminal is back in its normal modes (line
# editing and echo on). Skipped (exit code 77) without tmux.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../script_prelude.sh"
usage_on_help "terminal_signals.sh ORVAN  (signals on the terminal display keep file lines and restore the terminal)" "$@"
command -v tmux >/dev/null || {
    echo "tmux is missing: skipped"
    exit 77
}
orvan=$(realpath "$1")
enter_work_folder
socket=$work/tmux.socket
trap 'tmux -S "$socket" kill-server 2>/dev/null; remove_work_folder' EXIT
keep_going=1
printf 'OPEN "LINES.TXT" FOR OUTPUT AS 1\r\nLET N = 0\r\nREPEAT\r\nLET N = N + 1\r\nWRITE 1, N\r\nPRINT N\r\nEND REPEAT\r\n' >writer.bas
TERM=xterm-256color tmux -S "$socket" -f /dev/null new-session -d -x 100 -y 30 "env -i PATH=$PATH HOME=$work TERM=xterm-256color bash --norc --noprofile"

# The program runs in the pane's foreground; its process id is written first. The script
# catches SIGINT itself (a handler, which the program does not inherit), so it goes on after
# Ctrl-C to record the exit status and the terminal's modes.
cat >run.sh <<SCRIPT
cd "$work" || exit 1
trap true INT
bash -c 'echo \$\$ >pid; exec "$orvan" run --display=terminal writer.bas'
echo \$? >exit.txt
stty -a >stty.txt
SCRIPT

wait_for() { # wait_for FILE: until it exists and is not empty (at most 10 seconds)
    for _ in $(seq 200); do
        [[ -s $1 ]] && return 0
        sleep 0.05
    done
    return 1
}

for how in TERM C-c HUP TERM-TWICE; do
    rm -f LINES.TXT pid exit.txt stty.txt
    tmux -S "$socket" send-keys "bash $work/run.sh" Enter
    wait_for pid || { fail "$how: the program did not start"; continue; }
    for _ in $(seq 200); do
        [[ -f LINES.TXT && $(stat -c %s LINES.TXT) -ge 100000 ]] && break
        sleep 0.05
    done
    case $how in
    C-c) tmux -S "$socket" send-keys C-c ;;
    TERM-TWICE) # as timeout and kill send it, to the process and to its group, at once
        kill -s TERM "$(cat pid)" 2>/dev/null || true
        kill -s TERM "$(cat pid)" 2>/dev/null || true
        ;;
    *) kill -s "$how" "$(cat pid)" ;;
    esac
    wait_for stty.txt || { fail "$how: the program did not end"; continue; }
    code=$(cat exit.txt)
    case $how in
    TERM | TERM-TWICE) expected=143 ;;
    C-c) expected=130 ;;
    HUP) expected=129 ;;
    esac
    echo "$how: exit status $code, $(wc -l <LINES.TXT) lines in the file"
    [[ $code == "$expected" ]] || fail "$how: exit status $code, expected $expected"
    grep -qw -- -icanon stty.txt && fail "$how: the terminal was left without line editing"
    grep -qw -- -echo stty.txt && fail "$how: the terminal was left without echo"
    [[ $(tail -c 2 LINES.TXT | od -An -tx1 | tr -d ' ') == 0d0a ]] || fail "$how: the file ends inside a line"
    tr -d '\r ' <LINES.TXT | awk '$0 != NR { print "line " NR " is " $0; exit 1 }' >bad.txt ||
        fail "$how: the file's lines are not in order: $(cat bad.txt)"
done
exit $status
