#!/bin/bash
# Builds the libFuzzer targets and fuzzes each for a bounded time; fails on any finding (a
# crash, a leak, undefined behaviour, an input that runs longer than 10 seconds).
#
#   fuzz/run.sh [SECONDS] [TARGET...]   each target for SECONDS (default 60), one after the
#                                       other; default all targets (see fuzz/build.sh)
#   fuzz/run.sh --parallel SECONDS [TARGET...]
#                                       all targets at once, one process each (nightly runs)
#   FUZZ_JOBS=N fuzz/run.sh ...         each target in N processes (libFuzzer's -fork=N)
#
# Each target's corpus grows in build/fuzz/corpus/TARGET, seeded from the golden programs'
# lines (fuzz/make_seeds.sh) and fuzz/seeds; a finding leaves its input as
# build/fuzz/TARGET-crash-* (or leak-, timeout-) and its log in build/fuzz/TARGET.log. The
# last line per target gives its executions and coverage (libFuzzer's cov and ft counts).
set -u
parallel=false
case "${1:-}" in
-h | --help)
    sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'
    exit 0
    ;;
--parallel)
    parallel=true
    shift
    ;;
esac
seconds=60
if [[ ${1:-} =~ ^[0-9]+$ ]]; then
    seconds=$1
    shift
fi
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build/fuzz
targets=("$@")
[[ ${#targets[@]} == 0 ]] &&
    targets=(evaluate execute_command evaluate_string substitution translate_line number_text key_decoder statement_plans
        source_decoder)
"$root/fuzz/build.sh" "${targets[@]}" || exit 1
"$root/fuzz/make_seeds.sh" "$out/seeds" || exit 1

max_len() {
    case $1 in
    substitution | translate_line | key_decoder | source_decoder) echo 4096 ;;
    statement_plans) echo 1024 ;;
    *) echo 255 ;;
    esac
}

fuzz_one() {
    local target=$1
    local corpus=$out/corpus/$target
    rm -rf "$out/scratch/$target"
    mkdir -p "$corpus" "$out/scratch/$target"
    # Run-time error messages and the program's own output on standard error are regular.
    (cd "$out" && ORVAN_FUZZ_SCRATCH="$out/scratch/$target" "./${target}_fuzz" \
        -max_len="$(max_len "$target")" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$out/$target-" ${FUZZ_JOBS:+-fork=$FUZZ_JOBS} \
        "$corpus" "$out/seeds/$target" >"$out/$target.log" 2>&1)
    local code=$?
    local runs cov ft
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/$target.log")
    # With -fork the last progress line counts the executions of every process.
    [[ -z $runs ]] && runs=$(grep -o '^#[0-9]*' "$out/$target.log" | tail -1 | tr -d '#')
    cov=$(grep -o 'cov: [0-9]*' "$out/$target.log" | tail -1)
    ft=$(grep -o 'ft: [0-9]*' "$out/$target.log" | tail -1)
    if [[ $code == 0 ]]; then
        echo "$target: ${runs:-?} executions, ${cov:-cov: ?}, ${ft:-ft: ?}, no finding"
    else
        echo "$target: FINDING (exit code $code) after ${runs:-?} executions; see $out/$target.log"
        grep -m 5 -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error:)' "$out/$target.log"
    fi
    return $code
}

status=0
if $parallel; then
    pids=()
    for target in "${targets[@]}"; do
        fuzz_one "$target" &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do
        wait "$pid" || status=1
    done
else
    for target in "${targets[@]}"; do
        fuzz_one "$target" || status=1
    done
fi
exit $status
