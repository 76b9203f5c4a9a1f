#!/usr/bin/env bash
# Every message that points into a source has one form, FILE:LINE: ...: message_formats.sh
# BUILD_DIR. A translation refused by `orvan run`, `orvan build` and `orvanc`, a run-time error
# of `orvan run` and of both kinds of built executable, and the recorded errors that --errors
# and ORVAN_ERRORS=1 show: each line on standard error names the file and the line. Showing the
# recorded errors changes nothing of the program's output or exit status. Without fpc the
# compiled executable is left out.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../script_prelude.sh"
usage_on_help "message_formats.sh BUILD_DIR  (the form of messages that point into a source)" "$@"
build=$(realpath "$1")
orvan=$build/orvan
orvanc=$build/orvanc
enter_work_folder
export ORVAN_DISPLAY=stream

# Each line of the file must begin FILE:LINE:, and the whole must contain the text.
expect_form() {
    local what=$1 file=$2 text=$3
    [[ -s $file ]] || { fail "$what: no message"; return; }
    local bad
    bad=$(grep -vE '^[^:]+:[0-9]+:' "$file")
    [[ -z $bad ]] || fail "$what: a line without FILE:LINE: $bad"
    grep -qF -- "$text" "$file" || fail "$what: no \"$text\" in: $(cat "$file")"
}

printf 'PRINT "before"\r\nFOR I = 1 TO 2\r\n' >open.bas
"$orvan" run open.bas >/dev/null 2>err.txt
expect_form "run, a loop never closed" err.txt "open.bas:2: error: the FOR loop that starts here is never closed"
"$orvan" build --embed open.bas >/dev/null 2>err.txt
expect_form "build, a loop never closed" err.txt "open.bas:2: error: the FOR loop"

cp "$build/ORVRT.PAS" .
printf 'PRINT 1\r\nFOR I = 1 TO 1/0\r\nNEXT\r\n' >bound.bas
"$orvanc" bound >/dev/null 2>err.txt
expect_form "orvanc, a bound that faults" err.txt "BOUND.BAS:2: error: the FOR limit 1/0 cannot be computed"

printf 'PRINT "a"\r\nREAD 5, X\r\nOPEN "none.txt" FOR INPUT AS 60\r\nPRINT "b"\r\nPRINT 1/0\r\n' >faults.bas
runtime_error='faults.bas:5: error: Runtime error 200 at line 5: PRINT 1/0: division by zero.'
recorded='faults.bas:2: error: File with number 5 not open for reading (statement: READ 5, X)'
"$orvan" run faults.bas >quiet.txt 2>err.txt
[[ $? == 200 ]] || fail "run: exit status"
expect_form "run, a run-time error" err.txt "$runtime_error"
grep -q 'not open for reading' err.txt && fail "run without --errors shows a recorded error"
"$orvan" run --errors faults.bas >shown.txt 2>err.txt
[[ $? == 200 ]] || fail "run --errors: exit status"
expect_form "run --errors" err.txt "$recorded"
grep -qF 'faults.bas:3: error: File number for opening files must be in the range 0 ---> 47' err.txt ||
    fail "run --errors: the OPEN's error: $(cat err.txt)"
cmp -s quiet.txt shown.txt || fail "--errors changed the output: $(cat -A shown.txt)"
"$orvan" run --trace faults.bas >/dev/null 2>err.txt
grep -qF "$recorded" err.txt || fail "--trace shows no recorded error: $(cat err.txt)"

# The statements that messages name are written as the stream writes the program's text:
# UTF-8 by default (the source here is UTF-8), the code page 437 bytes with --encoding=cp437.
printf 'OPEN "\xc3\xa9.txt" FOR INPUT AS 60\nPRINT "\xc3\xa9\xe2\x95\x94"; 1/0\n' >chars.bas
for encoding in utf-8 cp437; do
    if [[ $encoding == utf-8 ]]; then e='\xc3\xa9' box='\xe2\x95\x94'; else e='\x82' box='\xc9'; fi
    "$orvan" run --trace --encoding=$encoding chars.bas >/dev/null 2>err.txt
    for line in "[2] PRINT \"$e$box\"; 1/0" "(statement: OPEN \"$e.txt\" FOR INPUT AS 60)" \
        "Runtime error 200 at line 2: PRINT \"$e$box\"; 1/0: division by zero."; do
        text=$(printf %b "$line")
        grep -qF -- "$text" err.txt || fail "$encoding: no $(printf %q "$text") in: $(cat -A err.txt)"
    done
done

"$orvan" build --embed -o faults-embedded faults.bas >/dev/null 2>&1 || fail "build --embed"
programs=(faults-embedded)
if command -v fpc >/dev/null; then
    "$orvan" build faults.bas >/dev/null 2>err.txt || fail "build: $(cat err.txt)"
    programs+=(faults)
else
    echo "no Free Pascal (fpc): only the embedded program is made"
fi
for program in "${programs[@]}"; do
    "./$program" >out.txt 2>err.txt
    [[ $? == 200 ]] || fail "$program: exit status"
    expect_form "$program, a run-time error" err.txt "$runtime_error"
    cmp -s out.txt quiet.txt || fail "$program: output $(cat -A out.txt)"
    ORVAN_ERRORS=1 "./$program" >out.txt 2>err.txt
    expect_form "$program with ORVAN_ERRORS=1" err.txt "$recorded"
    cmp -s out.txt quiet.txt || fail "$program: ORVAN_ERRORS changed the output: $(cat -A out.txt)"
done
exit $status
