# The common start of the test scripts, sourced by each after `set -u`:
#
#   usage_on_help "USAGE" "$@"    prints the usage line and exits 0 when the first argument is --help
#   enter_work_folder             makes a fresh folder the current one, as $work, removed at exit
#   remove_work_folder            the removal, for scripts that set an exit trap of their own
#   fail MESSAGE                  writes "FAIL: MESSAGE" (with $fail_prefix) on standard error and
#                                 ends the script, or with keep_going=1 sets status=1 and goes on
#   skip MESSAGE                  ends the script as skipped (exit code 77) with "SKIP: MESSAGE",
#                                 or as failed (exit code 1) when a failure was recorded before
#   read_orvan_commands ORVAN     sets the array orvan_commands to the commands ORVAN --help
#                                 names, and fails when it names none
#   check_child_gone NAME         fails unless the SHELL child whose process id the program
#                                 wrote to CHILD.PID has started and is gone
#   expected_outcome DIR NAME     sets input (DIR/NAME.in or /dev/null) and expected_code
#                                 (DIR/NAME.code or 0) for a golden program

status=0
keep_going=0
fail_prefix=""

usage_on_help() {
    if [[ ${2:-} == --help ]]; then
        echo "usage: $1"
        exit 0
    fi
}

remove_work_folder() {
    # Cases that take permissions away leave folders that rm alone cannot enter.
    chmod -R u+rwx "$work" 2>/dev/null
    rm -rf "$work"
}

enter_work_folder() {
    work=$(mktemp -d)
    trap remove_work_folder EXIT
    cd "$work" || exit 1
}

fail() {
    echo "FAIL${fail_prefix:+ ($fail_prefix)}: $*" >&2
    status=1
    [[ $keep_going == 1 ]] || exit 1
}

skip() {
    if [[ $status != 0 ]]; then
        echo "not skipped, since a case failed before: $*" >&2
        exit 1
    fi
    echo "SKIP${fail_prefix:+ ($fail_prefix)}: $*"
    exit 77
}

read_orvan_commands() {
    read -ra orvan_commands <<<"$("$1" --help | sed -n 's/^Commands: \([^;]*\);.*/\1/p' | tr -d ',')"
    ((${#orvan_commands[@]} > 0)) || fail "$1 --help names no commands"
}

expected_outcome() {
    input=/dev/null
    [[ -f $1/$2.in ]] && input=$1/$2.in
    expected_code=0
    [[ -f $1/$2.code ]] && expected_code=$(<"$1/$2.code")
}

check_child_gone() {
    local child
    child=$(cat CHILD.PID 2>/dev/null)
    if [[ -z $child ]]; then
        fail "$1: the child did not start"
    elif kill -0 "$child" 2>/dev/null; then
        fail "$1: the child $child still runs"
        kill -KILL "$child"
    fi
}
