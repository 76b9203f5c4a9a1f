#!/usr/bin/env bash
# An installation: installed.sh BUILD_DIR. Installs the build into a fresh prefix; the
# installed orvanc finds the template beside it, and the installed `orvan build` compiles
# against the installed runtime (skipped, exit code 77, without fpc).
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../script_prelude.sh"
usage_on_help "installed.sh BUILD_DIR  (orvanc and orvan build from an installation)" "$@"
build=$(realpath "$1")
enter_work_folder
export ORVAN_DISPLAY=stream
cmake --install "$build" --prefix "$work/prefix" >install.txt 2>&1 || fail "install: $(cat install.txt)"
printf 'for k = 1 to 3\r\nprint k\r\nnext k\r\n' >count.bas
"$work/prefix/bin/orvanc" count >orvanc.txt 2>&1 || fail "orvanc: $(cat orvanc.txt)"
cmp <(head -c 300 COUNT.PAS) <(head -c 300 "$work/prefix/bin/ORVRT.PAS") || fail "COUNT.PAS does not start with the template"
if ! command -v fpc >/dev/null; then
    echo "SKIP: Free Pascal (fpc) is not installed"
    exit 77
fi
"$work/prefix/bin/orvan" build count.bas >build.txt 2>&1 || fail "build: $(cat build.txt)"
ldd ./count | grep -q "$work/prefix/lib/liborvanrt.so" || fail "not linked to the installed runtime: $(ldd ./count)"
[[ $(./count) == $'      1 \n      2 \n      3 ' ]] || fail "output: $(./count | cat -A)"
exit 0
