#!/usr/bin/env bash
# A program too large for Free Pascal's main block: large_program.sh ORVAN. `orvan build`
# must refuse it before running the compiler and point to --embed; `orvan build --embed` must
# make an executable that runs it, for the largest source the translator takes.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../script_prelude.sh"
usage_on_help "large_program.sh ORVAN  (orvan build refuses a program beyond fpc's limit; --embed runs it)" "$@"
orvan=$(realpath "$1")
enter_work_folder
export ORVAN_DISPLAY=stream
# 157,777 counted lines: 157,776 statements, each ended by CR LF.
python3 -c "open('big.bas', 'wb').write(b'print 1\r\n' * 157776)"
# A compiler that must not be called: it fails the test if it is.
mkdir bin && printf '#!/bin/sh\necho called >"%s/fpc_called"\nexit 1\n' "$work" >bin/fpc && chmod +x bin/fpc
PATH="$work/bin:$PATH" "$orvan" build big.bas >build.txt 2>&1 && fail "built with fpc"
[[ ! -e fpc_called ]] || fail "fpc was called"
grep -q 'too large for Free Pascal' build.txt || fail "message: $(cat build.txt)"
grep -q -- '--embed' build.txt || fail "no hint at --embed: $(cat build.txt)"
[[ ! -e big ]] || fail "an executable was left"

"$orvan" build --embed big.bas >build.txt 2>&1 || fail "--embed: $(cat build.txt)"
./big some arguments >out.txt 2>err.txt || fail "the embedded program exits $?: $(head -3 err.txt)"
[[ $(wc -l <out.txt) == 157776 ]] || fail "$(wc -l <out.txt) lines printed"
[[ $(sort -u out.txt) == "      1 " ]] || fail "unexpected output: $(sort -u out.txt | head -3)"
exit $status
