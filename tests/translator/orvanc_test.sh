#!/usr/bin/env bash
# Runs one case of the translator's command-line tests: orvanc_test.sh ORVANC GOLDEN_DIR CASE
# Each case works in a fresh folder and compares files byte for byte.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../script_prelude.sh"
usage_on_help "orvanc_test.sh ORVANC GOLDEN_DIR CASE  (one case of the orvanc tests)" "$@"
orvanc=$(realpath "$1")
golden=$(realpath "$2")
case_name=$3
enter_work_folder
export ORVAN_DISPLAY=stream
fail_prefix=$case_name

# The source NAME.bas and the stub template in the work folder; orvanc is given the name in
# lower case without extension, as a user types it.
translate_golden() {
    local name=$1
    cp "$golden/$name.bas" "$golden/ORVRT.PAS" .
    "$orvanc" "$name" >stdout.txt 2>stderr.txt || fail "exit code $?: $(cat stderr.txt)"
    local output=${name^^}.PAS
    [[ -f $output ]] || fail "no $output"
    cmp "$output" "$golden/$name.pas.expected" || fail "$output differs from $name.pas.expected"
    [[ ! -s stderr.txt ]] || fail "unexpected messages: $(cat stderr.txt)"
}

lines_of() { # COUNT FILE: a source of COUNT counted lines (COUNT - 1 ended lines)
    python3 -c "import sys; open(sys.argv[2], 'wb').write(b'print 1\r\n' * (int(sys.argv[1]) - 1))" "$1" "$2"
}

case $case_name in
worked_example | rules | mended | lf_ends | cr_ends | utf8)
    translate_golden "$case_name"
    ;;
progress_in_stream_mode)
    translate_golden worked_example
    cmp stdout.txt "$golden/worked_example.stdout" || fail "console output differs"
    ;;
usage_line)
    # Started from its own folder the usage line names the program alone, upper-cased.
    (cd "$(dirname "$orvanc")" && "$orvanc") >stdout.txt || fail "usage exits non-zero"
    grep -qx 'Usage: ORVANC <Source_FileName>\[.BAS\]' stdout.txt || fail "usage line: $(tail -1 stdout.txt)"
    ;;
help)
    # --help and -h are no source names: the usage line and what the translator does.
    for option in --help -h; do
        "$orvanc" "$option" >stdout.txt 2>stderr.txt || fail "$option exits non-zero"
        grep -q 'Usage: .*ORVANC <Source_FileName>\[.BAS\]' stdout.txt || fail "$option: no usage line"
        grep -q 'template ORVRT.PAS' stdout.txt || fail "$option: no description"
        [[ ! -s stderr.txt ]] || fail "$option: $(cat stderr.txt)"
    done
    ;;
size_limit)
    cp "$golden/ORVRT.PAS" .
    lines_of 157777 big.bas
    "$orvanc" big >stdout.txt 2>&1 || fail "157777 lines refused"
    tail -c 10 BIG.PAS | cmp - <(printf '\r\n\r\nEND.\r\n') || fail "BIG.PAS does not end with END."
    [[ $(grep -c "EXECUTECOMMAND ('PRINT 1');" BIG.PAS) == 157776 ]] || fail "statements lost"
    grep -q 'Pre - compiling... :       157777 .. ... .. \[&\]' stdout.txt || fail "last progress line"
    rm BIG.PAS
    lines_of 157778 big.bas
    "$orvanc" big >stdout.txt 2>&1 && fail "157778 lines accepted"
    grep -qx 'Error: source code BIG.BAS too big.' stdout.txt || fail "message: $(cat stdout.txt)"
    [[ ! -e BIG.PAS ]] || fail "BIG.PAS written"
    ;;
missing_source)
    cp "$golden/ORVRT.PAS" .
    printf 'old' >GONE.PAS
    "$orvanc" gone >stdout.txt 2>stderr.txt && fail "exit code 0"
    grep -q 'cannot open the source file GONE.BAS' stderr.txt || fail "message: $(cat stderr.txt)"
    [[ $(cat GONE.PAS) == old ]] || fail "GONE.PAS changed"
    [[ $(ls | wc -l) == 4 ]] || fail "files left behind: $(ls)"
    ;;
missing_template)
    # A copy of orvanc with no template beside it, started where there is none either.
    mkdir bin && cp "$orvanc" bin/orvanc
    cp "$golden/worked_example.bas" .
    bin/orvanc worked_example >stdout.txt 2>stderr.txt && fail "exit code 0"
    grep -q 'cannot open the template ORVRT.PAS' stderr.txt || fail "message: $(cat stderr.txt)"
    [[ ! -e WORKED_EXAMPLE.PAS ]] || fail "output written"
    ;;
