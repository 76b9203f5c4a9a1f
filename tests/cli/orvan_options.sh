#!/usr/bin/env bash
# The command lines of orvan and orvanc: orvan_options.sh ORVAN ORVANC. A table of command
# lines with their exit code and the first line of their message; help and version, --trace,
# --keys, --encoding, a source from standard input and one found regardless of case.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../script_prelude.sh"
usage_on_help "orvan_options.sh ORVAN ORVANC  (the command lines of orvan and orvanc)" "$@"
orvan=$(realpath "$1")
orvanc=$(realpath "$2")
enter_work_folder
export ORVAN_DISPLAY=stream
printf 'print 1\r\n' >one.bas
printf 'LET CREDIT = 5\r\n' >trap.bas
mkdir data && printf '1\r\n' >data.txt && cp data.txt data/DATA.TXT && cp one.bas data/ONE.BAS

# COMMAND LINE (words split at blanks) | exit code | the first line of standard error (a
# grep pattern; empty: no message). Every wrong command line ends with 2 and one line that
# names the problem and points to --help.
cases=(
    "orvan|2|^orvan: no command given; the commands are run, debug, build, check, repl, lsp and web (see --help)$"
    "orvan bogus|2|^orvan: unknown command 'bogus'; the commands are run, debug, build, check, repl, lsp and web (see --help)$"
    "orvan --bogus|2|^orvan: unknown option '--bogus'; .* (see --help)$"
    "orvan run|2|^orvan run: PROG.BAS is required (see --help)$"
    "orvan run --colour=red one.bas|2|^orvan run: .*--colour=red (see --help)$"
    "orvan run --display=paper one.bas|2|^orvan run: --display: paper .* (see --help)$"
    "orvan run one.bas two.bas|2|^orvan run: .*two.bas (see --help)$"
    "orvan run missing.bas|1|^orvan: cannot read missing.bas: No such file or directory$"
    "orvan run --screenshot /nonexistent/dir/shot.png one.bas|1|/nonexistent/dir/shot.png.*No such file or directory"
    "orvan run --screen-text /dev/full one.bas|1|/dev/full.*No space left on device"
    "orvan run one.bas|0|"
    "orvan build|2|^orvan build: PROG.BAS is required (see --help)$"
    "orvan build -o|2|^orvan build: -o: .* (see --help)$"
    "orvan build --bogus one.bas|2|^orvan build: .*--bogus (see --help)$"
    "orvan build -|2|^orvan build: a program read from standard input needs -o NAME (see --help)$"
    "orvan build missing.bas|1|^orvan: cannot read missing.bas: No such file or directory$"
    "orvan build --embed -o /nonexistent/dir/x one.bas|1|^orvan: cannot create /nonexistent/dir/x: No such file or directory$"
    "orvan build --embed -o /dev/full one.bas|1|^orvan: cannot write /dev/full: No space left on device$"
    "orvan build --embed -o built one.bas|0|"
    "orvan check|2|^orvan check: no source given (see --help)$"
    "orvan check --bogus one.bas|2|^orvan check: .*--bogus (see --help)$"
    "orvan check missing.bas|2|^orvan check: cannot read missing.bas: No such file or directory$"
    "orvan check one.bas|0|"
    "orvan check trap.bas|1|"
    "orvan repl --display=terminal|2|^orvan repl: --display: terminal not in {stream,window} (see --help)$"
    "orvan repl one.bas|2|^orvan repl: .*one.bas (see --help)$"
    "orvan web|2|^orvan web: PROG.BAS is required (see --help)$"
    "orvan web -|2|^orvan web: a program read from standard input needs -o PAGE.html (see --help)$"
    "orvan web missing.bas|1|^orvan: cannot read missing.bas: No such file or directory$"
    "orvan web one.bas --file missing.txt|1|^orvan: cannot read missing.txt: No such file or directory$"
    "orvan web one.bas --file data/ONE.BAS|1|^orvan: --file data/ONE.BAS: the program's folder already holds a file named ONE.BAS$"
    "orvan web one.bas --file data.txt --file data/DATA.TXT|1|^orvan: --file data/DATA.TXT: the program's folder already holds a file named DATA.TXT$"
    "orvan web one.bas -o one.bas|1|^orvan: the page one.bas would replace the source; name it with -o$"
    "orvanc --bogus|2|^orvanc: unknown option '--bogus' (see --help)$"
    "orvanc -|2|^orvanc: a source from standard input has no name for its .PAS; .* (see --help)$"
    "orvanc missing|1|^orvanc: cannot open the source file MISSING.BAS: No such file or directory$"
    "orvanc|0|"
)
# Writing a page needs the web runtime, which a build without Emscripten lacks.
if [[ -f $(dirname "$orvan")/orvan-web.html ]]; then
    cases+=("orvan web one.bas -o /nonexistent/dir/one.html|1|^orvan: cannot write /nonexistent/dir/one.html: .*No such file or directory$")
