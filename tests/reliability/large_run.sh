#!/usr/bin/env bash
# The largest source under orvan run: large_run.sh ORVAN. A source of 157,777 counted lines
# (157,776 statements, each ended by CR LF) runs to its end, with loops, jumps and conditions
# spread through it; one line more is refused with one message, before anything runs.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../script_prelude.sh"
usage_on_help "large_run.sh ORVAN  (a 157,777-line source runs under orvan run; one line more is refused)" "$@"
orvan=$(realpath "$1")
enter_work_folder
export ORVAN_DISPLAY=stream
keep_going=1

# Every 10,000th statement prints the counter; FOR loops, REPEAT loops with BREAK and labels
# are spread through the rest. The expected output is worked out alongside.
python3 - <<'PY'
lines, expected, n = ["let n = 0"], [], 0
total = 157776
i = 0
while len(lines) < total:
    i += 1
    left = total - len(lines)
    if i % 10000 == 0:
        lines.append("print n")
        expected.append(str(n))
    elif i % 7001 == 0 and left > 3:
        lines += ["for k = 1 to 3", "let n = n + 1", "next k"]
        n += 3
    elif i % 9001 == 0 and left > 5:
        # BREAK ends the loop at its end: the rest of the pass still runs.
        lines += ["repeat", "let n = n + 1", "if n > 0 then break", "let n = n + 100", "end repeat"]
        n += 101
    elif i % 11003 == 0 and left > 2:
        lines += ["label here%d" % i, "let n = n + 1"]
        n += 1
    else:
        lines.append("let n = n + 1")
        n += 1
expected.append(str(n))
lines[-1] = "print n"  # the last statement prints the final count (it replaced one increment)
expected[-1] = str(n - 1)
assert len(lines) == total
open("big.bas", "wb").write(b"".join(l.encode() + b"\r\n" for l in lines))
open("expected.txt", "w").write("\n".join(expected) + "\n")
open("bigger.bas", "wb").write(b"".join(l.encode() + b"\r\n" for l in lines) + b"print n\r\n")
PY
timeout 60 "$orvan" run big.bas >out.txt 2>err.txt
code=$?
[[ $code == 0 ]] || fail "157,777 lines: exit code $code: $(head -3 err.txt)"
[[ -s err.txt ]] && fail "157,777 lines: standard error: $(head -3 err.txt)"
tr -d ' \r' <out.txt >printed.txt
cmp -s printed.txt expected.txt || fail "157,777 lines: output differs: $(diff expected.txt printed.txt | head -5)"

timeout 60 "$orvan" run bigger.bas >out.txt 2>err.txt
code=$?
[[ $code == 1 ]] || fail "157,778 lines: exit code $code, expected 1"
[[ -s out.txt ]] && fail "157,778 lines: it ran: $(head -3 out.txt)"
grep -q "at most 157777" err.txt || fail "157,778 lines: message: $(head -3 err.txt)"
exit $status
