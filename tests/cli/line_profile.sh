#!/usr/bin/env bash
# orvan run --profile: the count of every line of a program whose counts are known, the table
# sorted by time, the 20 slowest on standard error, the whole table or the folded stacks in the
# file, and the profile of a program that ends in END.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../script_prelude.sh"
usage_on_help "line_profile.sh ORVAN  (orvan run --profile against known line counts)" "$@"
orvan=$1
enter_work_folder
keep_going=1

# A FOR line starts once on entry and once for each further pass; an IF's branch is part of
# its line; a REPEAT loop left by BREAK in its third pass.
cat >COUNTS.BAS <<'BAS'
let n = 0
for i = 1 to 10
let n = n + i
if n > 20 then print n
next i
repeat
let n = n - 20
if n < 0 then break
end repeat
print "done"
BAS
"$orvan" run --display=stream --profile=COUNTS.TXT COUNTS.BAS >out.txt 2>err.txt || fail "the profiled run failed"
printf '%s\n' "     21 " "     28 " "     36 " "     45 " "     55 " "done " | cmp -s - out.txt ||
    fail "profiling changed the program's output: $(cat out.txt)"
# The rows as "line count", in line order.
rows() { awk 'NR > 2 { print $1, $2 }' "$1" | sort -n; }
expected_counts=$'1 1\n2 10\n3 10\n4 10\n5 10\n6 1\n7 3\n8 3\n9 3\n10 1'
[[ $(rows COUNTS.TXT) == "$expected_counts" ]] || fail "line counts: $(rows COUNTS.TXT | tr '\n' ' ')"
cmp -s COUNTS.TXT err.txt || fail "standard error does not hold the table of a short program: $(cat err.txt)"
head -1 COUNTS.TXT | grep -qE '^profile of COUNTS.BAS: [0-9.]+ ms in 10 lines:$' || fail "heading: $(head -1 COUNTS.TXT)"
awk 'NR > 2 && $3 !~ /^[0-9]+\.[0-9][0-9][0-9]$/ { exit 1 }' COUNTS.TXT || fail "a time is missing"
awk 'NR > 2 { if (NR > 3 && $3 + 0 > last + 0) exit 1; last = $3 }' COUNTS.TXT || fail "not sorted by time"
grep -qF ' let n = n + i' COUNTS.TXT || fail "the source text is missing"

# Folded stacks: the program, the loops around the line, the line, nanoseconds.
"$orvan" run --display=stream --profile=COUNTS.FOLD --profile-format=folded COUNTS.BAS >/dev/null 2>&1 ||
    fail "the folded run failed"
sed -E 's/ [0-9]+$//' COUNTS.FOLD >stacks.txt
cat >expected.txt <<'TXT'
COUNTS.BAS;1: let n = 0
COUNTS.BAS;2: for i = 1 to 10
COUNTS.BAS;2: for i = 1 to 10;3: let n = n + i
COUNTS.BAS;2: for i = 1 to 10;4: if n > 20 then print n
COUNTS.BAS;2: for i = 1 to 10;5: next i
COUNTS.BAS;6: repeat
COUNTS.BAS;6: repeat;7: let n = n - 20
COUNTS.BAS;6: repeat;8: if n < 0 then break
COUNTS.BAS;6: repeat;9: end repeat
COUNTS.BAS;10: print "done"
TXT
cmp -s expected.txt stacks.txt || fail "folded stacks: $(diff expected.txt stacks.txt)"
grep -cvE ' [0-9]+$' COUNTS.FOLD >/dev/null && fail "a folded line without its time"

# More lines than the summary shows, and a program that ends in END: the summary is cut at 20,
# the file holds every line that ran.
{
    for i in $(seq 1 25); do echo "let a$i = $i"; done
    echo "end"
    echo "print 1"
} >MANY.BAS
"$orvan" run --display=stream --profile=MANY.TXT MANY.BAS >/dev/null 2>err.txt || fail "the END run failed"
[[ $(($(wc -l <err.txt) - 2)) == 20 ]] || fail "standard error shows $(($(wc -l <err.txt) - 2)) lines, not 20"
head -1 err.txt | grep -qF 'in 26 lines, the 20 slowest:' || fail "cut heading: $(head -1 err.txt)"
[[ $(rows MANY.TXT | wc -l) == 26 ]] || fail "the file holds $(rows MANY.TXT | wc -l) lines, not 26"
grep -qE '^ +27 ' MANY.TXT && fail "a line after END was counted"

"$orvan" run --display=stream --profile-format=folded COUNTS.BAS >/dev/null 2>err.txt
[[ $? == 2 ]] || fail "folded without a file is no usage error"
"$orvan" run --display=stream --profile=no/such/folder/P.TXT COUNTS.BAS >/dev/null 2>err.txt
[[ $? == 1 ]] || fail "a profile that cannot be written does not end with 1"
grep -q 'cannot write the profile' err.txt || fail "no message for the lost profile: $(cat err.txt)"
exit $status
