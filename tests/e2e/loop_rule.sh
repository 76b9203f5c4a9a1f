#!/usr/bin/env bash
# The runner's FOR loops against Free Pascal's: loop_rule.sh ORVANC LOOP_TRACE TEMPLATE.
# For each loop, the translated program is compiled with the statement PRINT I replaced by a
# line that writes the variable (and stops after 70000 lines), and PRINT COUNTER by one that
# writes the counter; its output must equal what the runner's control flow gives. Covers
# steps that overshoot the limit, the 16-bit wrap, STEP 0 and falling ranges. Skipped
# (exit code 77) without fpc.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../script_prelude.sh"
usage_on_help "loop_rule.sh ORVANC LOOP_TRACE TEMPLATE  (FOR loops: runner against Free Pascal)" "$@"
orvanc=$(realpath "$1")
loop_trace=$(realpath "$2")
template=$(realpath "$3")
library=$(dirname "$template")
command -v fpc >/dev/null || skip "Free Pascal (fpc) is not installed"
enter_work_folder
export ORVAN_DISPLAY=stream

loops=(
    "1 to 10 step 2" "1 to 9 step 2" "1 to 10 step 3" "1 to 10" "5 to 5" "5 to 5 step 2" "1 to 32767 step 4"
    "32760 to 32767 step 4" "32765 to 32767" "32767 to 32767" "32767 to 32767 step 2" "32766 to 32767 step 2"
    "32764 to 32767 step 4" "-32768 to -32760 step 4" "-32768 to -32768" "-32768 to 32767 step 16384"
    "1 to 10 step 0" "1 to 10 step -1" "0 to 0 step 0" "10 to 1 step 2" "10 to 2 step 2" "10 to 1"
    "-32760 to -32768 step 4" "-32765 to -32768 step 2" "-32766 to -32768 step 3" "32767 to 32760 step 4"
    "10 to 1 step 0" "1 to 5 step 1000000"
)
n=0
for loop in "${loops[@]}"; do
    n=$((n + 1))
    mkdir "case$n" && cd "case$n" || exit 1
    cp "$template" ORVRT.PAS
    printf 'for i = %s\r\nprint i\r\nnext i\r\nprint counter\r\n' "$loop" >loop.bas
    "$orvanc" loop >/dev/null 2>&1 || { echo "FAIL ($loop): orvanc"; status=1; cd ..; continue; }
    # The pass counter is declared before the main block; the print lines become writes.
    sed -e 's/^begin\r$/var Passes: LongInt;\r\nbegin\r/' \
        -e "s/EXECUTECOMMAND ('PRINT I');/begin writeln(LoadVariable('I')); inc(Passes); if Passes >= 70000 then halt(0); end;/" \
        -e "s/EXECUTECOMMAND ('PRINT COUNTER');/writeln(ForLoopIndex[0]);/" LOOP.PAS >loop.pas
    if ! fpc -Mtp -O2 "-Fl$library" "-k-rpath=$library" loop.pas >fpc.txt 2>&1; then
        echo "FAIL ($loop): fpc could not compile it:"
        tail -5 fpc.txt
        status=1
    else
        ./loop >fpc.out 2>&1
        "$loop_trace" loop.bas >runner.out 2>&1
        if ! cmp -s fpc.out runner.out; then
            echo "FAIL ($loop): the runner differs from the compiled program:"
            diff fpc.out runner.out | head -10
            status=1
        fi
    fi
    cd ..
done
exit $status