else
    cases+=("orvan web one.bas|1|^orvan: this orvan was built without the web runtime")
fi
keep_going=1
for case in "${cases[@]}"; do
    IFS='|' read -r line expected_code pattern <<<"$case"
    read -ra words <<<"$line"
    command=$orvan
    [[ ${words[0]} == orvanc ]] && command=$orvanc
    "$command" "${words[@]:1}" </dev/null >out.txt 2>err.txt
    code=$?
    [[ $code == "$expected_code" ]] || fail "$line: exit code $code, expected $expected_code: $(head -2 err.txt)"
    first=$(head -1 err.txt)
    if [[ -z $pattern ]]; then
        [[ -z $first ]] || fail "$line: a message: $first"
    else
        # The brackets of "(see --help)" are the message's own, not a group of the pattern.
        pattern=${pattern//\(/\\(}
        pattern=${pattern//\)/\\)}
        grep -qE -- "$pattern" <<<"$first" || fail "$line: first line of the message: '$first'"
        [[ $expected_code != 2 || $(wc -l <err.txt) == 1 ]] || fail "$line: more than one line: $(cat err.txt)"
    fi
    grep -q "Success" err.txt && fail "$line: a failure called Success: $(cat err.txt)"
done
[[ $(./built) == "      1 " ]] || fail "the embedded program of the table: $(./built 2>&1 | head -2)"
[[ $status == 0 ]] || exit 1
keep_going=0

# Help and version on every command and subcommand.
read_orvan_commands "$orvan"
for command in orvan "${orvan_commands[@]/#/orvan }" orvanc; do
    read -ra words <<<"$command"
    binary=$orvan
    [[ ${words[0]} == orvanc ]] && binary=$orvanc
    "$binary" "${words[@]:1}" --help >out.txt 2>&1 || fail "$command --help exits non-zero"
    grep -q 'Usage: ' out.txt || fail "$command --help: $(head -3 out.txt)"
    grep -qi 'exit code' out.txt || fail "$command --help lists no exit codes"
    [[ $("$binary" "${words[@]:1}" --version) == "${words[0]} 1.0" ]] ||
        fail "$command --version: $("$binary" "${words[@]:1}" --version 2>&1)"
done

# - is the program read from standard input, within the limits of a source file.
[[ $(printf 'print 6 * 7\r\n' | "$orvan" run -) == "     42 " ]] || fail "orvan run - did not run standard input"
printf 'LET CREDIT = 5\r\n' | "$orvan" check - >out.txt 2>&1
[[ $? == 1 ]] || fail "orvan check - found no warning"
grep -q '^<stdin>:1: warning' out.txt || fail "orvan check - names the source: $(cat out.txt)"
head -c 50000000 /dev/zero | "$orvan" run - >out.txt 2>err.txt && fail "an endless standard input was run"
grep -q "<stdin>" err.txt || fail "a standard input too big: $(head -2 err.txt)"
printf 'print 5\r\n' | "$orvan" build --embed -o from-stdin - >/dev/null 2>&1 || fail "orvan build --embed of standard input"
[[ $(./from-stdin) == "      5 " ]] || fail "the program built from standard input: $(./from-stdin 2>&1 | head -2)"

# --trace: every executed source line, with its number, on standard error, in order.
printf 'for k = 1 to 2\r\nprint k\r\nnext k\r\nlabel done\r\nprint 3\r\n' >Trace.BAS
"$orvan" run --display=stream --trace trace >out.txt 2>err.txt || fail "trace run: $(cat err.txt)"
printf '      1 \n      2 \n      3 \n' | cmp -s - out.txt || fail "trace output: $(cat -A out.txt)"
printf '[1] for k = 1 to 2\n[2] print k\n[3] next k\n[1] for k = 1 to 2\n[2] print k\n[3] next k\n[5] print 3\n' |
    cmp -s - err.txt || fail "trace lines: $(cat -A err.txt)"

# --keys: a key for a loop that polls, none for the poll of a line before it; the codes in
# order, with and without a pace; ORVAN_KEYS when --keys is not given.
printf 'print keypressed\r\nrepeat\r\nif inkey$ = "b" then exit\r\nend repeat\r\nprint "got"\r\n' >keys.bas
[[ $("$orvan" run --display=stream --keys 'ab' keys.bas) == $'      0 \ngot ' ]] || fail "--keys did not reach the loop"
[[ $("$orvan" run --display=stream --keys '\x61\x62' --keys-delay 20 keys.bas) == $'      0 \ngot ' ]] ||
    fail "--keys with codes and a pace"
[[ $(ORVAN_KEYS='\x62' "$orvan" run --display=stream keys.bas) == $'      0 \ngot ' ]] || fail "ORVAN_KEYS"
# The keys' text is UTF-8: a character beyond ASCII is its code page 437 key; bytes that are not
# UTF-8 and characters code page 437 lacks are refused before the program starts.
printf 'let k$ = inkey$\r\nprint asc(k$)\r\n' >code.bas
for typed in 'é 130' '╔ 201' '\x82 130'; do
    [[ $("$orvan" run --display=stream --keys "${typed% *}" code.bas) == "    ${typed#* } " ]] ||
        fail "--keys ${typed% *}: $("$orvan" run --display=stream --keys "${typed% *}" code.bas 2>&1)"
done
[[ $(ORVAN_KEYS='é' "$orvan" run --display=stream code.bas) == '    130 ' ]] || fail "ORVAN_KEYS é"
for refused in $'\xff' $'a\xc3' $'\xc3\xa9\xed\xa0\x80' '€'; do
    "$orvan" run --display=stream --keys "$refused" code.bas </dev/null >out.txt 2>err.txt
    [[ $? == 2 && ! -s out.txt ]] || fail "--keys $(printf %q "$refused") is not refused"
    grep -qE '^orvan run: --keys: (not valid UTF-8 at byte [0-9]|U\+20AC at byte 1 has no code page 437)' err.txt ||
        fail "--keys $(printf %q "$refused"): $(cat err.txt)"
    ORVAN_KEYS=$refused "$orvan" run --display=stream code.bas </dev/null >out.txt 2>err.txt
    [[ $? == 2 && ! -s out.txt ]] || fail "ORVAN_KEYS=$(printf %q "$refused") is not refused"
    grep -q '^orvan: ORVAN_KEYS: ' err.txt || fail "ORVAN_KEYS=$(printf %q "$refused"): $(cat err.txt)"
done
"$orvan" run --display=stream --keys a --keys-delay -1 keys.bas >/dev/null 2>&1
[[ $? == 2 ]] || fail "a negative --keys-delay is not refused"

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
exit $status
