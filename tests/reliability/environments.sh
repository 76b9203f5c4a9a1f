#!/usr/bin/env bash
# Hostile surroundings: environments.sh ORVAN ORVANC. Each case runs a program (or the
# command) where its output, input, files or tools fail, and checks that it ends as it should:
# quietly where the failure is silent, with one clear message where the user must act, never
# by a crash or a hang.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../script_prelude.sh"
usage_on_help "environments.sh ORVAN ORVANC  (closed pipes, full disks, folders and missing files)" "$@"
orvan=$(realpath "$1")
orvanc=$(realpath "$2")
enter_work_folder
export ORVAN_DISPLAY=stream
keep_going=1
bas() { printf '%s\r\n' "$@"; } # the lines of a source, CR LF

# check NAME EXPECTED_CODE EXPECTED_STDOUT STDERR_PATTERN: the outcome of the last run, kept
# in code, out.txt and err.txt. An empty pattern means standard error must be empty.
check() {
    local name=$1 expected_code=$2 expected_out=$3 pattern=$4
    [[ $code == 124 ]] && fail "$name: still running after 10 seconds"
    [[ $code == "$expected_code" ]] || fail "$name: exit code $code, expected $expected_code"
    [[ $(tr -d '\r' <out.txt) == "$expected_out" ]] ||
        fail "$name: standard output '$(tr -d '\r' <out.txt | head -c 300)', expected '$expected_out'"
    if [[ -z $pattern ]]; then
        [[ -s err.txt ]] && fail "$name: standard error: $(head -3 err.txt)"
    else
        grep -q -- "$pattern" err.txt || fail "$name: standard error lacks '$pattern': $(head -3 err.txt)"
    fi
    return 0
}
run() { # run [ENV=VALUE...] -- ARGS...: orvan with its input from /dev/null unless redirected
    timeout 10 "$@" >out.txt 2>err.txt
    code=$?
}

# The reader of the output goes away: `orvan run PROG.BAS | head -1` ends quietly, at once.
bas 'REPEAT' 'PRINT "line"' 'END REPEAT' >forever.bas
timeout 10 "$orvan" run forever.bas 2>err.txt | head -1 >out.txt
code=${PIPESTATUS[0]}
check "output closed by head" 0 "line " ""

# The output closed before the start, and the output on a full disk: the output is lost, so
# the program ends with a run-time error of the disk-write kind, its files still written.
bas 'PRINT "x"' 'OPEN "KEPT.TXT" FOR OUTPUT AS 1' 'LET K$ = "kept"' 'WRITE 1, K$' >closed.bas
timeout 10 "$orvan" run closed.bas >&- 2>err.txt </dev/null
code=$?
: >out.txt
check "output closed" 101 "" "Runtime error 101 at .*cannot write the output (Bad file descriptor)"
[[ $(cat KEPT.TXT 2>/dev/null) == $'kept\r' ]] ||
    fail "output closed: the file was not written: '$(cat KEPT.TXT 2>/dev/null)'"
rm -f KEPT.TXT
timeout 10 "$orvan" run forever.bas >/dev/full 2>err.txt </dev/null
code=$?
check "output on a full disk" 101 "" "Runtime error 101 at .*cannot write the output (No space left on device)"

# Standard input closed, or at its end, for INPUT and for a key: the program goes on.
bas 'PRINT "one"' 'INPUT A$' 'PRINT "<"; A$; ">"' 'PRINT "two"' >input.bas
timeout 10 "$orvan" run input.bas <&- >out.txt 2>err.txt
code=$?
check "input closed" 0 $'one \n\n<  > \ntwo ' ""
run "$orvan" run input.bas </dev/null
check "input at its end" 0 $'one \n\n<  > \ntwo ' ""

