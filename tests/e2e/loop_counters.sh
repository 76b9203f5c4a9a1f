#!/usr/bin/env bash
# Loop counters at their edges, compiled and run: loop_counters.sh ORVAN. Each program below is
# built with Free Pascal (`orvan build`) and run as an executable and through `orvan run`, each
# with plans and on the text path alone (ORVAN_PLANS=0). All four must agree in standard output,
# exit code, the final store (ORVAN_DUMP_STORE) and the file the program writes. The counters
# rise and fall by steps, reach -32768 and 32767, carry into a new digit, cross zero, are
# changed by the body, take turns in nested loops, and are read as text by LET (through
# substitution), PRINT and WRITE. Skipped
# (exit code 77) without fpc.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../script_prelude.sh"
usage_on_help "loop_counters.sh ORVAN  (counters at their edges: orvan build against orvan run)" "$@"
orvan=$(realpath "$1")
command -v fpc >/dev/null || skip "Free Pascal (fpc) is not installed"
enter_work_folder
export ORVAN_DISPLAY=stream

declare -A programs
programs[falling]='for i = 10 to -10 step 3
let t$ = "I"
print t$; i; index
let n = i * 2
next i
print i; n; index
for k = 3 to -3
print "K="; k
next k'
programs[lowest]='for i = -32768 to -32760 step 3
print i
let t$ = "I"
print t$
next i
for i = -32766 to -32768
print i; index
next i
for i = -32768 to -32768
print i
next i'
programs[highest]='for i = 32760 to 32767 step 2
print i
next i
for i = 32767 to 32760 step 3
print i
next i
for i = 32767 to 32767
let t$ = "I"
print t$; i
next i
print i'
programs[carries]='let s$ = ""
for i = 95 to 105
let s$ = s$ + "I,"
next i
print s$
for i = 9995 to 10003
print i
next i
for i = -12 to 12
let t$ = "I"
print t$;
next i
print index'
programs[changed]='for k = 1 to 5
let k = k + 1
print k
next k
print k; index
for k = 1 to 3
let index = 100
let k$ = "K"
print k$; index
next k'
programs[nested]='for j = 8 to 11
for i = 98 to 101
print j; i; index
let t$ = "J.I"
next i
print t$
next j
print i; j'
programs[written]='open "counts.tmp" for output as 1
for i = -2 to 2
write 1, i
write 1, index
next i
for i = 32766 to 32767
write 1, i
next i
close 1
open "counts.tmp" for input as 2
read 2, a$
read 2, b$
read 2, c
close 2
print a$; b$; c'

keep_going=1
for name in "${!programs[@]}"; do
    fail_prefix=$name
    mkdir "$name" && cd "$name" || exit 1
    printf '%s\n' "${programs[$name]}" | sed 's/$/\r/' >prog.bas
    if ! "$orvan" build prog.bas -o prog >build.txt 2>&1; then
        fail "the build failed: $(cat build.txt)"
        cd ..
        continue
    fi
    for way in run compiled; do
        for plans in 1 0; do
            # Each way in a folder of its own, beside its own copy of the source.
            mkdir "$way-$plans"
            cp prog.bas prog "$way-$plans/"
            (
                cd "$way-$plans" || exit 1
                command=(./prog)
                [[ $way == run ]] && command=("$orvan" run prog.bas)
                ORVAN_PLANS=$plans ORVAN_DUMP_STORE=store.txt timeout 10 "${command[@]}" </dev/null >out.txt 2>err.txt
                echo $? >code.txt
            )
        done
    done
    for outcome in run-0 compiled-1 compiled-0; do
        if ! diff -r run-1 "$outcome" >diff.txt; then
            fail "$outcome differs from orvan run with plans:"$'\n'"$(head -20 diff.txt)"
        fi
    done
    [[ -s run-1/out.txt && -s run-1/store.txt && ! -s run-1/err.txt ]] ||
        fail "orvan run wrote no output or no store, or an error: $(cat run-1/err.txt)"
    cd ..
done
exit $status
