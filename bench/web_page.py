#!/usr/bin/env python3
"""The pages of `orvan web`: size, start and speed in headless Chromium.

usage: bench/web_page.py [BUILD_DIR] [RUNS]

Makes the page of a one-line program and opens it RUNS times (default 10) in a fresh tab of
headless Chromium (tests/web/devtools.py drives it): the time from the start of the page's
load (its time origin) to the runtime's start of the program, just before its first
statement. Then a counting loop of 20,000 passes runs in a page and through `orvan run
--display=stream`, timed from the program's start to its end in the page and as the wall time
of the run.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
from devtools import Browser  # noqa: E402

ONE_LINE = 'PRINT "hello"\n'
COUNTING = "LET N = 0\nFOR I = 1 TO 20000\nLET N = N + 1\nNEXT I\nPRINT N\n"


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--help":
        print(__doc__)
        return 0
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "release"))
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    orvan = os.path.join(build, "orvan")
    with tempfile.TemporaryDirectory() as work:
        pages = {}
        for name, text in (("HELLO", ONE_LINE), ("COUNT", COUNTING)):
            source = os.path.join(work, name + ".BAS")
            with open(source, "w") as out:
                out.write(text)
            subprocess.run([orvan, "web", source], check=True, stdout=subprocess.DEVNULL)
            pages[name] = os.path.join(work, name + ".html")
        print(f"page of a one-line program: {os.path.getsize(pages['HELLO']):,} bytes")
        with Browser("chromium") as browser:
            starts = []
            for _ in range(runs):
                browser.open("file://" + pages["HELLO"])
                browser.wait_for("document.body.dataset.state === 'ended'")
                starts.append(browser.evaluate("window.orvanStartedMs"))
            print(f"load to first statement over {runs} loads: median {statistics.median(starts):.0f} ms, "
                  f"min {min(starts):.0f}, max {max(starts):.0f}")
            browser.open("file://" + pages["COUNT"])
            browser.wait_for("document.body.dataset.state === 'ended'", timeout=120)
            in_page = browser.evaluate("window.orvanEndedMs - window.orvanStartedMs")
        started = time.monotonic()
        subprocess.run([orvan, "run", "--display=stream", os.path.join(work, "COUNT.BAS")], check=True,
                       stdout=subprocess.DEVNULL)
        native = (time.monotonic() - started) * 1000
        print(f"counting loop of 20,000 passes: {in_page:.0f} ms in the page, {native:.0f} ms with orvan run")
    return 0


if __name__ == "__main__":
    sys.exit(main())