# WRITE to a full disk: the failure is silent, the program goes on, nothing crashes.
bas 'LET L$ = "a line that fills the buffer of the file"' 'OPEN "/dev/full" FOR OUTPUT AS 1' 'FOR I = 1 TO 3000' 'WRITE 1, L$' \
    'NEXT I' 'CLOSE 1' 'PRINT "after"' >full.bas
run "$orvan" run full.bas </dev/null
check "WRITE to a full disk" 0 "after " ""
# ... and a full disk that is only met when the program ends (the last buffer).
bas 'OPEN "/dev/full" FOR OUTPUT AS 1' 'WRITE 1, L' 'PRINT "end"' >full_at_end.bas
run "$orvan" run full_at_end.bas </dev/null
check "WRITE to a full disk, met at the end" 0 "end " ""

# A data file that is a folder, one that cannot be read, one that holds binary bytes.
mkdir FOLDER
bas 'OPEN "FOLDER" FOR INPUT AS 1' 'OPEN "FOLDER" FOR OUTPUT AS 2' 'PRINT "after"' >folder.bas
run "$orvan" run folder.bas </dev/null
check "data file that is a folder" 0 $'Error opening file\nError opening file\nafter ' ""
bas 'OPEN "BINARY.DAT" FOR INPUT AS 1' 'FOR I = 1 TO 40' 'READ 1, A$' 'READ 1, B' 'NEXT I' 'CLOSE 1' 'PRINT "after"' \
    >binary.bas
head -c 20000 /dev/urandom >BINARY.DAT
printf '\0\0\032\r\r\n\377' >>BINARY.DAT
run "$orvan" run binary.bas </dev/null
check "binary data file" 0 "after " ""
if [[ $(id -u) != 0 ]]; then
    echo secret >LOCKED.TXT
    chmod 000 LOCKED.TXT
    bas 'OPEN "LOCKED.TXT" FOR INPUT AS 1' 'PRINT "after"' >locked.bas
    run "$orvan" run locked.bas </dev/null
    check "unreadable data file" 0 $'Error opening file\nafter ' ""
fi

# The source: a folder, missing, unreadable. One message, exit code 1.
run "$orvan" run FOLDER </dev/null
check "source that is a folder" 1 "" "Is a directory"
run "$orvan" run MISSING.BAS </dev/null
check "missing source" 1 "" "No such file"
run "$orvan" check FOLDER </dev/null
check "orvan check of a folder" 2 "" "Is a directory"
run "$orvan" build FOLDER </dev/null
check "orvan build of a folder" 1 "" "Is a directory"
mkdir SOURCE.BAS
run "$orvanc" SOURCE.BAS </dev/null
[[ $code == 0 || $code -ge 124 ]] && fail "orvanc on a folder: exit code $code"
run "$orvanc" MISSING.BAS </dev/null
[[ $code == 0 || $code -ge 124 ]] && fail "orvanc on a missing source: exit code $code"

# The template is missing: a translator and an orvan without ORVRT.PAS beside them.
mkdir -p alone/translate
cp "$orvanc" alone/orvanc
cp "$orvan" alone/orvan
bas 'PRINT 1' >alone/translate/SMALL.BAS
(cd alone/translate && timeout 10 ../orvanc SMALL.BAS >../../out.txt 2>../../err.txt)
code=$?
[[ $code == 0 || $code -ge 124 ]] && fail "orvanc without its template: exit code $code"
grep -q "ORVRT.PAS" out.txt err.txt || fail "orvanc without its template does not name it"
(cd alone/translate && timeout 10 ../orvan build SMALL.BAS >../../out.txt 2>../../err.txt)
code=$?
check "orvan build without its template" 1 "" "template"

# COMSPEC names a program that does not exist: SHELL fails, the program goes on.
bas 'SHELL "echo hi"' 'PRINT "after"' >shell.bas
COMSPEC=/no/such/interpreter timeout 10 "$orvan" run shell.bas >out.txt 2>err.txt </dev/null
code=$?
check "COMSPEC naming a missing program" 0 "after " "could not start"
exit $status
