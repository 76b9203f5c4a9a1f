#!/usr/bin/env python3
"""Runs the examples of the user's guide.

usage: run_guide.py ORVAN GUIDE.md

Every fenced block marked `basic` is saved as a UTF-8 source and runs through
`orvan run --display=stream` (with the following `input` block, if any, as standard input) and its standard output must equal the
next `output` block. Every block marked `basic-check` goes through `orvan check` and its
report must equal the next `warnings` block. Lines are compared without trailing blanks,
since PRINT ends every item with a blank that a text editor may not keep.
"""
import os
import re
import subprocess
import sys
import tempfile


def blocks(text):
    for match in re.finditer(r"^```([\w-]*)\n(.*?)^```$", text, re.M | re.S):
        yield match.group(1), match.group(2), text.count("\n", 0, match.start()) + 1


def strip(text):
    return "\n".join(line.rstrip(" ") for line in text.splitlines())


def main():
    if len(sys.argv) == 2 and sys.argv[1] == "--help":
        print(__doc__)
        return 0
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    orvan, guide = (os.path.abspath(a) for a in sys.argv[1:])
    items = list(blocks(open(guide, encoding="utf-8").read()))
    failures = 0
    count = 0
    for i, (kind, body, line) in enumerate(items):
        if kind not in ("basic", "basic-check"):
            continue
        following = items[i + 1 : i + 3]
        feed = ""
        if following and following[0][0] == "input":
            feed = following[0][1]
            following = following[1:]
        want_kind = "output" if kind == "basic" else "warnings"
        if not following or following[0][0] != want_kind:
            print(f"{guide}:{line}: a {kind} block without its {want_kind} block", file=sys.stderr)
            failures += 1
            continue
        expected = following[0][1]
        count += 1
        with tempfile.TemporaryDirectory() as work:
            source = os.path.join(work, "PROG.BAS")
            with open(source, "wb") as out:
                out.write(body.replace("\n", "\r\n").encode("utf-8"))
            if kind == "basic":
                command = [orvan, "run", "--display=stream", "PROG.BAS"]
            else:
                command = [orvan, "check", "PROG.BAS"]
            result = subprocess.run(command, cwd=work, input=feed.encode("utf-8"), capture_output=True, timeout=20)
            got = result.stdout.decode("utf-8")
        if strip(got) != strip(expected):
            failures += 1
            print(f"{guide}:{line}: the example gives\n{got}\ninstead of\n{expected}", file=sys.stderr)
    print(f"{count} examples run, {failures} differ")
    if count == 0:
        print(f"{guide}: no example found", file=sys.stderr)
    return 1 if failures or count == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
