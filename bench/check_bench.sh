#!/usr/bin/env bash
# orvan check on the largest source the translator takes: check_bench.sh [BUILD_DIR].
# Generates sources of 157,777 counted lines, one of a new variable on every line (each name
# inside many later ones: the store model's hardest case) and one of mixed statements
# (counted and repeat loops, labels and jumps, quoted texts), checks each three times and
# reports the wall time, peak memory (GNU time) and the size of the report; then the same for
# a tenth of the lines, and for a source of 1,000,000 lines, which is refused.
set -eu
if [[ ${1:-} == --help ]]; then
    echo "usage: bench/check_bench.sh [BUILD_DIR]  (orvan check on 157,777-line sources: time, peak memory)"
    exit 0
fi
build=$(realpath "${1:-build/release}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
python3 - <<'PY'
def write(name, lines):
    open(name, 'wb').write(('\r\n'.join(lines) + '\r\n').encode())

def names(total):
    # total counted lines: total - 1 statements and the empty line after the last line end.
    return ['let v%d = %d' % (i, i) for i in range(1, total)]

def mixed(total):
    block = ['let total = total + 1', 'print "total: "; total', 'for k = 1 to 10 step 2', 'let s = s + k',
             'next k', 'repeat', 'let r = r + 1', 'if r > 3 then break', 'end repeat', 'gotoxy 1, 1']
    lines, labels = [], 0
    while len(lines) < total - 1:
        if labels < 178 and len(lines) % 800 == 0:
            lines += ['label place%d' % labels, 'goto place%d' % labels]
            labels += 1
        lines += block
    lines = lines[:total - 1]
    lines[-len(block):] = ['let total = total + 1'] * len(block)
    return lines

write('names.bas', names(157777))
write('mixed.bas', mixed(157777))
write('names_tenth.bas', names(15778))
write('mixed_tenth.bas', mixed(15778))
write('million.bas', names(1000000))
PY
measure() {
    local label=$1 source=$2
    # Exit code 1 (warnings) and 2 (refused) are expected.
    /usr/bin/time -f "%e s, peak %M KiB" "$build/orvan" check "$source" >report.txt 2>err.txt || true
    echo "$label: $(tail -1 err.txt), report $(wc -l <report.txt) lines, $(wc -c <report.txt) bytes"
}
for source in names mixed; do
    for run in 1 2 3; do
        measure "$source.bas (157,777 lines) run $run" "$source.bas"
    done
    measure "${source}_tenth.bas (15,778 lines)" "${source}_tenth.bas"
done
measure "million.bas (1,000,000 lines)" million.bas
head -1 err.txt
