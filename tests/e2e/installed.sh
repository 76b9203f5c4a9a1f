#!/usr/bin/env bash
# An installation: installed.sh BUILD_DIR. Installs the build into a fresh prefix: each file
# where Linux users look for it, the binaries stripped; the installed orvanc finds the template
# and the installed orvan its runner and runtime from the prefix, also after the prefix moved;
# `orvan build` makes a program that needs nothing of the installation (skipped, exit code 77,
# without fpc).
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../script_prelude.sh"
usage_on_help "installed.sh BUILD_DIR  (an installation, wherever its prefix lies)" "$@"
build=$(realpath "$1")
enter_work_folder
export ORVAN_DISPLAY=stream
cmake --install "$build" --prefix "$work/prefix" >install.txt 2>&1 || fail "install: $(cat install.txt)"

keep_going=1
for file in bin/orvan bin/orvanc lib/liborvanrt.so lib/liborvanprogram.a lib/orvan/liborvanwindow.so \
    lib/orvan/orvan-runner share/orvan/ORVRT.PAS share/orvan/exported_symbols.list \
    share/man/man1/orvan.1 share/man/man1/orvanc.1 share/bash-completion/completions/orvan \
    share/bash-completion/completions/orvanc share/doc/orvan/GUIDE.md share/doc/orvan/README.md \
    share/doc/orvan/examples/primes.bas lib/orvan/orvan-lsp share/vim/vimfiles/syntax/orvan.vim \
    share/vim/vimfiles/ftdetect/orvan.vim share/orvan/editors/vim/orvan-lsp.lua \
    share/orvan/editors/vscode/package.json share/orvan/editors/vscode/syntaxes/orvan.tmLanguage.json; do
    [[ -f prefix/$file ]] || fail "not installed: $file"
done
[[ $(ls prefix/bin) == $'orvan\norvanc' ]] || fail "bin holds more than the commands: $(ls prefix/bin | tr '\n' ' ')"
for file in bin/orvan bin/orvanc lib/liborvanrt.so lib/orvan/liborvanwindow.so lib/orvan/orvan-runner \
    lib/orvan/orvan-lsp; do
    sections=$(readelf -SW "prefix/$file" 2>&1) || { fail "readelf cannot read $file: $sections"; continue; }
    grep -qE ' \.(symtab|debug_info) ' <<<"$sections" && fail "not stripped: $file"
done
keep_going=0

printf 'for k = 1 to 3\r\nprint k\r\nnext k\r\n' >count.bas
expected=$'      1 \n      2 \n      3 '
# The prefix moved after the install: everything is found from where the commands are now.
mv prefix moved-prefix
prefix=$work/moved-prefix
"$prefix/bin/orvanc" count >orvanc.txt 2>&1 || fail "orvanc: $(cat orvanc.txt)"
cmp <(head -c 300 COUNT.PAS) <(head -c 300 "$prefix/share/orvan/ORVRT.PAS") || fail "COUNT.PAS does not start with the template"
[[ $("$prefix/bin/orvan" run count.bas) == "$expected" ]] || fail "orvan run from the installation"
# The installed orvan lsp finds its server: it answers initialize, then shutdown and exit.
message() { printf 'Content-Length: %d\r\n\r\n%s' "${#1}" "$1"; }
{
    message '{"jsonrpc":"2.0","id":1,"method":"initialize","params":{}}'
    message '{"jsonrpc":"2.0","id":2,"method":"shutdown"}'
    message '{"jsonrpc":"2.0","method":"exit"}'
} | "$prefix/bin/orvan" lsp >lsp.txt 2>&1 || fail "orvan lsp from the installation: $(cat lsp.txt)"
grep -q '"capabilities"' lsp.txt || fail "orvan lsp did not answer initialize: $(cat lsp.txt)"
"$prefix/bin/orvan" build --embed -o count-embedded count.bas >build.txt 2>&1 || fail "build --embed: $(cat build.txt)"
[[ $(./count-embedded) == "$expected" ]] || fail "embedded output: $(./count-embedded | cat -A)"
command -v fpc >/dev/null || skip "Free Pascal (fpc) is not installed"
"$prefix/bin/orvan" build count.bas >build.txt 2>&1 || fail "build: $(cat build.txt)"
libraries=$(ldd ./count 2>&1) || fail "ldd cannot read the built program: $libraries"
grep -qE "$work|orvan|libstdc" <<<"$libraries" && fail "linked to more than the C library: $libraries"
[[ $(./count) == "$expected" ]] || fail "output: $(./count | cat -A)"
exit $status
