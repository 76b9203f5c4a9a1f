#!/usr/bin/env bash
# The man pages against the help: man_pages.sh ORVAN ORVANC PAGES_DIR. Every option that the
# --help of a command or subcommand lists is in that command's man page, and each page lists
# the exit codes.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../script_prelude.sh"
usage_on_help "man_pages.sh ORVAN ORVANC PAGES_DIR  (the man pages name every option of --help)" "$@"
orvan=$1 orvanc=$2 pages=$3
keep_going=1

# The options of a help text: words that start with - or -- at the start of a line or after a
# blank or a comma, as the help lists them.
options_of() { grep -oE '(^|[ ,])--?[a-z][a-z-]*' | sed 's/^[ ,]*//' | sort -u; }
# A man page's text with troff's escaped minus signs made plain.
page_text() { sed 's/\\-/-/g' "$1"; }

read_orvan_commands "$orvan"
for command in "$orvan" "${orvan_commands[@]/#/$orvan }" "$orvanc"; do
    help="$command --help"
    read -ra words <<<"$help"
    page=$pages/$(basename "${words[0]}").1
    [[ -f $page ]] || { fail "no man page $page"; continue; }
    listed=$("${words[@]}" 2>&1 | options_of)
    [[ -n $listed ]] || fail "$help lists no options"
    for option in $listed; do
        page_text "$page" | grep -qF -- "$option" || fail "$(basename "$page") does not mention $option, which $help lists"
    done
done
for page in "$pages"/*.1; do
    grep -q '^\.SH EXIT STATUS' "$page" || fail "$(basename "$page") has no EXIT STATUS section"
done
exit $status
