#!/usr/bin/env bash
# Output files in hostile places: output_files.sh ORVAN ORVANC. Each file the commands write
# (the screenshot, the screen text, orvanc's PROG.PAS, orvan build's executable) appears whole
# or not at all. A character device or a FIFO is written as it is and stays what it was; a
# write that fails (a full device, a read-only folder, a full file system) leaves the old file
# as it was and no temporary beside it, says why, and ends with exit code 1. The cases with a
# device node of the test's own, a read-only mount and a full file system need root; without
# it the read-only folder is made with chmod and the others are skipped.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../script_prelude.sh"
usage_on_help "output_files.sh ORVAN ORVANC  (outputs on devices, FIFOs, read-only and full folders)" "$@"
orvan=$(realpath "$1")
orvanc=$(realpath "$2")
enter_work_folder
mounts=()
unmount_and_remove() {
    for folder in "${mounts[@]}"; do
        umount "$folder" 2>/dev/null
    done
    remove_work_folder
}
trap unmount_and_remove EXIT
export ORVAN_DISPLAY=stream
keep_going=1
root=0
[[ $(id -u) == 0 ]] && root=1

# The four writers, each with its target in FOLDER: the run's screenshot and screen text,
# orvanc's PROG.PAS (it writes beside its source) and orvan build's executable.
writers=(screenshot screen_text pascal executable)
declare -A target=([screenshot]=shot.png [screen_text]=screen.txt [pascal]=PROG.PAS [executable]=PROG)
declare -A message=([screenshot]="cannot write the screenshot" [screen_text]="cannot write the screen text"
    [pascal]="cannot [a-z]* the output PROG.PAS" [executable]="cannot [a-z]* [^ ]*PROG")
write_with() { # write_with WRITER FOLDER: sets code; the messages in err.txt
    local folder=$2 path=$2/${target[$1]}
    case $1 in
    screenshot) timeout 20 "$orvan" run --screenshot "$path" PROG.BAS ;;
    screen_text) timeout 20 "$orvan" run --screen-text "$path" PROG.BAS ;;
    pascal) (cd "$folder" && timeout 20 "$orvanc" PROG) ;;
    executable) timeout 20 "$orvan" build --embed -o "$path" PROG.BAS ;;
    esac >out.txt 2>err.txt </dev/null
    code=$?
}
bas() { printf '%s\r\n' "$@"; }
bas 'PRINT "hello"' >PROG.BAS
# new_folder FOLDER: a folder with the source orvanc translates there.
new_folder() { mkdir -p "$1" && cp PROG.BAS "$1/"; }

# expect_lost NAME WRITER FOLDER REASON: the write failed as it should, and the folder holds
# what it held before (listed in FOLDER.before).
expect_lost() {
    local name=$1 writer=$2 folder=$3 reason=$4
    [[ $code == 1 ]] || fail "$name, $writer: exit code $code, expected 1"
    grep -q -- "${message[$writer]}.*$reason" err.txt ||
        fail "$name, $writer: standard error lacks '${message[$writer]} ... $reason': $(head -3 err.txt)"
    [[ $(ls -A "$folder") == $(<"$folder.before") ]] ||
        fail "$name, $writer: the folder changed: $(ls -A "$folder" | tr '\n' ' ')"
}
# keep_listing FOLDER: remembers what the folder holds.
keep_listing() { ls -A "$1" >"$1.before"; }
# old_targets FOLDER: every target an old file of its own.
old_targets() {
    for writer in "${writers[@]}"; do
        echo "old ${target[$writer]}" >"$1/${target[$writer]}"
    done
}
expect_old_targets() { # expect_old_targets NAME FOLDER
    for writer in "${writers[@]}"; do
        [[ $(cat "$2/${target[$writer]}") == "old ${target[$writer]}" ]] ||
            fail "$1, $writer: the old file was changed"
    done
}

# A full device behind a link, and (as root) a full device node of the test's own: the write
# fails at its end, the node and the link stay, nothing is left beside them.
new_folder linked
for writer in "${writers[@]}"; do
    ln -s /dev/full "linked/${target[$writer]}"
done
keep_listing linked
for writer in "${writers[@]}"; do
    write_with "$writer" linked
    expect_lost "a link to /dev/full" "$writer" linked "No space left on device"
    [[ -L linked/${target[$writer]} && -c /dev/full ]] || fail "a link to /dev/full, $writer: the link is gone"
done
if [[ $root == 1 ]]; then
    new_folder devices
    for writer in "${writers[@]}"; do
        mknod "devices/${target[$writer]}" c 1 7 # a full device
        mknod "devices/${target[$writer]}.null" c 1 3
    done
    keep_listing devices
    for writer in "${writers[@]}"; do
        write_with "$writer" devices
        expect_lost "a full device node" "$writer" devices "No space left on device"
        [[ -c devices/${target[$writer]} ]] || fail "a full device node, $writer: the node was replaced"
    done
    # The same writes into a null device succeed and leave it a device.
    for writer in "${writers[@]}"; do
        mv "devices/${target[$writer]}" "devices/${target[$writer]}.full"
        mv "devices/${target[$writer]}.null" "devices/${target[$writer]}"
    done
    for writer in "${writers[@]}"; do
        write_with "$writer" devices
        [[ $code == 0 ]] || fail "a null device node, $writer: exit code $code: $(head -3 err.txt)"
        [[ -c devices/${target[$writer]} ]] || fail "a null device node, $writer: the node was replaced"
    done
else
    echo "skipped (not root): device nodes of the test's own"
fi

# A FIFO is written through, and stays a FIFO.
new_folder fifos
for writer in "${writers[@]}"; do
    mkfifo "fifos/${target[$writer]}"
    timeout 20 cat "fifos/${target[$writer]}" >"got.${target[$writer]}" &
    write_with "$writer" fifos
    wait $!
    [[ $code == 0 ]] || fail "a FIFO, $writer: exit code $code: $(head -3 err.txt)"
    [[ -p fifos/${target[$writer]} ]] || fail "a FIFO, $writer: it was replaced"
    [[ -s got.${target[$writer]} ]] || fail "a FIFO, $writer: nothing came through"
done
[[ $(head -c 4 got.shot.png | tail -c 3) == PNG ]] || fail "a FIFO: the screenshot is no PNG"
grep -q hello got.screen.txt || fail "a FIFO: the screen text lacks the output"

# A read-only folder with old files: a read-only mount as root, a folder without write
# permission otherwise (root may write into that).
new_folder readonly
old_targets readonly
keep_listing readonly
reason="Permission denied"
if [[ $root == 1 ]] && mount -t tmpfs -o size=32m tmpfs readonly; then
    mounts+=("$work/readonly")
    new_folder readonly
    old_targets readonly
    mount -o remount,ro readonly
    reason="Read-only file system"
else
    chmod 555 readonly
fi
for writer in "${writers[@]}"; do
    write_with "$writer" readonly
    expect_lost "a read-only folder" "$writer" readonly "$reason"
done
expect_old_targets "a read-only folder" readonly

# A full file system with old files: each write fails for want of space at its flush, the old
# files stay.
if [[ $root == 1 ]] && mkdir full && mount -t tmpfs -o size=1m tmpfs full; then
    mounts+=("$work/full")
    new_folder full
    old_targets full
    head -c 2M /dev/zero >full/filler 2>/dev/null
    keep_listing full
    for writer in "${writers[@]}"; do
        write_with "$writer" full
        expect_lost "a full file system" "$writer" full "No space left on device"
    done
    expect_old_targets "a full file system" full
else
    echo "skipped (not root, or no tmpfs): a full file system"
fi
exit $status
