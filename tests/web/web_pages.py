#!/usr/bin/env python3
"""Pages that `orvan web` makes, run in headless Chromium and held to `orvan run`.

usage: web_pages.py ORVAN FIXTURES EXAMPLES OUTPUT

Each page runs in the browser, driven through the DevTools protocol (devtools.py), and is
compared with the same program run by `orvan run --display=stream` in a folder of its own:
the canvas's pixels with the final screenshot (a text screen, and examples/shapes.bas, whose
page stays in OUTPUT as the example page), the files the page offers with the files the run
wrote, the page's messages and exit code with the run's standard error and exit code. Keys are
pressed on the page as a person would and given to the run with --keys; what INPUT and INKEY$
made of them is in the file the program writes. Ctrl-C ends a busy program as in the window;
BEEP's tones reach the browser's audio. Exits 77 (skipped)
when Chromium is missing or orvan was built without the web runtime.
"""
import base64
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples"))
from devtools import Browser, BrowserError  # noqa: E402
from probe_screenshot import read_png  # noqa: E402

SKIPPED = 77
KEY_PAUSE_S = 0.2
ENDED = "document.body.dataset.state === 'ended'"
RUNNING = "document.body.dataset.state === 'running'"
# Every link the page offers, with the bytes it saves (base64).
# Records what the page asks of the browser's audio: each tone's frequency and each change of
# its loudness, in order, in window.heard.
AUDIO_SPY = """(() => {
    const heard = window.heard = [];
    const Real = window.AudioContext;
    const spy = (param, what) => {
        const set = param.setValueAtTime.bind(param);
        param.setValueAtTime = (value, time) => { heard.push([what, value]); return set(value, time); };
    };
    window.AudioContext = function () {
        const context = new Real();
        const oscillator = context.createOscillator.bind(context);
        context.createOscillator = () => { const o = oscillator(); spy(o.frequency, 'tone'); return o; };
        const gain = context.createGain.bind(context);
        context.createGain = () => { const g = gain(); spy(g.gain, 'gain'); return g; };
        return context;
    };
})()"""
OFFERED = """Promise.all([...document.querySelectorAll('#files a')].map(async (a) => {
    const bytes = new Uint8Array(await (await fetch(a.href)).arrayBuffer());
    let text = ''; for (const b of bytes) text += String.fromCharCode(b);
    return [a.download, btoa(text)]; }))"""


