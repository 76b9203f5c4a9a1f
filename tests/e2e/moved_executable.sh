#!/usr/bin/env bash
# Built programs stand alone: moved_executable.sh BUILD_DIR. The commands and the files they
# build with are copied out of the build tree and make one program with Free Pascal and one with
# --embed; then the copy is deleted, the programs are moved to an empty folder and run there with
# nothing of ours in reach. They link only the system's libraries, the embedded one is at most
# 2 MB, and a window asked for falls back to the stream with a message (the module is found only
# in an installation). Without fpc only the embedded program is made.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../script_prelude.sh"
usage_on_help "moved_executable.sh BUILD_DIR  (built programs after their build tree is gone)" "$@"
build=$(realpath "$1")
enter_work_folder
export ORVAN_DISPLAY=stream
mkdir tree empty
for file in orvan orvan-runner ORVRT.PAS liborvanprogram.a exported_symbols.list liborvanwindow.so; do
    cp "$build/$file" tree/ || fail "missing in the build tree: $file"
done
printf 'for k = 1 to 3\r\nprint k * 2\r\nnext k\r\n' >double.bas
expected=$'      2 \n      4 \n      6 '

tree/orvan build --embed -o double-embedded double.bas >out.txt 2>&1 || fail "build --embed: $(cat out.txt)"
programs=(double-embedded)
if command -v fpc >/dev/null; then
    tree/orvan build double.bas >out.txt 2>&1 || fail "build: $(cat out.txt)"
    programs+=(double)
else
    echo "no Free Pascal (fpc): only the embedded program is made"
fi
rm -rf tree
mv "${programs[@]}" empty/
cd empty || exit 1

keep_going=1
for program in "${programs[@]}"; do
    echo "$program: $(stat -c %s "$program") bytes"
    libraries=$(ldd "./$program" 2>&1) || fail "$program: ldd cannot read it: $libraries"
    ours=$(grep -vE 'linux-vdso|ld-linux|/libc\.so|/libm\.so' <<<"$libraries")
    [[ -z $ours ]] || fail "$program links more than the C library: $ours"
    [[ $(env -u LD_LIBRARY_PATH "./$program" </dev/null) == "$expected" ]] ||
        fail "$program: output $("./$program" </dev/null 2>&1 | head -3 | cat -A)"
    DISPLAY=:987 ORVAN_DISPLAY=window timeout 20 "./$program" </dev/null >out.txt 2>err.txt ||
        fail "$program with a window asked for: exit code $?"
    [[ $(cat out.txt) == "$expected" ]] || fail "$program with a window asked for: output $(head -3 out.txt)"
    grep -q "window" err.txt || fail "$program: no word of the window: $(head -3 err.txt)"
done
size=$(stat -c %s double-embedded)
((size <= 2 * 1024 * 1024)) || fail "the embedded program has $size bytes"
exit $status
