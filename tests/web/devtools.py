"""A small client of the browser's DevTools protocol, over the pipe Chromium offers with
--remote-debugging-pipe (JSON messages ended by a NUL byte, commands on the browser's fd 3,
answers and events on its fd 4): headless Chromium opens pages, runs script in them and
receives key presses as a person would type them. Standard library only.
"""
import base64
import json
import os
import shutil
import subprocess
import tempfile
import time


class BrowserError(Exception):
    pass


class Browser:
    def __init__(self, chromium, width=800, height=700):
        self.profile = tempfile.mkdtemp(prefix="orvan-chromium-")
        commands_read, self.commands = os.pipe()
        self.answers, answers_write = os.pipe()

        def give_pipes():
            # Through copies: a pipe may itself be fd 3 or 4, and dup2 onto itself would
            # keep its close-on-exec flag.
            commands, answers = os.dup(commands_read), os.dup(answers_write)
            os.dup2(commands, 3)
            os.dup2(answers, 4)

        self.process = subprocess.Popen(
            [chromium, "--headless=new", "--no-sandbox", "--disable-gpu", "--remote-debugging-pipe",
             "--no-first-run", "--no-default-browser-check", "--mute-audio",
             f"--user-data-dir={self.profile}", f"--window-size={width},{height}", "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=give_pipes, close_fds=False)
        os.close(commands_read)
        os.close(answers_write)
        self.next_id = 0
        self.buffer = b""
        self.events = []
        self.session = None

    def close(self):
        try:
            self.send("Browser.close", session=False)
        except (BrowserError, OSError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.commands)
        os.close(self.answers)
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def _read_message(self, deadline):
        while b"\0" not in self.buffer:
            if time.monotonic() > deadline:
                raise BrowserError("the browser did not answer in time")
            chunk = os.read(self.answers, 1 << 20)
            if not chunk:
                raise BrowserError("the browser has gone")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def send(self, method, session=True, timeout=30, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self.commands, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            answer = self._read_message(deadline)
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise BrowserError(f"{method}: {answer['error'].get('message')}")
                return answer.get("result", {})
            self.events.append(answer)

    def open(self, url, before_load=None):
        """Opens url in a new tab; later commands go to that tab. The script before_load runs
        in the page before any of the page's own."""
        target = self.send("Target.createTarget", session=False, url="about:blank")["targetId"]
        self.session = self.send("Target.attachToTarget", session=False, targetId=target,
                                 flatten=True)["sessionId"]
        self.send("Page.enable")
        if before_load:
            self.send("Page.addScriptToEvaluateOnNewDocument", source=before_load)
        self.send("Page.navigate", url=url)

    def evaluate(self, expression):
        """The value of a script expression in the page (promises awaited)."""
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise BrowserError(f"{expression}: {result['exceptionDetails'].get('text')}")
        return result["result"].get("value")

    def wait_for(self, expression, timeout=30):
        """Waits until the expression is true in the page; its last value."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                value = self.evaluate(expression)
            except BrowserError:
                value = None  # the page is still being loaded
            if value:
                return value
            if time.monotonic() > deadline:
                raise BrowserError(f"waited {timeout} s for {expression}")
            time.sleep(0.02)

    # Keys with the names a browser gives them (KeyboardEvent.key and .code).
    NAMED_KEYS = {
        "Enter": ("Enter", 13), "Escape": ("Escape", 27), "Backspace": ("Backspace", 8), "Tab": ("Tab", 9),
        "ArrowUp": ("ArrowUp", 38), "ArrowDown": ("ArrowDown", 40), "ArrowLeft": ("ArrowLeft", 37),
        "ArrowRight": ("ArrowRight", 39), "Home": ("Home", 36), "End": ("End", 35), "F1": ("F1", 112),
    }

    def press(self, key, modifiers=0):
        """Presses and releases one key: a character, or a name of NAMED_KEYS. Modifiers as the
        protocol counts them: 1 Alt, 2 Ctrl, 8 Shift."""
        if key in self.NAMED_KEYS:
            code, virtual = self.NAMED_KEYS[key]
            down = {"key": key, "code": code, "windowsVirtualKeyCode": virtual}
        else:
            code = f"Key{key.upper()}" if key.isalpha() and key.isascii() else (
                f"Digit{key}" if key.isdigit() else "")
            down = {"key": key, "code": code, "text": key, "unmodifiedText": key,
                    "windowsVirtualKeyCode": ord(key.upper()) if key.isascii() and key.isalnum() else 0}
        self.send("Input.dispatchKeyEvent", type="keyDown", modifiers=modifiers, **down)
        self.send("Input.dispatchKeyEvent", type="keyUp", modifiers=modifiers, key=down["key"], code=down["code"])

    def canvas_rgb(self, selector="#screen"):
        """The canvas's own pixels (not as scaled on the page): width, height and RGB bytes."""
        value = self.evaluate(
            "(() => { const c = document.querySelector(%s);"
            " const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
            " let s = ''; for (let i = 0; i < d.length; i += 0x8000)"
            "   s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));"
            " return [c.width, c.height, btoa(s)]; })()" % json.dumps(selector))
        rgba = base64.b64decode(value[2])
        rgb = bytearray(len(rgba) // 4 * 3)
        for channel in range(3):
            rgb[channel::3] = rgba[channel::4]
        return value[0], value[1], bytes(rgb)
