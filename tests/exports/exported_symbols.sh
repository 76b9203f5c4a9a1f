#!/usr/bin/env bash
# What the runtime exports: exported_symbols.sh TEMPLATE PROGRAM_ARCHIVE RUNTIME_LIBRARY WINDOW_MODULE
# EXECUTABLE... Every symbol the Pascal template names is defined, and not hidden, in the archive
# Pascal programs link (liborvanprogram.a); every runtime symbol the
# window module takes from the program that loads it is exported by liborvanrt.so and by each
# executable that holds the runtime; liborvanrt.so exports nothing but the runtime's own.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../script_prelude.sh"
usage_on_help "exported_symbols.sh TEMPLATE PROGRAM_ARCHIVE RUNTIME_LIBRARY WINDOW_MODULE EXECUTABLE..." "$@"
template=$1 archive=$2 library=$3 module=$4
shift 4
keep_going=1

exported() { nm -D --defined-only "$1" | awk '{ print $3 }' | sed 's/@.*//' | sort -u; }
runtime_symbol='^(orvan_|_Z(TI|TV|TS)?N5orvan)'

library_exports=$(exported "$library")
# Global symbols of default visibility defined in the archive's members.
archive_defines=$(readelf -sW "$archive" 2>/dev/null | awk '$5 == "GLOBAL" && $6 == "DEFAULT" && $7 != "UND" { print $8 }' | sort -u)
template_names=$(grep -o "name '[^']*'" "$template" | sed "s/name '\(.*\)'/\1/")
[[ -n $template_names ]] || fail "no external names found in $template"
for name in $template_names; do
    grep -qxF "$name" <<<"$archive_defines" || fail "$archive does not define $name, which $template names"
done

module_needs=$(nm -D --undefined-only "$module" | awk '{ print $2 }' | grep -E "$runtime_symbol")
[[ -n $module_needs ]] || fail "no runtime symbols found among what $module needs"
for holder in "$library" "$@"; do
    holder_exports=$(exported "$holder")
    for name in $module_needs; do
        grep -qxF "$name" <<<"$holder_exports" || fail "$holder does not export $name, which the window module needs"
    done
done

foreign=$(grep -vE "$runtime_symbol" <<<"$library_exports")
[[ -z $foreign ]] || fail "$library exports symbols that are not the runtime's: $(head -n 5 <<<"$foreign" | tr '\n' ' ')"
exit "$status"
