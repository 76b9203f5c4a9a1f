#!/usr/bin/env python3
"""Runs random programs both ways, with statement plans and on the text path, and compares.

usage: random_both_ways.py [--first SEED] [--count N] [--jobs N] [--timeout S] [--summary]
                           [--without-later-shapes] ORVAN

The programs of the seeds FIRST to FIRST + N - 1 (random_programs.py; default 0 and 300) run
with plans and with `--no-plans`, with the keys and the standard input the seed gives them;
see both_ways.py for what must agree. For every seed that differs, the seed, the differences
and the smallest program found by taking lines out while the difference stays are reported
(`random_programs.py SEED` prints the whole program). A run that does not end within TIMEOUT
seconds (default 10) is a failure too: every program is meant to end. For long runs give a
large count, e.g. `--first 1000 --count 100000`. `--summary` adds how the programs ended (exit
codes), to see that they run far enough. Exit status 0 when every seed agrees, 1 otherwise.
"""
import argparse
import collections
import concurrent.futures
import os
import sys
import time

import both_ways
import random_programs

# Lines that hold the loops together: taking one out alone would leave a loop unclosed or
# turn a counted loop into one that never ends.
STRUCTURE = ("FOR ", "NEXT ", "REPEAT", "END REPEAT", "LET ZQ", "IF ZQ", "BREAK")


def run(orvan, source, keys, stdin, timeout):
    found, reference = both_ways.compare(orvan, {"PROG.BAS": source}, "PROG.BAS", stdin, keys, timeout)
    if reference.code == "timeout":
        found.append(f"the text path did not end within {timeout} seconds")
    return found, reference.code


def _pieces(lines):
    """The ranges [start, end) that can go as a whole: single lines other than the loops' own,
    and whole loops (with a REPEAT loop's guard)."""
    pieces = []
    for i, line in enumerate(lines):
        # A guard made ahead at the start goes alone; each loop sets its guard again.
        ahead = line.startswith("LET ZQ") and line.endswith("= 0") and lines[i + 1 : i + 2] != ["REPEAT"]
        if ahead or not line.startswith(STRUCTURE):
            pieces.append((i, i + 1))
        opening, closing = {"FOR ": ("FOR ", "NEXT "), "REPEAT": ("REPEAT", "END REPEAT")}.get(
            line if line == "REPEAT" else line[:4], (None, None)
        )
        if opening is None:
            continue
        depth = 0
        for j in range(i, len(lines)):
            depth += lines[j] == opening or (opening == "FOR " and lines[j].startswith("FOR "))
            depth -= lines[j] == closing or (closing == "NEXT " and lines[j].startswith("NEXT "))
            if depth == 0:
                start = i - 1 if i > 0 and lines[i - 1].startswith("LET ZQ") else i
                pieces.append((start, j + 1))
                break
    return pieces


def smallest(orvan, source, keys, stdin, timeout, budget=60):
    """Takes out lines and whole loops while the program still differs."""
    lines = source.decode("ascii").split("\r\n")[:-1]
    deadline = time.monotonic() + budget
    changed = True
    while changed and time.monotonic() < deadline:
        changed = False
        for start, end in sorted(_pieces(lines), key=lambda piece: piece[0] - piece[1]):
            if time.monotonic() >= deadline:
                break
            trial = lines[:start] + lines[end:]
            if run(orvan, ("\r\n".join(trial) + "\r\n").encode("ascii"), keys, stdin, timeout)[0]:
                lines, changed = trial, True
                break  # the ranges moved
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[1])
    parser.add_argument("--first", type=int, default=0)
    parser.add_argument("--count", type=int, default=300)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--timeout", type=float, default=10)
    parser.add_argument("--summary", action="store_true")
    # For seeds recorded before the generator's later shapes: their programs as they were then.
    parser.add_argument("--without-later-shapes", action="store_true")
    parser.add_argument("orvan")
    args = parser.parse_args()
    orvan = os.path.abspath(args.orvan)

    def check(seed):
        source, keys, stdin = random_programs.generate(seed, not args.without_later_shapes)
        found, code = run(orvan, source, keys, stdin, args.timeout)
        return seed, found, code

    failures = []
    codes = collections.Counter()
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for seed, found, code in pool.map(check, range(args.first, args.first + args.count)):
            codes[code] += 1
            if found:
                failures.append(seed)
                print(f"FAIL (seed {seed}):", *found, sep="\n", file=sys.stderr)
    for seed in failures[:3]:
        source, keys, stdin = random_programs.generate(seed, not args.without_later_shapes)
        print(f"seed {seed} (keys {keys!r}, input {stdin!r}), smallest program that differs:", file=sys.stderr)
        print(smallest(orvan, source, keys, stdin, args.timeout), file=sys.stderr)
    if args.summary:
        print("exit codes:", ", ".join(f"{code}: {n}" for code, n in sorted(codes.items(), key=str)))
    print(f"{args.count} random programs from seed {args.first} run both ways, {len(failures)} differ")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
