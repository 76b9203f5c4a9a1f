#!/usr/bin/env bash
# Sources without an end and beyond the limits: endless_sources.sh ORVAN ORVANC. A source that
# is a device (a link to /dev/zero, which never ends) or a FIFO is refused at once with one
# message by orvan run, check and build and by orvanc. A source of more lines than the
# translator takes, or of more bytes than that many lines of 255 characters, is refused with
# its message while it is read, never held whole: the peak memory stays far below the size of
# the source (GNU time measures it when installed).
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../script_prelude.sh"
usage_on_help "endless_sources.sh ORVAN ORVANC  (devices, FIFOs and oversized sources refused)" "$@"
orvan=$(realpath "$1")
orvanc=$(realpath "$2")
enter_work_folder
export ORVAN_DISPLAY=stream
keep_going=1
measure=()
[[ -x /usr/bin/time ]] && measure=(/usr/bin/time -v -o time.txt)
max_source_bytes=$((157777 * 257))

# refused NAME SOURCE CHECK_PATTERN ORVANC_PATTERN: every command refuses SOURCE with its exit
# code and message, within the timeout and (when measured) within 64 MiB.
refused() {
    local name=$1 source=$2 pattern=$3 orvanc_pattern=$4
    local -a commands=("run:1:$orvan run" "check:2:$orvan check" "build:1:$orvan build --embed" "orvanc:1:$orvanc")
    for entry in "${commands[@]}"; do
        local command=${entry%%:*} rest=${entry#*:}
        local expected=${rest%%:*} line=${rest#*:}
        rm -f time.txt
        # shellcheck disable=SC2086
        timeout 20 "${measure[@]}" $line "$source" >out.txt 2>err.txt </dev/null
        local code=$?
        [[ $code == 124 ]] && fail "$name, $command: still running after 20 seconds"
        [[ $code == "$expected" ]] || fail "$name, $command: exit code $code, expected $expected"
        local want=$pattern
        [[ $command == orvanc ]] && want=$orvanc_pattern
        grep -q -- "$want" out.txt err.txt || fail "$name, $command: no '$want': $(head -3 err.txt)"
        if [[ -s time.txt ]]; then
            local peak
            peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' time.txt)
            [[ $peak -lt 65536 ]] || fail "$name, $command: peak memory $peak KiB"
            echo "$name, $command: peak $peak KiB"
        fi
    done
}

ln -s /dev/zero ZERO.BAS
refused "a link to /dev/zero" ZERO.BAS "not a regular file" "not a regular file"
mkfifo FIFO.BAS
refused "a FIFO without a writer" FIFO.BAS "not a regular file" "not a regular file"

# 300,000 lines of a few bytes: refused by their count, which the message gives.
python3 -c '
import sys
sys.stdout.buffer.write(b"PRINT 1\r\n" * 300000)' >MANY.BAS
refused "300,000 short lines" MANY.BAS "the source has 300001 lines; at most 157777 can be translated" \
    "Error: source code MANY.BAS too big."

# 300,000 lines of 450 characters (136 MB): refused by their bytes.
python3 -c '
import sys
line = b"PRINT \"" + b"x" * 441 + b"\"\r\n"
for _ in range(300):
    sys.stdout.buffer.write(line * 1000)' >LONG.BAS
refused "300,000 long lines" LONG.BAS "the source has more than $max_source_bytes bytes" \
    "Error: source code LONG.BAS too big."
rm -f LONG.BAS

# The byte limit itself: a source of exactly that many bytes runs (its long line is cut when
# read); one byte more is refused.
python3 -c '
import sys
head = b"PRINT 1\r\nREM "
sys.stdout.buffer.write(head + b"x" * (int(sys.argv[1]) - len(head)))' "$max_source_bytes" >EDGE.BAS
timeout 20 "$orvan" run EDGE.BAS >out.txt 2>err.txt </dev/null
code=$?
[[ $code == 0 && $(tr -d ' \r' <out.txt) == 1 ]] || fail "$max_source_bytes bytes: exit code $code: $(head -3 err.txt)"
printf x >>EDGE.BAS
timeout 20 "$orvan" run EDGE.BAS >out.txt 2>err.txt </dev/null
code=$?
[[ $code == 1 ]] || fail "one byte more: exit code $code, expected 1"
grep -q "more than $max_source_bytes bytes" err.txt || fail "one byte more: message: $(head -3 err.txt)"
exit $status
