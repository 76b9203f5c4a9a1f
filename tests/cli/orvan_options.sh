#!/usr/bin/env bash
# The orvan command's options: orvan_options.sh ORVAN. Help and version, errors for a missing
# file and for bad options, --trace, --keys, --encoding, and a source found regardless of case.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../script_prelude.sh"
usage_on_help "orvan_options.sh ORVAN  (the options of the orvan command)" "$@"
orvan=$(realpath "$1")
enter_work_folder

for args in "--help" "run --help" "build --help"; do
    # shellcheck disable=SC2086
    "$orvan" $args >out.txt 2>&1 || fail "orvan $args exits non-zero"
    grep -q 'Usage: orvan' out.txt || fail "orvan $args: $(head -3 out.txt)"
done
[[ $("$orvan" --version) == "orvan 1.0" ]] || fail "version: $("$orvan" --version)"

"$orvan" run missing.bas >out.txt 2>&1 && fail "a missing source runs"
grep -q 'cannot read missing.bas: No such file or directory' out.txt || fail "message: $(cat out.txt)"
"$orvan" run --colour=red x.bas >out.txt 2>&1 && fail "a bad option is accepted"
grep -q -- '--colour' out.txt || fail "the bad option is not named: $(cat out.txt)"
"$orvan" run --display=paper x.bas >out.txt 2>&1 && fail "a bad display is accepted"
grep -q 'paper' out.txt || fail "the bad display is not named: $(cat out.txt)"
"$orvan" >out.txt 2>&1 && fail "orvan without a command exits 0"

# --trace: every executed source line, with its number, on standard error, in order.
printf 'for k = 1 to 2\r\nprint k\r\nnext k\r\nlabel done\r\nprint 3\r\n' >Trace.BAS
"$orvan" run --display=stream --trace trace >out.txt 2>err.txt || fail "trace run: $(cat err.txt)"
printf '      1 \n      2 \n      3 \n' | cmp -s - out.txt || fail "trace output: $(cat -A out.txt)"
printf '[1] for k = 1 to 2\n[2] print k\n[3] next k\n[1] for k = 1 to 2\n[2] print k\n[3] next k\n[5] print 3\n' |
    cmp -s - err.txt || fail "trace lines: $(cat -A err.txt)"

# --keys: the first statement's word takes the first key, PRINT's own word the second.
printf 'print keypressed\r\n' >keys.bas
[[ $("$orvan" run --display=stream --keys 'ab' keys.bas) == "      1 " ]] || fail "--keys did not reach the queue"
[[ $("$orvan" run --display=stream keys.bas </dev/null) == "      0 " ]] || fail "a key without --keys"
[[ $("$orvan" run --display=stream --keys '\x61\x62' keys.bas) == "      1 " ]] || fail "--keys with codes"

# --encoding: the stream writes the characters above 127 as UTF-8, or with cp437 as bytes, as
# ORVAN_ENCODING chooses for the run and for a built executable; the option wins.
printf 'PRINT "caf\xc3\xa9 \xe2\x94\x8c"\r\n' >utf8.bas
printf 'caf\xc3\xa9 \xe2\x94\x8c \n' >as_utf8.txt
printf 'caf\x82 \xda \n' >as_cp437.txt
"$orvan" build --embed utf8.bas >out.txt 2>&1 || fail "build --embed: $(cat out.txt)"
for way in "run" "run --encoding=utf-8" "run --encoding=CP437" "env ORVAN_ENCODING=cp437 run" \
    "env ORVAN_ENCODING=cp437 run --encoding=utf8" "built" "env ORVAN_ENCODING=cp437 built"; do
    expected=as_utf8.txt
    [[ $way == *[Cc][Pp]437* && $way != *utf* ]] && expected=as_cp437.txt
    command=${way/run/"$orvan" run --display=stream utf8.bas}
    command=${command/built/./utf8}
    # shellcheck disable=SC2086
    ORVAN_DISPLAY=stream $command >out.txt 2>err.txt </dev/null || fail "$way: $(cat err.txt)"
    cmp -s out.txt "$expected" || fail "$way writes $(cat -A out.txt)"
done
"$orvan" run --encoding=latin1 utf8.bas >out.txt 2>&1 && fail "a bad encoding is accepted"
grep -q 'latin1' out.txt || fail "the bad encoding is not named: $(cat out.txt)"
ORVAN_ENCODING=latin1 "$orvan" run --display=stream utf8.bas >out.txt 2>err.txt || fail "ORVAN_ENCODING=latin1 fails"
cmp -s out.txt as_utf8.txt || fail "ORVAN_ENCODING=latin1 writes $(cat -A out.txt)"
grep -q 'ORVAN_ENCODING=latin1 is not one of utf-8, cp437' err.txt || fail "ORVAN_ENCODING=latin1: $(cat err.txt)"
exit 0