class Pages:
    def __init__(self, orvan, browser, work):
        self.orvan, self.browser, self.work = orvan, browser, work
        self.failures = 0

    def fail(self, case, message):
        print(f"FAIL ({case}): {message}", file=sys.stderr)
        self.failures += 1

    def folder(self, name, source, files):
        """A fresh folder holding the source and the files, as the program finds them."""
        folder = os.path.join(self.work, name)
        os.makedirs(folder)
        shutil.copy(source, folder)
        for file in files:
            shutil.copy(file, folder)
        return folder

    def make_page(self, source, page, files=()):
        command = [self.orvan, "web", source, "-o", page] + [arg for f in files for arg in ("--file", f)]
        made = subprocess.run(command, capture_output=True, text=True)
        if made.returncode != 0:
            raise BrowserError(f"{' '.join(command)} failed: {made.stderr.strip()}")

    def run_natively(self, name, source, files=(), keys=""):
        folder = self.folder(name + ".run", source, files)
        command = [self.orvan, "run", "--display=stream", "--screenshot", "SHOT.png", os.path.basename(source)]
        if keys:
            command[2:2] = ["--keys", keys]
        ran = subprocess.run(command, cwd=folder, stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
        return folder, ran

    def open(self, page, keys=()):
        self.browser.open("file://" + page)
        if keys:
            self.browser.wait_for(RUNNING)
            # As a person types: each key once the program has come to wait for it, as --keys
            # gives them (a key that arrives early is taken by the keyboard poll of whatever
            # statement runs then).
            for key in keys:
                time.sleep(KEY_PAUSE_S)
                self.browser.press(key)
        self.browser.wait_for(ENDED)

    def same_screen(self, case, screenshot):
        width, height, rows = read_png(screenshot)
        shown_width, shown_height, pixels = self.browser.canvas_rgb()
        if (shown_width, shown_height) != (width, height):
            return self.fail(case, f"the canvas is {shown_width} x {shown_height}, the screenshot {width} x {height}")
        for y, row in enumerate(rows):
            line = pixels[y * width * 3:(y + 1) * width * 3]
            if line != bytes(row):
                x = next(i for i in range(width) if line[i * 3:i * 3 + 3] != bytes(row[i * 3:i * 3 + 3]))
                return self.fail(case, f"pixel ({x}, {y}) is {line[x * 3:x * 3 + 3].hex()} on the canvas, "
                                       f"{bytes(row[x * 3:x * 3 + 3]).hex()} in the screenshot")

    def offered(self):
        return {name: base64.b64decode(data) for name, data in self.browser.evaluate(OFFERED)}

    def ended_as(self, case, ran):
        code = self.browser.evaluate("document.body.dataset.exitCode")
        status = self.browser.evaluate("document.getElementById('status').textContent")
        if code != str(ran.returncode):
            self.fail(case, f"the page ended with exit code {code}, orvan run with {ran.returncode}")
        if status != f"The program has ended (exit code {ran.returncode}).":
            self.fail(case, f"the page's status line says {status!r}")

    def screen_case(self, case, source):
        page = os.path.join(self.work, case + ".html")
        self.make_page(source, page)
        folder, ran = self.run_natively(case, source)
        self.open(page)
        self.ended_as(case, ran)
        self.same_screen(case, os.path.join(folder, "SHOT.png"))
        return page

    def keys_case(self, fixtures):
        case, source = "typed keys", os.path.join(fixtures, "typed_keys.bas")
        page = os.path.join(self.work, "typed_keys.html")
        self.make_page(source, page)
        folder, ran = self.run_natively("typed_keys", source, keys="Anx\\x08n\\rxz\\0H")
        self.open(page, keys=["A", "n", "x", "Backspace", "n", "Enter", "x", "z", "ArrowUp"])
        self.ended_as(case, ran)
        # The screens differ: the stream display does not echo what INPUT reads.
        with open(os.path.join(folder, "KEYS.TXT"), "rb") as written:
            expected = written.read()
        got = self.offered().get("KEYS.TXT")
        if got != expected:
            self.fail(case, f"the page's KEYS.TXT holds {got!r}, orvan run wrote {expected!r}")

    def files_case(self, fixtures):
        case, source = "files", os.path.join(fixtures, "files.bas")
        files = [os.path.join(fixtures, name) for name in ("DATA.TXT", "COUNT.TXT", "NOTES.TXT")]
        page = os.path.join(self.work, "files.html")
        self.make_page(source, page, files)
        folder, ran = self.run_natively("files", source, files)
        self.open(page)
        self.ended_as(case, ran)
        offered = self.offered()
        expected = {}
        for name in ("COUNT.TXT", "OUT.TXT"):  # changed and new; DATA.TXT and NOTES.TXT as given
            with open(os.path.join(folder, name), "rb") as written:
                expected[name] = written.read()
        if offered != expected:
            self.fail(case, f"the page offers {offered!r}, expected {expected!r}")

    def ctrl_c_case(self, fixtures):
        case, source = "Ctrl-C", os.path.join(fixtures, "endless.bas")
        page = os.path.join(self.work, "endless.html")
        self.make_page(source, page)
        self.browser.open("file://" + page)
        self.browser.wait_for(RUNNING)
        time.sleep(KEY_PAUSE_S)
        self.browser.press("c", modifiers=2)
        self.browser.wait_for(ENDED)
        code = self.browser.evaluate("document.body.dataset.exitCode")
        if code != "130":
            self.fail(case, f"the page ended with exit code {code}, not 130 as after Ctrl-C in the window")
        offered = self.offered()
        if offered != {"LOG.TXT": b"started\r\n"}:
            self.fail(case, f"the files were not closed at the end: the page offers {offered!r}")

    def sound_case(self, fixtures):
        case, source = "BEEP", os.path.join(fixtures, "beeps.bas")
        page = os.path.join(self.work, "beeps.html")
        self.make_page(source, page)
        self.browser.open("file://" + page, before_load=AUDIO_SPY)
        self.browser.wait_for(ENDED)
        heard = self.browser.evaluate("window.heard")
        tones = [value for what, value in heard if what == "tone"]
        if tones != [440, 880]:
            self.fail(case, f"the page played the tones {tones}, not 440 and 880: {heard}")
        # Each tone sounds (a gain above 0 after it) and is silenced before the next, and at the end.
        louder = [heard[i + 1][1] > 0 for i, (what, _) in enumerate(heard[:-1]) if what == "tone"]
        if not all(louder) or not heard or heard[-1] != ["gain", 0]:
            self.fail(case, f"the tones were not sounded and silenced in turn: {heard}")

    def errors_case(self, fixtures):
        case, source = "errors", os.path.join(fixtures, "errors.bas")
        page = os.path.join(self.work, "errors.html")
        self.make_page(source, page)
        _, ran = self.run_natively("errors", source)
        self.open(page)
        self.ended_as(case, ran)
        messages = self.browser.evaluate("document.getElementById('messages').textContent").splitlines()
        shell = "orvan: SHELL could not start the command interpreter: /bin/sh: there is no command interpreter in a web page"
        expected = [shell] + ran.stderr.decode().splitlines()
        if messages != expected:
            self.fail(case, f"the page says {messages!r}, expected {expected!r}")


def main():
    if len(sys.argv) == 2 and sys.argv[1] == "--help":
        print(__doc__)
        return 0
    if len(sys.argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    orvan, fixtures, examples, output = (os.path.abspath(a) for a in sys.argv[1:])
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    if not chromium:
        print("SKIP: Chromium is not installed (Debian package chromium)")
        return SKIPPED
    work = tempfile.mkdtemp(prefix="orvan-web-")
    try:
        probe = subprocess.run([orvan, "web", os.path.join(fixtures, "errors.bas"), "-o", os.path.join(work, "probe.html")],
                               capture_output=True, text=True)
        if probe.returncode != 0 and "without the web runtime" in probe.stderr:
            print("SKIP: " + probe.stderr.strip())
            return SKIPPED
        with Browser(chromium) as browser:
            pages = Pages(orvan, browser, work)
            cases = [
                ("text screen", lambda: pages.screen_case("text_screen", os.path.join(fixtures, "text_screen.bas"))),
                ("shapes", lambda: keep_example(pages.screen_case("shapes", os.path.join(examples, "shapes.bas")),
                                                output)),
                ("typed keys", lambda: pages.keys_case(fixtures)),
                ("files", lambda: pages.files_case(fixtures)),
                ("errors", lambda: pages.errors_case(fixtures)),
                ("Ctrl-C", lambda: pages.ctrl_c_case(fixtures)),
                ("BEEP", lambda: pages.sound_case(fixtures)),
            ]
            for name, case in cases:
                try:
                    case()
                except BrowserError as error:
                    pages.fail(name, str(error))
        return 1 if pages.failures else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


def keep_example(page, output):
    os.makedirs(output, exist_ok=True)
    shutil.copy(page, os.path.join(output, "shapes.html"))


if __name__ == "__main__":
    sys.exit(main())
