#!/usr/bin/env python3
"""orvan lsp on a 10,000-line source: the time from a change sent by the editor to the
diagnostics of that change received, measured through the protocol as an editor sees it.

Usage: bench/lsp_changes.py [BUILD_DIR] [LINES]   (default build/release, 10000)

Two sources: mixed statements (counted and repeat loops, labels and jumps, quoted texts) and
one with a new variable on every line (each name inside many later ones, the checker's
hardest case). Each is opened, then changed 60 times by typing one character in its middle
line (an edit of one character, sent as a range), and 20 times by pasting a line; prints the
median, the 90th percentile and the slowest change in milliseconds."""
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "lsp"))
from lsp_client import LspClient  # noqa: E402


def mixed(total):
    block = ['let total = total + 1', 'print "total: "; total', 'for k = 1 to 10 step 2', 'let s = s + k',
             'next k', 'repeat', 'let r = r + 1', 'if r > 3 then break', 'end repeat', 'gotoxy 1, 1']
    lines, labels = [], 0
    while len(lines) < total:
        if labels < 178 and len(lines) % 50 == 0:
            lines.append(f"label part{labels}")
            labels += 1
            if labels > 1:
                lines.append(f"goto part{labels - 2}")
        lines.extend(block)
    return lines[:total]


def names(total):
    return [f"let v{i} = {i}" for i in range(total)]


def wait_for(client, version):
    while True:
        params = client.diagnostics()
        if params.get("version") == version:
            return params


def measure(orvan, name, lines):
    client = LspClient([orvan, "lsp"], timeout=120)
    client.request("initialize", {"processId": None, "rootUri": None, "capabilities": {}})
    uri = f"file:///bench/{name}.bas"
    start = time.perf_counter()
    client.notify("textDocument/didOpen", {"textDocument": {"uri": uri, "languageId": "orvan", "version": 1,
                                                            "text": "\n".join(lines) + "\n"}})
    found = len(wait_for(client, 1)["diagnostics"])
    opened = (time.perf_counter() - start) * 1000
    middle = len(lines) // 2
    version = 1
    typed, pasted = [], []
    for i in range(80):
        version += 1
        if i < 60:  # a character typed at the end of the middle line
            column = len(lines[middle]) + i
            change = {"range": {"start": {"line": middle, "character": column},
                                "end": {"line": middle, "character": column}}, "text": "1"}
        else:  # a line pasted before the middle line
            change = {"range": {"start": {"line": middle, "character": 0},
                                "end": {"line": middle, "character": 0}}, "text": "print total\n"}
        start = time.perf_counter()
        client.notify("textDocument/didChange", {"textDocument": {"uri": uri, "version": version},
                                                 "contentChanges": [change]})
        wait_for(client, version)
        (typed if i < 60 else pasted).append((time.perf_counter() - start) * 1000)
    client.finish()
    for what, times in (("typed", typed), ("pasted", pasted)):
        times.sort()
        print(f"{name:6} {len(lines)} lines, {found} diagnostics: open {opened:6.1f} ms; {what:6} change: median "
              f"{statistics.median(times):5.1f} ms, 90% {times[int(len(times) * 0.9) - 1]:5.1f} ms, "
              f"slowest {times[-1]:5.1f} ms")


def main():
    if sys.argv[1:2] == ["--help"]:
        print(__doc__)
        return 0
    build = sys.argv[1] if len(sys.argv) > 1 else "build/release"
    total = int(sys.argv[2]) if len(sys.argv) > 2 else 10000
    orvan = os.path.join(build, "orvan")
    measure(orvan, "mixed", mixed(total))
    measure(orvan, "names", names(total))
    return 0


if __name__ == "__main__":
    sys.exit(main())
