#!/usr/bin/env bash
# The translator on the largest source it takes: translate_bench.sh [BUILD_DIR]. Generates a
# source of 157,777 counted lines (statements, counted and repeat loops, labels and jumps),
# translates it with orvanc three times and reports the wall time and peak memory of each run
# (GNU time), and the peak memory for a source a tenth of the size, which shows whether memory
# grows with the source.
set -eu
if [[ ${1:-} == --help ]]; then
    echo "usage: bench/translate_bench.sh [BUILD_DIR]  (orvanc on a 157,777-line source: time, peak memory)"
    exit 0
fi
build=$(realpath "${1:-build/release}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$build/ORVRT.PAS" .
python3 - <<'PY'
def source(name, total):
    block = ['let total = total + 1', 'print "total: "; total', 'for k = 1 to 10 step 2', 'let s = s + k', 'next k',
             'repeat', 'let r = r + 1', 'if r > 3 then break', 'end repeat', 'gotoxy 1, 1']
    lines = []
    labels = 0
    while len(lines) < total - 1:
        if labels < 178 and len(lines) % 800 == 0:
            lines += ['label place%d' % labels, 'goto place%d' % labels]
            labels += 1
        lines += block
    lines = lines[:total - 1]
    # A loop cut by the end would be unbalanced; statements fill the last lines.
    lines[-len(block):] = ['let total = total + 1'] * len(block)
    open(name, 'wb').write(('\r\n'.join(lines) + '\r\n').encode())
source('big.bas', 157777)
source('small.bas', 15778)
PY
for run in 1 2 3; do
    /usr/bin/time -f "run $run: %e s, peak %M KiB" "$build/orvanc" big >/dev/null 2>time.txt
    tail -1 time.txt
done
/usr/bin/time -f "a tenth of the size: %e s, peak %M KiB" "$build/orvanc" small >/dev/null 2>time.txt
tail -1 time.txt
echo "source: $(wc -c <big.bas) bytes, output: $(wc -c <BIG.PAS) bytes"
