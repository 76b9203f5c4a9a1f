#!/usr/bin/env bash
# orvan build when Free Pascal is missing or fails: fpc_failures.sh ORVAN. Stand-ins for fpc
# on PATH: none at all, and one that reports an error. orvan build must say what happened
# (with the compiler's own messages), exit non-zero, leave no executable and remove its
# temporary files.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../script_prelude.sh"
usage_on_help "fpc_failures.sh ORVAN  (orvan build without fpc and with a failing fpc)" "$@"
orvan=$(realpath "$1")
enter_work_folder
printf 'print 1\r\n' >prog.bas
mkdir empty_path temporary failing
export TMPDIR=$work/temporary

PATH="$work/empty_path" "$orvan" build prog.bas >out.txt 2>&1 && fail "built without fpc"
grep -q 'Free Pascal (fpc) is not installed' out.txt || fail "message: $(cat out.txt)"
grep -q -- '--embed' out.txt || fail "no hint at --embed"

printf '#!/bin/sh\necho "prog.pas(3,1) Error: the stand-in compiler refuses"\nexit 1\n' >failing/fpc
chmod +x failing/fpc
PATH="$work/failing:$PATH" "$orvan" build prog.bas >out.txt 2>&1 && fail "a failing fpc reported success"
grep -q 'Error: the stand-in compiler refuses' out.txt || fail "the compiler's messages are not shown: $(cat out.txt)"
grep -q 'Free Pascal could not compile prog.bas (exit code 1)' out.txt || fail "message: $(cat out.txt)"
[[ ! -e prog ]] || fail "an executable was left"
[[ -z $(ls -A temporary) ]] || fail "temporary files left: $(ls -A temporary)"
exit $status
