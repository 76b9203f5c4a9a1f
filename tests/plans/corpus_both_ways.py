#!/usr/bin/env python3
"""Runs every golden program, example and guide example both ways and compares.

usage: corpus_both_ways.py [--jobs N] ORVAN SOURCE_DIR

The golden programs (tests/programs/NAME.bas with NAME.in as standard input), the examples
(examples/NAME.bas, NAME.in) and every `basic` block of docs/GUIDE.md (with its `input` block)
run with statement plans and with `--no-plans`, each in a fresh scratch folder holding only the
program; see both_ways.py for what must agree. A run that does not end within 20 seconds counts
as a failure. Exit status 0 when every program agrees, 1 otherwise.
"""
import argparse
import concurrent.futures
import glob
import os
import sys

import both_ways


def _read(path, default=b""):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return default


def golden_programs(folder, label):
    for source in sorted(glob.glob(os.path.join(folder, "*.bas"))):
        name = os.path.splitext(os.path.basename(source))[0]
        yield f"{label}/{name}.bas", _read(source), _read(os.path.join(folder, name + ".in"))


def guide_examples(guide):
    sys.path.insert(0, os.path.join(os.path.dirname(guide), "..", "tests", "guide"))
    import run_guide  # the guide's own reader of its blocks

    items = list(run_guide.blocks(open(guide, encoding="utf-8").read()))
    for i, (kind, body, line) in enumerate(items):
        if kind != "basic":
            continue
        feed = items[i + 1][1] if i + 1 < len(items) and items[i + 1][0] == "input" else ""
        yield f"GUIDE.md:{line}", body.replace("\n", "\r\n").encode("cp437"), feed.encode("cp437")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[1])
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("orvan")
    parser.add_argument("source_dir")
    args = parser.parse_args()
    orvan = os.path.abspath(args.orvan)
    root = os.path.abspath(args.source_dir)
    programs = list(golden_programs(os.path.join(root, "tests", "programs"), "tests/programs"))
    programs += golden_programs(os.path.join(root, "examples"), "examples")
    programs += guide_examples(os.path.join(root, "docs", "GUIDE.md"))

    def check(program):
        label, source, stdin = program
        found, reference = both_ways.compare(orvan, {"PROG.BAS": source}, "PROG.BAS", stdin)
        if reference.code == "timeout":
            found.append("the text path did not end within 20 seconds")
        return label, found

    failures = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for label, found in pool.map(check, programs):
            if found:
                failures += 1
                print(f"FAIL ({label}):", *found, sep="\n", file=sys.stderr)
    print(f"{len(programs)} programs run both ways, {failures} differ")
    return 1 if failures or not programs else 0


if __name__ == "__main__":
    sys.exit(main())
