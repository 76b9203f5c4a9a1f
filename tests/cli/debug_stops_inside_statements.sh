#!/usr/bin/env bash
# orvan debug stopped by Ctrl-C (SIGINT) while a statement waits: inside INPUT, and inside a
# READ in the middle of a line whose words run on after it. At the stop the debugger evaluates
# expressions on the names the statement works with (a RANDOM draw and malformed ones among
# them), then the program goes on; its output and final store (ORVAN_DUMP_STORE) must be those
# of the same run without the debugger, and the debugger's words must show the values as they
# stand mid-statement and the malformed expressions' reports as its own failures.
# debug_stops_inside_statements.sh ORVAN
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../script_prelude.sh"
usage_on_help "debug_stops_inside_statements.sh ORVAN  (evaluation at a stop inside a statement)" "$@"
orvan=$(realpath "$1")
enter_work_folder
keep_going=1
debugger=0
trap '[[ $debugger != 0 ]] && kill "$debugger" 2>/dev/null; remove_work_folder' EXIT

cat >ASK.BAS <<'BAS'
let total = 5
let word$ = "old"
let first = random(1000)
input "name", word$
let second = random(1000)
print word$; total; first
print second
BAS
cat >LINE.BAS <<'BAS'
let total = 5
let word$ = "old"
let first = random(1000)
open "feed" for input as 1
ink 2 read 1, word$ let total = total + 1 print word$; total
let second = random(1000)
print first
print second
BAS
inspect='print total * 2\nprint word$ + "x"\nprint random(1000)\nprint mid$(word$\nprint (1\nbreak 6 if left$(word$ = "n"\nvars word\ncontinue\n'

# case PROGRAM | THE STOP | THE PROGRAM'S STANDARD INPUT AFTER THE COMMANDS | THE FEED FILE'S LINE
cases=(
    "ASK.BAS|interrupted, line 4: input \"name\", word\$|bob\n|"
    "LINE.BAS|interrupted, line 5: ink 2 read 1, word\$ let total = total + 1 print word\$; total||new"
)
for case in "${cases[@]}"; do
    IFS='|' read -r program stop answer feed <<<"$case"
    fail_prefix=$program
    rm -f commands feed
    mkfifo commands
    if [[ -n $feed ]]; then
        mkfifo feed
        exec 4<>feed # held open, so the program's READ waits for the line
    fi
    ORVAN_DUMP_STORE=$work/debugged.store env --default-signal=INT \
        "$orvan" debug --display=stream "$program" <commands >debugged.out 2>debugger.txt &
    debugger=$!
    exec 3>commands
    printf 'continue\n' >&3
    sleep 0.5
    kill -INT "$debugger"
    for _ in $(seq 200); do
        grep -q '^interrupted' debugger.txt && break
        sleep 0.05
    done
    # shellcheck disable=SC2059 # the commands hold their line ends as \n
    printf "$inspect$answer" >&3
    exec 3>&-
    if [[ -n $feed ]]; then
        sleep 0.3
        echo "$feed" >&4
        exec 4>&-
    fi
    wait "$debugger"
    debugger=0

    rm -f feed
    [[ -n $feed ]] && echo "$feed" >feed
    # shellcheck disable=SC2059
    printf "$answer" | ORVAN_DUMP_STORE=$work/plain.store "$orvan" run --display=stream "$program" >plain.out
    cmp -s plain.out debugged.out || fail "the output differs: $(diff plain.out debugged.out)"
    cmp -s plain.store debugged.store || fail "the final store differs: $(diff plain.store debugged.store)"

    for said in "$stop" 10 '"old+x"' 'print: Error: "(" -expected in string expression.' \
        'print: Missing brackets' 'WORD$ (string) = "old"' \
        "breakpoint 1: the condition 'left\$(word\$ = \"n\"' cannot be evaluated: Error: \"(\" -expected in string expression.; the breakpoint stops here every time"; do
        grep -qxF -- "$said" debugger.txt || fail "the debugger did not say: $said; it said: $(cat debugger.txt)"
    done
    # The draw at the stop is the program's next one, which it still makes afterwards.
    drawn=$(sed -n '/^"old+x"$/{n;p;}' debugger.txt)
    printed=$(tail -n 1 debugged.out | tr -d ' ')
    [[ -n $drawn && $drawn == "$printed" ]] || fail "the debugger drew '$drawn', the program then '$printed'"
done
exit $status
