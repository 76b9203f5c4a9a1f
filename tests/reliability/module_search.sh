#!/usr/bin/env bash
# Where the window module is looked for: module_search.sh ORVAN PLANTED_MODULE. A library
# planted in the current folder, in ../lib from it, or named by a relative
# ORVAN_WINDOW_MODULE is never loaded, whether orvan is started through PATH or by its path;
# the module beside orvan is.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../script_prelude.sh"
usage_on_help "module_search.sh ORVAN PLANTED_MODULE  (no window module from the current folder)" "$@"
orvan=$(realpath "$1")
planted=$(realpath "$2")
enter_work_folder
keep_going=1
mkdir -p downloads/game
cp "$planted" downloads/game/liborvanwindow.so
mkdir -p downloads/lib
cp "$planted" downloads/lib/liborvanwindow.so
printf 'PRINT "ran"\r\n' >downloads/game/GAME.BAS
export PLANTED_MODULE_MARKER=$work/marker
unset ORVAN_WINDOW_MODULE WAYLAND_DISPLAY

# A display that does not exist: the real module is loaded, SDL cannot start, and the program
# falls back to the stream. Planted modules must not have run by then.
try() { # try NAME COMMAND...: runs in downloads/game with a window asked for
    local name=$1
    shift
    rm -f "$work/marker"
    (cd downloads/game && DISPLAY=:987 ORVAN_DISPLAY=window timeout 20 "$@" >"$work/out.txt" 2>"$work/err.txt" </dev/null)
    local code=$?
    [[ -e $work/marker ]] && fail "$name: a planted module was loaded"
    [[ $code == 0 ]] || fail "$name: exit code $code: $(head -3 "$work/err.txt")"
    grep -q '^ran' "$work/out.txt" || fail "$name: the program did not run: $(head -3 "$work/out.txt")"
    return 0
}
try "orvan through PATH" env PATH="$(dirname "$orvan"):$PATH" orvan run GAME.BAS
grep -q "window display cannot start" "$work/err.txt" ||
    fail "orvan through PATH: no fallback message: $(head -3 "$work/err.txt")"
grep -q "liborvanwindow.so was not found" "$work/err.txt" &&
    fail "orvan through PATH: the module beside orvan was not found: $(head -3 "$work/err.txt")"
try "orvan by its path" "$orvan" run GAME.BAS
try "orvan through a relative link" bash -c "ln -sf '$orvan' ./orvan-link && ./orvan-link run GAME.BAS"

# A relative ORVAN_WINDOW_MODULE is refused with a message, not looked up from here.
try "relative ORVAN_WINDOW_MODULE" env ORVAN_WINDOW_MODULE=liborvanwindow.so "$orvan" run GAME.BAS
grep -q "ORVAN_WINDOW_MODULE must name the window module by an absolute path" "$work/err.txt" ||
    fail "relative ORVAN_WINDOW_MODULE: no message: $(head -3 "$work/err.txt")"
exit $status
