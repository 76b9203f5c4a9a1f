#!/usr/bin/env bash
# The bash completion of orvan and orvanc: completion.sh ORVAN COMPLETION_FILE. A table of
# command lines and the words they complete to, in a folder with a source, another file and a
# folder; and for every command, completing "-" offers each option its --help lists (-h aside,
# the short form of --help).
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../script_prelude.sh"
usage_on_help "completion.sh ORVAN COMPLETION_FILE  (the bash completion of orvan and orvanc)" "$@"
orvan=$(realpath "$1")
source "$(realpath "$2")"
enter_work_folder
keep_going=1
touch PROG.BAS notes.txt
mkdir sub

# The words the completion offers for the command line (its last word the one completed),
# sorted and on one line.
completed() {
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    if [[ $1 == orvanc ]]; then _orvanc; else _orvan; fi
    printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' '
}

# COMMAND LINE (the completed word after the last blank) | the words offered
cases=(
    "orvan |--help --version build check debug lsp repl run web"
    "orvan r|repl run"
    "orvan run |PROG.BAS sub"
    "orvan run --display |stream terminal window"
    "orvan debug --display |stream terminal window"
    "orvan repl --display |stream window"
    "orvan run --profile-format |folded table"
    "orvan run --encoding |cp437 utf-8"
    "orvan run --keys |"
    "orvan run --screenshot n|notes.txt"
    "orvan build -o n|notes.txt"
    "orvan web --file n|notes.txt"
    "orvan check n|"
    "orvan repl P|"
    "orvan bogus |"
    "orvanc |PROG.BAS sub"
    "orvanc --|--help --version"
)
for case in "${cases[@]}"; do
    IFS='|' read -r line expected <<<"$case"
    read -ra words <<<"$line"
    [[ $line == *' ' ]] && words+=("")
    got=$(completed "${words[@]}")
    [[ $got == "$expected" ]] || fail "'$line' completes to '$got', expected '$expected'"
done

read_orvan_commands "$orvan"
for command in "${orvan_commands[@]}"; do
    offered=" $(completed orvan "$command" -) "
    for option in $("$orvan" "$command" --help | grep -oE '(^|[ ,])--?[a-z][a-z-]*' | sed 's/^[ ,]*//' | sort -u); do
        [[ $option == -h || $offered == *" $option "* ]] || fail "orvan $command -: $option, which --help lists, is not offered"
    done
done
exit $status
