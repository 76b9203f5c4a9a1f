#!/usr/bin/env bash
# One golden program three ways: differential.sh ORVAN PROGRAMS_DIR NAME. The program is built
# with Free Pascal (`orvan build`) and with `orvan build --embed`; both executables run in
# stream mode, as does `orvan run`, and all three must give the expected output and exit code.
# A program that orvan refuses must be refused by every way. Without fpc the test is skipped
# (exit code 77).
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../script_prelude.sh"
usage_on_help "differential.sh ORVAN PROGRAMS_DIR NAME  (compare fpc build, embedded build and orvan run)" "$@"
orvan=$(realpath "$1")
dir=$(realpath "$2")
name=$3
fail_prefix=$name
command -v fpc >/dev/null || skip "Free Pascal (fpc) is not installed"
enter_work_folder
cp "$dir/$name.bas" .
expected_outcome "$dir" "$name"
export ORVAN_DISPLAY=stream

check() { # WAY CODE: compare WAY.out and the exit code with the expected ones
    if ! cmp -s "$1.out" "$dir/$name.out"; then
        echo "FAIL ($name, $1): output differs from $name.out:" >&2
        diff <(cat -A "$dir/$name.out") <(cat -A "$1.out") | head -20 >&2
        status=1
    fi
    if [[ $2 != "$expected_code" ]]; then
        echo "FAIL ($name, $1): exit code $2, expected $expected_code" >&2
        head -5 "$1.err" >&2
        status=1
    fi
}

# A program that loops where it should end is stopped after a while (exit code 124).
timeout 10 "$orvan" run "$name.bas" <"$input" >run.out 2>run.err
run_code=$?
check run $run_code

for way in fpc embed; do
    option=()
    [[ $way == embed ]] && option=(--embed)
    if ! "$orvan" build "${option[@]}" "$name.bas" -o "prog_$way" >build_$way.txt 2>&1; then
        # Refused or failed: only a program that orvan run refuses too may fail to build.
        if [[ $run_code == 0 || -s run.out ]]; then
            echo "FAIL ($name, $way): the build failed:" >&2
            cat build_$way.txt >&2
            status=1
        fi
        continue
    fi
    timeout 10 ./prog_$way <"$input" >$way.out 2>$way.err
    check $way $?
    # The compiled program and the runner print the same, whatever the expected output.
    if ! cmp -s $way.out run.out; then
        echo "FAIL ($name, $way): output differs from orvan run" >&2
        status=1
    fi
done
exit $status
