#!/usr/bin/env python3
"""Holds `orvan check` to its known report on the golden programs and the guide's programs.

usage: check_warnings.py ORVAN PROGRAMS_DIR GUIDE.md EXPECTED [--write]

Every NAME.bas of PROGRAMS_DIR and every `basic` block of the guide goes through `orvan
check`; the reports, one section per program, must equal EXPECTED. The golden programs hold
the dialect's traps on purpose, so every warning in EXPECTED has been read as true: a new
warning there is either a trap worth adding to EXPECTED or a false warning to fix. --write
rewrites EXPECTED from the current report, for review.
"""
import os
import re
import subprocess
import sys
import tempfile


def report(orvan, path, label):
    run = subprocess.run([orvan, "check", path], capture_output=True)
    text = run.stdout.decode("latin-1").replace(path, label)
    return text


def main():
    if len(sys.argv) not in (5, 6):
        print(__doc__, file=sys.stderr)
        return 2
    orvan, programs, guide, expected = (os.path.abspath(a) for a in sys.argv[1:5])
    sections = []
    for name in sorted(os.listdir(programs)):
        if name.endswith(".bas"):
            sections.append(f"== {name}\n" + report(orvan, os.path.join(programs, name), name))
    text = open(guide, encoding="utf-8").read()
    with tempfile.TemporaryDirectory() as folder:
        for match in re.finditer(r"^```basic\n(.*?)^```$", text, re.M | re.S):
            line = text.count("\n", 0, match.start()) + 1
            label = f"GUIDE.md@{line}"
            path = os.path.join(folder, "PROG.BAS")
            with open(path, "w", newline="\r\n") as source:
                source.write(match.group(1))
            sections.append(f"== {label}\n" + report(orvan, path, label))
    got = "".join(sections)
    if len(sys.argv) == 6 and sys.argv[5] == "--write":
        open(expected, "w", encoding="latin-1").write(got)
        return 0
    want = open(expected, encoding="latin-1").read()
    if got == want:
        return 0
    import difflib

    sys.stdout.writelines(difflib.unified_diff(want.splitlines(True), got.splitlines(True), "expected", "got"))
    return 1


if __name__ == "__main__":
    sys.exit(main())
