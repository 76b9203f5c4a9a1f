#!/usr/bin/env bash
# The exit codes of orvan check: check_exit_codes.sh ORVAN CLEAN.BAS
# 0 for a clean source and for --help, 1 after a warning, 2 for a source that cannot be read
# and for a wrong command line.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../script_prelude.sh"
usage_on_help "check_exit_codes.sh ORVAN CLEAN.BAS" "$@"
orvan=$(realpath "$1")
clean=$(realpath "$2")
enter_work_folder
printf 'LET CREDIT = 5\r\n' >"$work/trap.bas"
expect() {
    local want=$1
    shift
    "$@" >"$work/out.txt" 2>&1
    local got=$?
    if [[ $got != "$want" ]]; then
        echo "FAIL: $* exited with $got, expected $want" >&2
        cat "$work/out.txt" >&2
        status=1
    fi
}
expect 0 "$orvan" check "$clean"
expect 0 "$orvan" check --help
expect 1 "$orvan" check "$work/trap.bas"
expect 1 "$orvan" check "$clean" "$work/trap.bas"
expect 2 "$orvan" check "$work/missing.bas"
expect 2 "$orvan" check
expect 2 "$orvan" check --no-such-option "$clean"
grep -q "trap.bas:1: warning: the predefined name RED is replaced inside CREDIT" <("$orvan" check "$work/trap.bas") ||
    { echo "FAIL: the warning is not written as FILE:LINE: warning: TEXT" >&2; status=1; }
exit $status
