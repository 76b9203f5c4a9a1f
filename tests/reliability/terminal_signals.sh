#!/usr/bin/env bash
# Nothing lost on the terminal: terminal_signals.sh ORVAN. In a tmux pane, a program on the
# terminal display that writes numbered lines to a file is ended by SIGTERM (also sent twice
# at once), by Ctrl-C and by SIGHUP; afterwards the file holds complete lines 1 to N in
# order, the process ended by the signal, and the terminal is back in its normal modes (line
# editing and echo on); the same for programs blocked in one statement (the open of a named
# pipe, a SHELL child). Skipped (exit code 77) without tmux.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../script_prelude.sh"
usage_on_help "terminal_signals.sh ORVAN  (signals on the terminal display keep file lines and restore the terminal)" "$@"
command -v tmux >/dev/null || skip "tmux is not installed"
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
bash -c 'echo \$\$ >pid; exec "$orvan" run --display=terminal "\$1"' run "\${1:-writer.bas}"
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

# Ended inside a statement that blocks: the open of a named pipe that no writer opens, and a
# SHELL child's long sleep (COMSPEC a script that becomes the sleep; in the terminal's
# foreground the child shares the program's process group and is handed the signal itself).
# The 1000 lines written before are in the file, the terminal is restored, the child is gone.
mkfifo HELD
printf '#!/bin/sh\necho $$ >CHILD.PID\nexec sleep 30\n' >child.sh
chmod +x child.sh
write_lines='OPEN "LINES.TXT" FOR OUTPUT AS 1\r\nFOR I = 1 TO 1000\r\nWRITE 1, I\r\nNEXT I\r\n'
printf "${write_lines}OPEN \"HELD\" FOR INPUT AS 2\r\n" >fifo_open.bas
printf "${write_lines}SHELL \"sleep\" \"30\"\r\n" >shell.bas
for case in fifo_open:TERM fifo_open:HUP shell:TERM shell:HUP; do
    program=${case%:*}
    how=${case#*:}
    rm -f LINES.TXT pid exit.txt stty.txt CHILD.PID
    tmux -S "$socket" send-keys "COMSPEC=$work/child.sh bash $work/run.sh $program.bas" Enter
    wait_for pid || { fail "$case: the program did not start"; continue; }
    sleep 0.5
    kill -s "$how" "$(cat pid)"
    wait_for stty.txt || { fail "$case: the program did not end"; continue; }
    code=$(cat exit.txt)
    expected=$((128 + $(kill -l "$how")))
    echo "$case: exit status $code, $(wc -l <LINES.TXT) lines in the file"
    [[ $code == "$expected" ]] || fail "$case: exit status $code, expected $expected"
    grep -qw -- -icanon stty.txt && fail "$case: the terminal was left without line editing"
    grep -qw -- -echo stty.txt && fail "$case: the terminal was left without echo"
    [[ $(tr -d '\r ' <LINES.TXT | awk '$0 == NR { n++ } END { print n + 0 }') == 1000 ]] ||
        fail "$case: the file does not hold lines 1 to 1000"
    if [[ $program == shell ]]; then
        check_child_gone "$case"
    fi
done
exit $status
