#!/usr/bin/env bash
# `orvan run` against the same program compiled with Free Pascal: run_vs_compiled.sh [BUILD_DIR].
# The workloads: nested FOR loops, PRINT lines, a REPEAT loop, and the peers' file benchmark.
# Each workload runs three times each way in stream mode with its output to /dev/null; the
# best wall time of each is reported with their ratio.
set -eu
if [[ ${1:-} == --help ]]; then
    echo "usage: bench/run_vs_compiled.sh [BUILD_DIR]  (orvan run against the fpc build, three workloads)"
    exit 0
fi
build=$(realpath "${1:-build/release}")
peers=$(realpath "$(dirname "$0")/peers")
command -v fpc >/dev/null || { echo "Free Pascal (fpc) is not installed"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export ORVAN_DISPLAY=stream
printf 'let s = 0\r\nfor k = 1 to 1000\r\nfor j = 1 to 100\r\nlet s = s + j\r\nnext j\r\nnext k\r\nprint s\r\n' >loops.bas
printf 'for k = 1 to 30000\r\nprint k\r\nnext k\r\n' >output.bas
cp "$peers/file_lines.bas" files.bas
printf 'let k = 0\r\nrepeat\r\nlet k = k + 1\r\nif k = 50000 then break\r\nend repeat\r\nprint k\r\n' >repeats.bas

best() { # COMMAND...: the best of three wall times in milliseconds
    local best=999999999
    for _ in 1 2 3; do
        local start end
        start=$(date +%s%N)
        "$@" >/dev/null </dev/null
        end=$(date +%s%N)
        local ms=$(((end - start) / 1000000))
        ((ms < best)) && best=$ms
    done
    echo "$best"
}

printf '| workload | orvan run | compiled with fpc | run / compiled |\n|---|---|---|---|\n'
for name in loops output repeats files; do
    "$build/orvan" build "$name.bas" >/dev/null
    run=$(best "$build/orvan" run "$name.bas")
    compiled=$(best "./$name")
    printf '| %s | %d ms | %d ms | %s |\n' "$name" "$run" "$compiled" "$(python3 -c "print(f'{$run / max($compiled, 1):.2f}')")"
done
