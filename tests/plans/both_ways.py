"""Runs one program both ways, with statement plans and on the text path alone, and compares.

Each way runs `orvan run --display=stream [--no-plans] PROG.BAS` in a scratch folder of its
own that starts with the same files, with the same standard input and keys. The two runs must
agree in standard output, standard error, exit code, the files left in the folder (names and
bytes), the final variable store and error state (ORVAN_DUMP_STORE) and the final text screen
(ORVAN_SCREEN_TEXT). The text path is the reference; any difference is a fault of the plans.
"""
import difflib
import os
import signal
import subprocess
import tempfile

WAYS = ("plans", "text path")
# Variables that would make the two ways alike or point them at shared files.
CLEARED = ("ORVAN_PLANS", "ORVAN_DISPLAY", "ORVAN_SCREENSHOT", "ORVAN_SCREEN_TEXT", "ORVAN_DUMP_STORE")


class Outcome:
    def __init__(self):
        self.code = None  # the exit code, or "timeout"
        self.stdout = b""
        self.stderr = b""
        self.files = {}
        self.store = b""
        self.screen = b""


def _folder_files(folder):
    files = {}
    for base, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(base, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, folder)] = f.read()
    return files


def _read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return b"(not written)"


def run_one(orvan, work, way, files, program, stdin, keys, timeout):
    """Runs the program one way in work/scratch with the files (name -> bytes)."""
    scratch = os.path.join(work, "scratch")
    os.mkdir(scratch)
    for name, data in files.items():
        with open(os.path.join(scratch, name), "wb") as f:
            f.write(data)
    env = {k: v for k, v in os.environ.items() if k not in CLEARED}
    env["ORVAN_DUMP_STORE"] = os.path.join(work, "store.txt")
    env["ORVAN_SCREEN_TEXT"] = os.path.join(work, "screen.txt")
    command = [orvan, "run", "--display=stream"]
    if way == "text path":
        command.append("--no-plans")
    if keys:
        command += ["--keys", keys]
    command.append(program)
    outcome = Outcome()
    # A session of its own, so that a run that hangs is ended with everything it started.
    with subprocess.Popen(
        command, cwd=scratch, env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
        start_new_session=True,
    ) as process:
        try:
            outcome.stdout, outcome.stderr = process.communicate(stdin, timeout=timeout)
            outcome.code = process.returncode
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            outcome.stdout, outcome.stderr = process.communicate()
            outcome.code = "timeout"
    outcome.files = _folder_files(scratch)
    outcome.store = _read(env["ORVAN_DUMP_STORE"])
    outcome.screen = _read(env["ORVAN_SCREEN_TEXT"])
    return outcome


def _text_diff(what, a, b, limit):
    lines = difflib.unified_diff(
        a.decode("latin-1").splitlines(), b.decode("latin-1").splitlines(), WAYS[0], WAYS[1], n=1, lineterm=""
    )
    lines = list(lines)
    shown = lines[:limit] + ([f"... ({len(lines) - limit} more lines)"] if len(lines) > limit else [])
    return f"{what} differs:\n" + "\n".join(shown)


def differences(a, b, limit=20):
    """The differences between two outcomes, each as a short text; empty when they agree."""
    found = []
    if a.code != b.code:
        found.append(f"exit code differs: {a.code} with plans, {b.code} on the text path")
    for what in ("stdout", "stderr", "store", "screen"):
        if getattr(a, what) != getattr(b, what):
            found.append(_text_diff(what, getattr(a, what), getattr(b, what), limit))
    for name in sorted(set(a.files) | set(b.files)):
        if name not in a.files or name not in b.files:
            found.append(f"file {name} is written only {'with plans' if name in a.files else 'on the text path'}")
        elif a.files[name] != b.files[name]:
            found.append(_text_diff(f"file {name}", a.files[name], b.files[name], limit))
    return found


def compare(orvan, files, program, stdin=b"", keys=None, timeout=20):
    """Runs the program (a name in files) both ways; returns (differences, text path outcome)."""
    outcomes = []
    with tempfile.TemporaryDirectory(prefix="orvan-both-ways-") as work:
        for way in WAYS:
            folder = os.path.join(work, way.replace(" ", "_"))
            os.mkdir(folder)
            outcomes.append(run_one(orvan, folder, way, files, program, stdin, keys, timeout))
    return differences(*outcomes), outcomes[1]
