#!/usr/bin/env bash
# Ctrl-C under orvan debug on a terminal: debug_interrupts.sh ORVAN. In a tmux pane, a program
# that loops (one with a statement in its loop, one with a label and a jump alone) is stopped
# by Ctrl-C where it is and the debugger's prompt comes back, saying where; the program goes on
# after continue, and a Ctrl-C while the prompt waits ends it (exit status 130), as quit ends
# it (0). Skipped (exit code 77) without tmux.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../script_prelude.sh"
usage_on_help "debug_interrupts.sh ORVAN  (Ctrl-C stops a program under orvan debug)" "$@"
command -v tmux >/dev/null || skip "tmux is missing"
orvan=$(realpath "$1")
enter_work_folder
socket=$work/tmux.socket
trap 'tmux -S "$socket" kill-server 2>/dev/null; remove_work_folder' EXIT
keep_going=1
printf 'let n = 0\nlabel spin\nlet n = n + 1\ngoto spin\n' >COUNT.BAS
printf 'label spin\ngoto spin\n' >JUMPS.BAS
TERM=xterm-256color tmux -S "$socket" -f /dev/null new-session -d -x 100 -y 40 "env -i PATH=$PATH HOME=$work TERM=xterm-256color bash --norc --noprofile"

cat >run.sh <<SCRIPT
cd "$work" || exit 1
trap true INT
"$orvan" debug --display=stream "\$1"
echo \$? >exit.txt
SCRIPT

keys() { tmux -S "$socket" send-keys "$@"; }
screen() { tmux -S "$socket" capture-pane -p; }
wait_for_text() { # wait_for_text TEXT COUNT: until the screen shows the text COUNT times (10 s at most)
    for _ in $(seq 200); do
        [[ $(screen | grep -cF -- "$1") -ge $2 ]] && return 0
        sleep 0.05
    done
    return 1
}

# case PROGRAM STOPPED-AT HOW-IT-ENDS EXIT-STATUS
for case in "COUNT.BAS|interrupted, line |C-c|130" "JUMPS.BAS|interrupted, line 2: goto spin|quit|0"; do
    IFS='|' read -r program stopped ending expected <<<"$case"
    rm -f exit.txt
    keys clear Enter
    keys "bash $work/run.sh $program" Enter
    wait_for_text "(debug)" 1 || { fail "$program: no prompt: $(screen)"; continue; }
    keys continue Enter
    sleep 0.5
    keys C-c
    wait_for_text "$stopped" 1 || { fail "$program: Ctrl-C did not stop it where it was: $(screen)"; continue; }
    keys continue Enter
    sleep 0.5
    keys C-c
    wait_for_text "$stopped" 2 || { fail "$program: the second Ctrl-C did not stop it: $(screen)"; continue; }
    if [[ $ending == C-c ]]; then
        keys C-c
    else
        keys "$ending" Enter
    fi
    for _ in $(seq 200); do
        [[ -s exit.txt ]] && break
        sleep 0.05
    done
    [[ $(cat exit.txt 2>/dev/null) == "$expected" ]] ||
        fail "$program: ended by $ending with exit status $(cat exit.txt 2>/dev/null), expected $expected: $(screen)"
done
exit $status
