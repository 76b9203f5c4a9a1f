#!/usr/bin/env bash
# Runs one golden program: run_program.sh ORVAN DIR NAME. DIR/NAME.bas runs through
# `orvan run --display=stream` in a fresh folder, with DIR/NAME.in (if any) as standard input;
# its standard output must equal DIR/NAME.out byte for byte and its exit code DIR/NAME.code
# (0 when there is none).
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../script_prelude.sh"
usage_on_help "run_program.sh ORVAN DIR NAME  (one golden program)" "$@"
orvan=$(realpath "$1")
dir=$(realpath "$2")
name=$3
enter_work_folder

expected_outcome "$dir" "$name"

# A program that loops where it should end is stopped after a while.
timeout 10 "$orvan" run --display=stream "$dir/$name.bas" <"$input" >stdout.txt 2>stderr.txt
code=$?
if [[ $code == 124 ]]; then
    echo "FAIL ($name): still running after 10 seconds" >&2
    status=1
fi
if ! cmp -s stdout.txt "$dir/$name.out"; then
    echo "FAIL ($name): standard output differs from $name.out:" >&2
    diff <(cat -A "$dir/$name.out") <(cat -A stdout.txt) >&2
    status=1
fi
if [[ $code != "$expected_code" ]]; then
    echo "FAIL ($name): exit code $code, expected $expected_code" >&2
    status=1
fi
if [[ $status != 0 && -s stderr.txt ]]; then
    echo "standard error:" >&2
    head -20 stderr.txt >&2
fi
exit $status
