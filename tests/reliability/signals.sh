#!/usr/bin/env bash
# Nothing written is lost when a program is ended by a signal: signals.sh ORVAN. A program
# that writes a numbered line to a file and then prints the number, in an endless loop, is
# ended by SIGTERM, SIGINT, SIGHUP and SIGQUIT, under orvan run and built into an executable;
# afterwards the file holds every line whose
# number was printed, each complete with its CR LF, the standard output ends with a complete
# line, and the process ended by the signal. Programs waiting for input or in a BEEP's wait
# end promptly the same way, their output kept; so do programs blocked inside one statement
# (a table of cases below).
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../script_prelude.sh"
usage_on_help "signals.sh ORVAN  (a program ended by a signal keeps its output and file lines)" "$@"
orvan=$(realpath "$1")
enter_work_folder
export ORVAN_DISPLAY=stream
keep_going=1

printf 'OPEN "LINES.TXT" FOR OUTPUT AS 1\r\nLET N = 0\r\nREPEAT\r\nLET N = N + 1\r\nWRITE 1, N\r\nPRINT N\r\nEND REPEAT\r\n' >writer.bas

# Waits until the file has reached a size, so the program is well into its loop.
wait_for_size() {
    local file=$1 size=$2
    for _ in $(seq 200); do
        [[ -f $file && $(stat -c %s "$file") -ge $size ]] && return 0
        sleep 0.05
    done
    return 1
}

# The same program built into an executable (the runner with the program embedded).
"$orvan" build --embed writer.bas >build.txt 2>&1 || fail "orvan build --embed: $(cat build.txt)"

