#!/usr/bin/env bash
# Runs one example driven by --keys alone: run_with_keys.sh ORVAN DIR NAME. The keys are those
# of DIR/NAME.in with each line end typed as Enter; standard input is empty. The standard output
# must equal DIR/NAME.out, as with NAME.in on standard input.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../script_prelude.sh"
usage_on_help "run_with_keys.sh ORVAN DIR NAME  (one example typed with --keys)" "$@"
orvan=$(realpath "$1")
dir=$(realpath "$2")
name=$3
enter_work_folder
expected_outcome "$dir" "$name"

keys=
while IFS= read -r -n1 -d '' c; do
    case $c in
    $'\n') keys+='\r' ;;
    '\') keys+='\\' ;;
    *) keys+=$c ;;
    esac
done <"$input"

timeout 10 "$orvan" run --display=stream --keys "$keys" "$dir/$name.bas" </dev/null >stdout.txt 2>stderr.txt
code=$?
[[ $code == 124 ]] && fail "$name: still running after 10 seconds"
cmp -s stdout.txt "$dir/$name.out" ||
    fail "$name: standard output differs from $name.out: $(diff <(cat -A "$dir/$name.out") <(cat -A stdout.txt))"
[[ $code == "$expected_code" ]] || fail "$name: exit code $code, expected $expected_code: $(head -5 stderr.txt)"
exit $status
