#!/usr/bin/env bash
# Input that has ended: ended_input.sh ORVAN. On the stream display a program that keeps
# asking for input after standard input and --keys are used up is ended with status 66 and one
# line on standard error, its files written; a program that asks a few times at the end and
# goes on, or whose input can still come, runs as before.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../script_prelude.sh"
usage_on_help "ended_input.sh ORVAN  (INPUT, INKEY\$ and KEYPRESSED loops at the end of input)" "$@"
orvan=$(realpath "$1")
enter_work_folder
export ORVAN_DISPLAY=stream
keep_going=1
bas() { printf '%s\r\n' "$@"; } # the lines of a source, CR LF
# repeat NAME N TEXT: sets NAME to TEXT N times (a command substitution would drop the last
# line ends)
repeat() {
    local -n into=$1
    into=""
    local i
    for ((i = 0; i < $2; ++i)); do into+=$3; done
}
waiting="the program keeps asking for input after its input has ended"

# outcome NAME CODE STDOUT STDERR_PATTERN [FILE CONTENT]: the last run, kept in code, out.txt
# and err.txt; an empty pattern means standard error must be empty. FILE, when given, must
# hold CONTENT, its CR LF line ends read as LF.
outcome() {
    local name=$1 expected_code=$2 expected_out=$3 pattern=$4
    [[ $code == 124 ]] && fail "$name: still running after 10 seconds"
    [[ $code == "$expected_code" ]] || fail "$name: exit code $code, expected $expected_code"
    [[ $(<out.txt) == "$expected_out" ]] ||
        fail "$name: standard output '$(head -c 300 out.txt)', expected '${expected_out:0:300}'"
    if [[ -z $pattern ]]; then
        [[ -s err.txt ]] && fail "$name: standard error: $(head -3 err.txt)"
    else
        [[ $(wc -l <err.txt) == 1 ]] && grep -q -- "$pattern" err.txt ||
            fail "$name: standard error is not the one line '$pattern': $(head -3 err.txt)"
    fi
    if (($# > 4)); then
        local held
        held=$(tr -d '\r' <"$5" 2>/dev/null && printf x) # x keeps the last line ends
        [[ ${held%x} == "$6" ]] || fail "$name: $5 holds '${held:0:300}', expected '${6:0:300}'"
    fi
    return 0
}
# run INPUT_FILE PROG.BAS [OPTIONS...]: orvan run with standard input from the file
run() {
    local input=$1 source=$2
    shift 2
    timeout 10 "$orvan" run "$@" "$source" <"$input" >out.txt 2>err.txt
    code=$?
}

# A game that asks for moves until it is resigned, fed two moves from a file: both moves and
# the 1,000 empty answers at the end reach its file, then the next question ends it.
bas 'OPEN "MOVES.TXT" FOR OUTPUT AS 1' 'REPEAT' 'INPUT "Move", M$' 'WRITE 1, M$' 'IF M$ = "RESIGN" THEN EXIT' \
    'END REPEAT' >game.bas
printf 'e4\nd4\n' >two_moves.txt
run two_moves.txt game.bas
repeat prompts 1002 $'Move \n'
repeat empty_answers 1000 $'\n'
outcome "INPUT loop, moves from a short file" 66 "${prompts}Move " \
    "^orvan: ended at line 3: INPUT \"Move\", M\$: $waiting\$" MOVES.TXT $'E4\nD4\n'"$empty_answers"

# A wait for the key Q with LET ... = INKEY$, fed other keys from standard input or --keys;
# then Q from --keys, which ends the wait.
bas 'OPEN "KEYS.TXT" FOR OUTPUT AS 1' 'LET S$ = "started"' 'WRITE 1, S$' 'PRINT "press Q"' 'REPEAT' \
    'LET K$ = INKEY$' 'IF K$ = "Q" THEN EXIT' 'END REPEAT' 'PRINT "got Q"' >inkey.bas
printf 'ab' >ab.txt
run ab.txt inkey.bas
outcome "INKEY\$ loop" 66 "press Q " "^orvan: ended at line 6: LET K\$ = INKEY\$: $waiting\$" KEYS.TXT $'started\n'
run /dev/null inkey.bas --keys abcdefgh
outcome "INKEY\$ loop, --keys used up" 66 "press Q " "^orvan: ended at line 6: LET K\$ = INKEY\$: $waiting\$" \
    KEYS.TXT $'started\n'
run /dev/null inkey.bas --keys QQQQQQQQQQQQQQQQQQQQ
outcome "INKEY\$ loop, Q from --keys" 0 $'press Q \ngot Q ' "" KEYS.TXT $'started\n'

# A wait for any key that polls KEYPRESSED, with nothing to read and with standard input
# closed.
bas 'OPEN "LOG.TXT" FOR OUTPUT AS 1' 'LET S$ = "waiting"' 'WRITE 1, S$' 'PRINT "press a key"' 'REPEAT' \
    'IF KEYPRESSED = 1 THEN EXIT' 'END REPEAT' 'PRINT "never"' >keypressed.bas
for closed in "" "<&-"; do
    eval "timeout 10 \"\$orvan\" run keypressed.bas ${closed:-</dev/null} >out.txt 2>err.txt"
    code=$?
    outcome "KEYPRESSED loop, standard input ${closed:-empty}" 66 "press a key " \
        "^orvan: ended at line 6: IF KEYPRESSED = 1 THEN EXIT: $waiting\$" LOG.TXT $'waiting\n'
done
# A loop that polls for three keys gets the two typed ones, then keeps asking.
bas 'OPEN "LOG.TXT" FOR OUTPUT AS 1' 'LET S$ = "waiting"' 'WRITE 1, S$' 'PRINT "press three keys"' 'LET N = 0' \
    'REPEAT' 'IF KEYPRESSED = 1 THEN LET N = N + 1' 'IF N = 3 THEN EXIT' 'END REPEAT' 'PRINT "never"' >three_keys.bas
run /dev/null three_keys.bas --keys xy
outcome "KEYPRESSED loop, --keys used up" 66 "press three keys " "ended at line 7" LOG.TXT $'waiting\n'

# Programs that ask at the end and go on: once, exactly 1,000 times, and a million key polls
# less a thousand in a counted loop. They end as they always did.
bas 'OPEN "ANSWER.TXT" FOR OUTPUT AS 1' 'INPUT "Name", N$' 'WRITE 1, N$' 'PRINT "done"' >once.bas
run /dev/null once.bas
outcome "INPUT once at the end, then the program finishes" 0 $'Name \ndone ' "" ANSWER.TXT $'\n'
bas 'FOR I = 1 TO 1001' 'INPUT X' 'NEXT I' 'PRINT "done"' >allowance.bas
printf '1\n' >one.txt
run one.txt allowance.bas
repeat line_ends 1001 $'\n'
outcome "INPUT 1,000 times at the end, then the program finishes" 0 "${line_ends}done " ""
bas 'FOR I = 1 TO 999' 'FOR J = 1 TO 1000' 'IF KEYPRESSED = 1 THEN PRINT "key"' 'NEXT J' 'NEXT I' 'PRINT "done"' \
    >countdown.bas
run /dev/null countdown.bas
outcome "KEYPRESSED 999,000 times in a counted loop, then the program finishes" 0 "done " ""

# Input that has not ended: text the program never reads waits on standard input, so a key
# poll loop goes on as before until it is stopped.
timeout 1 "$orvan" run keypressed.bas <two_moves.txt >out.txt 2>err.txt
code=$?
[[ $code == 124 ]] || fail "KEYPRESSED loop with unread input: exit code $code, expected it still running"
exit $status