template_beside_program)
    mkdir bin && cp "$orvanc" "$golden/ORVRT.PAS" bin/
    cp "$golden/worked_example.bas" .
    bin/orvanc worked_example >stdout.txt 2>stderr.txt || fail "exit code $?: $(cat stderr.txt)"
    cmp WORKED_EXAMPLE.PAS "$golden/worked_example.pas.expected" || fail "output differs"
    ;;
output_would_replace_input)
    cp "$golden/ORVRT.PAS" .
    printf 'print 1\r\n' >prog.pas
    "$orvanc" prog.pas >stdout.txt 2>stderr.txt && fail "a .PAS source accepted"
    grep -q 'would replace the source' stderr.txt || fail "message: $(cat stderr.txt)"
    cmp prog.pas <(printf 'print 1\r\n') || fail "the source was changed"
    printf 'print 1\r\n' >orvrt.bas
    "$orvanc" orvrt >stdout.txt 2>stderr.txt && fail "ORVRT.BAS accepted"
    grep -q 'would replace the template' stderr.txt || fail "message: $(cat stderr.txt)"
    cmp ORVRT.PAS "$golden/ORVRT.PAS" || fail "the template was changed"
    ;;
too_many_labels)
    cp "$golden/ORVRT.PAS" .
    for i in $(seq 0 179); do printf 'label l%d\r\n' "$i"; done >labels.bas
    "$orvanc" labels >stdout.txt 2>stderr.txt || fail "exit code $?"
    grep -q '^LABELS.BAS:179: warning: the label "L178" is not translated' stderr.txt || fail "message: $(cat stderr.txt)"
    grep -q '^LABELS.BAS:180: warning: the label "L179" is not translated' stderr.txt || fail "message: $(cat stderr.txt)"
    grep -q '^_177:;' LABELS.PAS || fail "label 177 missing"
    grep -q '_178' LABELS.PAS && fail "label 178 written"
    ;;
faulted_bounds)
    # Every FOR bound that faults is named with its file and line; the translation fails and
    # leaves an older output as it was.
    cp "$golden/ORVRT.PAS" .
    printf 'print 1\r\nfor i = 1 to 1/0\r\nnext\r\nfor j = sqrt(-1) to 2 step 1e38*10\r\nnext\r\n' >bad.bas
    printf 'old' >BAD.PAS
    "$orvanc" bad >stdout.txt 2>stderr.txt
    code=$?
    [[ $code == 1 ]] || fail "exit code $code: $(cat stderr.txt)"
    cmp stderr.txt - <<'EOF' || fail "messages: $(cat stderr.txt)"
BAD.BAS:2: error: the FOR limit 1/0 cannot be computed when the program is translated: division by zero (run-time error 200)
BAD.BAS:4: error: the FOR step 1E38*10 cannot be computed when the program is translated: overflow (run-time error 205)
BAD.BAS:4: error: the FOR start SQRT(-1) cannot be computed when the program is translated: invalid operation (run-time error 207)
EOF
    [[ $(cat BAD.PAS) == old ]] || fail "BAD.PAS changed"
    [[ $(ls | wc -l) == 5 ]] || fail "files left behind: $(ls)"
    ;;
progress_on_a_terminal)
    # On a terminal the progress line is rewritten in place (a carriage return, no new line),
    # not once per source line, and ends with the last line's state; the banner is coloured.
    command -v script >/dev/null || skip "script (util-linux) is not installed"
    cp "$golden/ORVRT.PAS" .
    lines_of 20000 big.bas
    unset ORVAN_DISPLAY
    script -qc "$orvanc big" /dev/null >terminal.txt 2>&1 || fail "exit code $?"
    rewrites=$(grep -o $'\rPre - compiling' terminal.txt | wc -l)
    ((rewrites >= 1 && rewrites <= 20000 / 256 + 2)) || fail "$rewrites progress lines for 20000 source lines"
    grep -q 'Pre - compiling... :        20000 .. ... .. \[%\]' terminal.txt || fail "no final progress state"
    grep -q $'\e\\[97mO\e\\[37mrvan \e\\[92mB' terminal.txt || fail "banner colours: $(head -c 200 terminal.txt | cat -A)"
    ;;
*)
    fail "unknown case"
    ;;
esac
exit $status
