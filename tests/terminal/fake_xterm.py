#!/usr/bin/env python3
"""Plays a terminal that obeys the window-size request, between a tmux pane and a program.

The program runs on a pseudo-terminal of its own, of the pane's size. Everything it writes goes
to the pane, except the request CSI 8 ; rows ; columns t: that is recorded as "rows columns"
on a line of the record file, the pane is resized to it (so that the pane shows what the
program draws), then the program's terminal (which sends it SIGWINCH). The pane's keys go to
the program. With --ignore the request is only recorded, as a terminal that does not know it
would drop it. The exit status is the program's, or 128 + the signal that ended it, as a shell
gives it.

Usage: fake_xterm.py --tmux SOCKET --record FILE [--ignore] -- COMMAND...
"""

import argparse
import fcntl
import os
import re
import select
import struct
import subprocess
import sys
import termios
import time
import tty

REQUEST = re.compile(rb"\x1b\[8;(\d+);(\d+)t")
# The start of a request that a read may have cut.
REQUEST_START = re.compile(rb"\x1b(\[[0-9;]*)?$")
RESIZE_WAIT_SECONDS = 5


def window_size(fd):
    rows, columns, _, _ = struct.unpack("HHHH", fcntl.ioctl(fd, termios.TIOCGWINSZ, b"\0" * 8))
    return rows, columns


def set_window_size(fd, rows, columns):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))


def resize(args, master, rows, columns):
    with open(args.record, "a") as f:
        f.write(f"{rows} {columns}\n")
    if args.ignore:
        return
    subprocess.run(["tmux", "-S", args.tmux, "resize-window", "-t", "e2e", "-x", str(columns), "-y", str(rows)],
                   check=True, capture_output=True)
    # The pane has the new size once its own terminal has.
    deadline = time.monotonic() + RESIZE_WAIT_SECONDS
    while window_size(sys.stdin.fileno()) != (rows, columns) and time.monotonic() < deadline:
        time.sleep(0.005)
    set_window_size(master, rows, columns)


def relay(args, master):
    """Copies both ways until the program's terminal closes."""
    pending = b""
    while True:
        ready, _, _ = select.select([master, sys.stdin.fileno()], [], [])
        if sys.stdin.fileno() in ready:
            os.write(master, os.read(sys.stdin.fileno(), 4096))
        if master not in ready:
            continue
        try:
            data = pending + os.read(master, 4096)
        except OSError:  # the program and its children have closed the terminal
            data = pending + b""
            os.write(sys.stdout.fileno(), data)
            return
        cut = REQUEST_START.search(data)
        pending, data = (data[cut.start():], data[:cut.start()]) if cut else (b"", data)
        at = 0
        for match in REQUEST.finditer(data):
            os.write(sys.stdout.fileno(), data[at:match.start()])
            resize(args, master, int(match.group(1)), int(match.group(2)))
            at = match.end()
        os.write(sys.stdout.fileno(), data[at:])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tmux", required=True)
    parser.add_argument("--record", required=True)
    parser.add_argument("--ignore", action="store_true")
    parser.add_argument("command", nargs="+")
    args = parser.parse_args()
    size = window_size(sys.stdin.fileno())
    pid, master = os.forkpty()
    if pid == 0:
        set_window_size(0, *size)
        os.execvp(args.command[0], args.command)
    modes = termios.tcgetattr(sys.stdin.fileno())
    tty.setraw(sys.stdin.fileno())
    try:
        relay(args, master)
    finally:
        termios.tcsetattr(sys.stdin.fileno(), termios.TCSAFLUSH, modes)
    _, status = os.waitpid(pid, 0)
    return os.WEXITSTATUS(status) if os.WIFEXITED(status) else 128 + os.WTERMSIG(status)


if __name__ == "__main__":
    sys.exit(main())