for case in run:TERM run:INT run:HUP run:QUIT run:TERM-TWICE built:TERM built:INT; do
    signal=${case#*:}
    rm -f LINES.TXT out.txt
    command=("$orvan" run writer.bas)
    [[ $case == built:* ]] && command=(./writer)
    # A background job of a script starts with SIGINT and SIGQUIT ignored, and a program keeps
    # an ignored signal ignored; the subshell gives it the default actions back.
    (trap - INT QUIT; exec "${command[@]}" >out.txt 2>err.txt) &
    pid=$!
    if ! wait_for_size out.txt 200000; then
        fail "$case: the writer produced no output"
        kill -KILL $pid 2>/dev/null
        wait $pid 2>/dev/null
        continue
    fi
    if [[ $signal == TERM-TWICE ]]; then
        # As timeout and kill send it, to the process and to its group, at once.
        signal=TERM
        kill -s TERM $pid 2>/dev/null
    fi
    kill -s "$signal" $pid
    wait $pid 2>/dev/null
    code=$?
    expected=$((128 + $(kill -l "$signal")))
    [[ $code == "$expected" ]] || fail "$case: exit status $code, expected $expected (ended by the signal)"
    [[ -s err.txt ]] && fail "$case: standard error: $(head -3 err.txt)"
    [[ $(tail -c 1 out.txt | od -An -tx1 | tr -d ' ') == 0a ]] || fail "$case: the output ends inside a line"
    printed=$(tail -1 out.txt | tr -d ' ')
    [[ $printed =~ ^[0-9]+$ ]] || {
        fail "$case: the last output line is not a number: '$printed'"
        continue
    }
    lines=$(wc -l <LINES.TXT)
    [[ $lines -ge $printed ]] || fail "$case: $printed lines printed, only $lines in the file"
    [[ $(tail -c 2 LINES.TXT | od -An -tx1 | tr -d ' ') == 0d0a ]] || fail "$case: the file ends inside a line"
    # Every line is there, in order.
    tr -d '\r ' <LINES.TXT | awk '$0 != NR { print "line " NR " is " $0; exit 1 }' >bad.txt ||
        fail "$case: the file's lines are not 1 to $lines: $(cat bad.txt)"
done

# Ended while waiting: for a line of input that never comes (standard input a pipe kept
# open), and in a long BEEP wait. What was printed before is there.
printf 'PRINT "before"\r\nINPUT A$\r\nPRINT "after"\r\n' >waits_input.bas
printf 'PRINT "before"\r\nBEEP 0, 60000\r\nPRINT "after"\r\n' >waits_beep.bas
for program in waits_input waits_beep; do
    for signal in TERM INT; do
        rm -f out.txt
        mkfifo held
        (trap - INT QUIT; exec "$orvan" run $program.bas <held >out.txt 2>err.txt) &
        pid=$!
        exec 3>held # keeps the pipe open, with nothing ever written
        sleep 0.5
        kill -s "$signal" $pid
        # Ended promptly: killed outright if still there after 5 seconds.
        for _ in $(seq 100); do
            kill -0 $pid 2>/dev/null || break
            sleep 0.05
        done
        kill -0 $pid 2>/dev/null && { fail "$program, SIG$signal: still running 5 seconds after the signal"; kill -KILL $pid; }
        wait $pid 2>/dev/null
        code=$?
        exec 3>&-
        rm -f held
        expected=$((128 + $(kill -l "$signal")))
        [[ $code == "$expected" ]] || fail "$program, SIG$signal: exit status $code, expected $expected"
        [[ $(tr -d ' \r' <out.txt) == before* && $(cat out.txt) != *after* ]] ||
            fail "$program, SIG$signal: output '$(cat out.txt)', expected the line before the wait only"
    done
done

# Ended inside one statement that blocks. Each program first writes 1000 numbered lines to
# LINES.TXT, left buffered and open, and then blocks; a signal must end it within a bounded
# time (the times seen are printed), through the exit path: the 1000 lines on disk, whole,
# nothing after them, the exit status 128 + the signal. Cases:
#   fifo_open   OPEN of a named pipe that no writer ever opens
#   fifo_read   READ of a line from a pipe whose writer stays, never ending its line
#   zero_read   READ of a line that never ends (/dev/zero)
#   input       INPUT with standard input a pipe held open
#   inkey       a wait for a key (LET K$ = INKEY$), standard input held open
#   beep        a long BEEP wait
#   shell       SHELL of a long sleep: the child (COMSPEC, a script that becomes the sleep)
#               ends with the program
#   shell_sh    SHELL of a long sleep under /bin/sh, which starts the sleep as its own child:
#               that one ends too
#   jumps       a loop of a label and a jump alone, no statement in it
#   repeat      an empty REPEAT loop
#   last        the signal arrives while the last statement, CLOSE of a full pipe, is blocked
write_lines='OPEN "LINES.TXT" FOR OUTPUT AS 1\r\nFOR I = 1 TO 1000\r\nWRITE 1, I\r\nNEXT I\r\nPRINT "before"\r\n'
sleep_seconds=30.$$$RANDOM # a sleep whose command line no other process has
declare -A blocking=(
    [fifo_open]='OPEN "HELD" FOR INPUT AS 2'
    [fifo_read]='OPEN "HELD" FOR INPUT AS 2\r\nREAD 2, A$'
    [zero_read]='OPEN "/dev/zero" FOR INPUT AS 2\r\nREAD 2, A$'
    [input]='INPUT A$'
    [inkey]='LET K$ = INKEY$'
    [beep]='BEEP 0, 60000'
    [shell]='SHELL "sleep" "30"'
    [shell_sh]="SHELL \"sleep\" \"$sleep_seconds\""
    [jumps]='LABEL SPIN\r\nGOTO SPIN'
    [repeat]='REPEAT\r\nEND REPEAT'
    [last]='OPEN "HELD" FOR OUTPUT AS 2\r\nFOR J = 1 TO 3500\r\nWRITE 2, J\r\nNEXT J\r\nCLOSE 2'
)
# A child that writes its process id before it becomes the long sleep.
printf '#!/bin/sh\necho $$ >CHILD.PID\nexec sleep 30\n' >child.sh
chmod +x child.sh
limit_ms=2000
for program in fifo_open fifo_read zero_read input inkey beep shell shell_sh jumps repeat last; do
    for signal in TERM INT HUP; do
        case_name="$program, SIG$signal"
        rm -f LINES.TXT out.txt err.txt CHILD.PID held HELD
        mkfifo held HELD
        printf "$write_lines${blocking[$program]}\r\nWRITE 1, I\r\nPRINT \"after\"\r\n" >blocks.bas
        [[ $program == last ]] && printf "$write_lines${blocking[$program]}\r\n" >blocks.bas
        comspec=
        [[ $program == shell ]] && comspec=$work/child.sh
        (trap - INT QUIT; COMSPEC=$comspec exec "$orvan" run blocks.bas <held >out.txt 2>err.txt) &
        pid=$!
        exec 3>held # standard input: a pipe held open, nothing ever written
        case $program in
        # Opened for reading and writing, which never waits: a writer that stays (with a part
        # of a line), or a reader that reads nothing until a drain starts after the signal.
        fifo_read) exec 4<>HELD && printf 'no line end' >&4 ;;
        last) exec 4<>HELD ;;
        esac
        sleep 0.5
        start=$(date +%s%N)
        kill -s "$signal" $pid
        [[ $program == last ]] && timeout 5 cat HELD >/dev/null 3>&- 4>&- &
        for _ in $(seq 300); do
            kill -0 $pid 2>/dev/null || break
            sleep 0.01
        done
        elapsed_ms=$((($(date +%s%N) - start) / 1000000))
        kill -0 $pid 2>/dev/null && { fail "$case_name: still running ${elapsed_ms} ms after the signal"; kill -KILL $pid; }
        wait $pid 2>/dev/null
        code=$?
        exec 3>&- 4>&-
        wait # the drain of the last case
        echo "$case_name: ended after ${elapsed_ms} ms, exit status $code"
        expected=$((128 + $(kill -l "$signal")))
        [[ $code == "$expected" ]] || fail "$case_name: exit status $code, expected $expected"
        [[ $elapsed_ms -le $limit_ms ]] || fail "$case_name: ended after ${elapsed_ms} ms"
        [[ -s err.txt ]] && fail "$case_name: standard error: $(head -3 err.txt)"
        [[ $(tr -d ' \r' <out.txt) == before* && $(cat out.txt) != *after* ]] ||
            fail "$case_name: output '$(head -c 100 out.txt)', expected the line before the wait only"
        tr -d '\r ' <LINES.TXT | awk '$0 != NR { print "line " NR " is " $0; exit 1 } END { if (NR != 1000) { print NR " lines"; exit 1 } }' >bad.txt ||
            fail "$case_name: the file does not hold lines 1 to 1000: $(cat bad.txt)"
        [[ $(tail -c 2 LINES.TXT | od -An -tx1 | tr -d ' ') == 0d0a ]] || fail "$case_name: the file ends inside a line"
        if [[ $program == shell ]]; then
            check_child_gone "$case_name"
        fi
        if [[ $program == shell_sh ]] && pkill -KILL -f "sleep $sleep_seconds"; then
            fail "$case_name: the sleep that /bin/sh started still runs"
        fi
    done
done
exit $status
