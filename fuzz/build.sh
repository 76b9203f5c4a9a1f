#!/bin/sh
# Builds the libFuzzer targets with clang (address and undefined-behaviour sanitizers) into
# build/fuzz.
#
#   fuzz/build.sh [TARGET...]   build the named targets (default: all of them)
#
# FUZZ_JOBS sets how many compilers run at once (default: one a processor).
#
# The targets: evaluate, execute_command, evaluate_string, substitution, translate_line,
# number_text, key_decoder, statement_plans, source_decoder (each from fuzz/NAME_fuzz.cpp). The runtime is
# compiled once with ORVAN_FUZZ_BUILD defined: SHELL starts no child and files are opened by
# plain names only, so random statements touch nothing outside the scratch folder. The
# arithmetic's faults are captured by the targets; the exit path of fuzz/fuzz_program_exit.cpp
# brings a statement's own ends back to its target and aborts on any other exit.
#
# Needs the release build (cmake --preset release && cmake --build --preset release) for the
# generated font table, and clang++ (Debian package clang); the normal build does not.
set -eu
case "${1:-}" in
-h | --help)
    sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'
    exit 0
    ;;
esac
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build/fuzz
all="evaluate execute_command evaluate_string substitution translate_line number_text key_decoder statement_plans
    source_decoder"
targets=${*:-$all}
for target in $targets; do
    [ -f "$root/fuzz/${target}_fuzz.cpp" ] || { echo "build.sh: no fuzz target $target" >&2; exit 2; }
done
font=$root/build/release/generated/cp437_font_table.cpp
[ -f "$font" ] || { echo "build.sh: build the release preset first (it generates $font)" >&2; exit 1; }
command -v clang++ >/dev/null || { echo "build.sh: clang++ is needed (Debian package clang)" >&2; exit 1; }

flags="-std=c++20 -O1 -g -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
    -DORVAN_FUZZ_BUILD -I$root -I$root/fuzz $(pkg-config --cflags ncursesw sdl2 libpng)"
mkdir -p "$out/objects"
# Only the objects of today's sources are linked: one left from a source since removed would
# bring in code (and symbols) the runtime no longer has.
# The runtime without its exit path and the constructor start of Pascal programs, the
# translator's line translation, Pascal writer and source decoder, the font table, the reference twins of
# tests/support and the fuzz support: compiled in parallel, each only when its source or any header is newer than its object.
newest_header=$(ls -t "$root"/runtime/*/*.h "$root"/translator/*.h "$root"/tests/support/*.h "$root"/fuzz/*.h | head -1)
sources=$(ls "$root"/runtime/*/*.cpp | grep -v -e '/base/program_exit.cpp$' -e '/shell/program_constructors.cpp$')
sources="$sources $root/translator/translate_line.cpp $root/translator/pascal_writer.cpp
    $root/translator/source_characters.cpp $font
    $root/tests/support/*_reference.cpp $root/fuzz/fuzz_program_exit.cpp $root/fuzz/fuzz_runtime.cpp"
objects=""
for source in $sources; do
    objects="$objects $out/objects/$(echo "${source#"$root"/}" | tr / _).o"
done
for source in $sources; do
    object=$out/objects/$(echo "${source#"$root"/}" | tr / _).o
    if [ ! -f "$object" ] || [ "$source" -nt "$object" ] || [ "$newest_header" -nt "$object" ]; then
        echo "$source $object"
    fi
done | xargs -r -n 2 -P "${FUZZ_JOBS:-$(nproc)}" sh -c "clang++ $(echo "$flags" | tr '\n' ' ') -c \"\$0\" -o \"\$1\""
libraries=$(pkg-config --libs ncursesw sdl2 libpng)
for target in $targets; do
    echo "build.sh: linking ${target}_fuzz"
    # shellcheck disable=SC2086
    clang++ $flags -fsanitize=fuzzer "$root/fuzz/${target}_fuzz.cpp" $objects $libraries \
        -o "$out/${target}_fuzz"
done
