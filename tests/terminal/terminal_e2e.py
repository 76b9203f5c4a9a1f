#!/usr/bin/env python3
"""End-to-end tests of the terminal display, driven through tmux.

Each case starts a private tmux server with one 80 x 25 pane running a plain shell, runs the
test driver (or a program) in it, sends keys, and compares what the pane shows, with its
colours, against the screen the case expects. After the program ends, the terminal's modes
(stty -a) must be those from before it started, and the alternate screen must be left.

Usage: terminal_e2e.py --driver PATH [--orvan PATH] CASE
       (exit 77: tmux is missing, the case is skipped)
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
WAIT_SECONDS = 10

# The PC's 16 colours as the terminal display sends them to a 256-colour terminal: the
# palette entries nearest to the VGA's colours.
VGA_INDEX = [16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231]
PC_OF_INDEX = {index: pc for pc, index in enumerate(VGA_INDEX)}

BANNER = [
    "Made with Orvan Basic Version 1.0",
    "",
    "This program runs on the Orvan Basic runtime for Linux",
    "It shows an 80 x 25 colour text screen and a 640 x 480 graphics screen.",
    "Keys, sound and files behave as on the machine it was written for",
    "",
]


class Failure(Exception):
    pass


def check(condition, message, screen=None):
    if not condition:
        if screen is not None:
            message += "\n--- the pane showed ---\n" + screen + "\n---"
        raise Failure(message)


class Cell:
    __slots__ = ("char", "fg", "bg", "blink", "bold")

    def __init__(self, char=" ", fg=None, bg=None, blink=False, bold=False):
        self.char, self.fg, self.bg, self.blink, self.bold = char, fg, bg, blink, bold

    def __repr__(self):
        return f"{self.char!r}(fg={self.fg},bg={self.bg},blink={self.blink})"


def parse_sgr(params, state):
    """Applies one SGR sequence's parameters to state (fg, bg, blink, bold); colours are palette
    indexes, None for the terminal's default."""
    values = [int(p) if p else 0 for p in params.split(";")] if params else [0]
    i = 0
    while i < len(values):
        v = values[i]
        if v == 0:
            state.update(fg=None, bg=None, blink=False, bold=False)
        elif v == 1:
            state["bold"] = True
        elif v == 5:
            state["blink"] = True
        elif v == 22:
            state["bold"] = False
        elif v == 25:
            state["blink"] = False
        elif 30 <= v <= 37:
            state["fg"] = v - 30
        elif 90 <= v <= 97:
            state["fg"] = v - 90 + 8
        elif 40 <= v <= 47:
            state["bg"] = v - 40
        elif 100 <= v <= 107:
            state["bg"] = v - 100 + 8
        elif v == 39:
            state["fg"] = None
        elif v == 49:
            state["bg"] = None
        elif v in (38, 48) and i + 2 < len(values) and values[i + 1] == 5:
            state["fg" if v == 38 else "bg"] = values[i + 2]
            i += 2
        i += 1


def parse_pane(text):
    """The rows of a capture-pane -e text as lists of cells."""
    rows = []
    state = dict(fg=None, bg=None, blink=False, bold=False)
    for line in text.split("\n"):
        row = []
        for match in re.finditer(r"\x1b\[([0-9;]*)m|\x1b[^\[]|([^\x1b])", line):
            if match.group(2) is not None:
                row.append(Cell(match.group(2), **state))
            elif match.group(1) is not None:
                parse_sgr(match.group(1), state)
        rows.append(row)
    return rows


class Pane:
    """One private tmux server with one pane running a plain shell."""

    def __init__(self, name, width=80, height=25, term="tmux-256color"):
        self.dir = tempfile.mkdtemp(prefix=f"orvan-e2e-{name}-")
        self.socket = os.path.join(self.dir, "tmux.socket")
        config = os.path.join(self.dir, "tmux.conf")
        with open(config, "w") as f:
            f.write(f"set -g default-terminal {term}\nset -g status off\nset -g escape-time 0\n")
        shell = os.path.join(self.dir, "shell.sh")
        with open(shell, "w") as f:
            f.write(f"cd {self.dir}\nulimit -c 0\nexport PS1='$ ' HISTFILE=/dev/null\n"
                    "exec bash --norc --noprofile\n")
        env = dict(os.environ, LC_ALL="C.UTF-8")
        # No window can open, so that the automatic choice is the terminal.
        for name in ("TMUX", "DISPLAY", "WAYLAND_DISPLAY"):
            env.pop(name, None)
        env.pop("ORVAN_DISPLAY", None)
        env.pop("ORVAN_SCREEN_TEXT", None)
        self.env = env
        self.runs = 0
        # What the terminal type can do: an alternate screen, a hidden cursor, how many colours.
        self.alternate = subprocess.run(["tput", "-T", term, "smcup"], capture_output=True).returncode == 0
        self.hides_cursor = subprocess.run(["tput", "-T", term, "civis"], capture_output=True).returncode == 0
        colours = subprocess.run(["tput", "-T", term, "colors"], capture_output=True, text=True).stdout.strip()
        self.colours = int(colours) if colours.lstrip("-").isdigit() else -1
        self.tmux("-f", config, "new-session", "-d", "-x", str(width), "-y", str(height), "-s", "e2e",
                  f"bash {shell}")
        self.wait_for(lambda s: s.startswith("$"), "the shell's prompt")

    def tmux(self, *args):
        result = subprocess.run(["tmux", "-S", self.socket, *args], env=self.env, capture_output=True,
                                text=True, timeout=WAIT_SECONDS)
        if result.returncode != 0:
            raise Failure(f"tmux {' '.join(args)} failed: {result.stderr}")
        return result.stdout

    def close(self):
        subprocess.run(["tmux", "-S", self.socket, "kill-server"], env=self.env, capture_output=True)
        shutil.rmtree(self.dir, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.dir, name)

    def send(self, *keys):
        self.tmux("send-keys", "-t", "e2e", *keys)

    def type(self, text):
        self.tmux("send-keys", "-t", "e2e", "-l", text)

    def run(self, command):
        self.type(command)
        self.send("Enter")

    def text(self):
        return self.tmux("capture-pane", "-p", "-t", "e2e").rstrip("\n")

    def cells(self):
        return parse_pane(self.tmux("capture-pane", "-p", "-e", "-N", "-t", "e2e"))

    def lines(self):
        return self.text().split("\n")

    def value(self, name):
        return self.tmux("display-message", "-p", "-t", "e2e", "#{" + name + "}").strip()

    def wait_for(self, predicate, what):
        deadline = time.monotonic() + WAIT_SECONDS
        while True:
            screen = self.text()
            if predicate(screen):
                return screen
            if time.monotonic() > deadline:
                raise Failure(f"timed out waiting for {what}", screen)
            time.sleep(0.05)

    def wait_text(self, text):
        return self.wait_for(lambda s: text in s, repr(text))

    def start(self, driver, script, options="", env="", name="script.txt"):
        """Runs the driver on the script from a clear screen, between two records of the
        terminal's modes, and prints its exit code. The shell running it goes on after Ctrl-C.
        With no name the driver runs without a script (script is then unused)."""
        if name:
            with open(self.path(name), "w", encoding="utf-8") as f:
                f.write(script)
        self.runs += 1
        with open(self.path("run.sh"), "w") as f:
            f.write(f"stty -a > before\ntrap : INT QUIT\n{env} {driver} {options} {name or ''}\n"
                    f"echo EXIT=$?\nstty -a > after\necho DONE-{self.runs}\n")
        self.run("clear; bash run.sh")
        # What the pane shows belongs to this run once the last run's end is off the screen.
        if self.runs > 1:
            self.wait_for(lambda s: f"DONE-{self.runs - 1}" not in s, "the screen cleared")

    def finish(self, exit_code):
        """Waits for the program's end; checks its exit code and that the terminal is as before."""
        done = f"DONE-{self.runs}"
        screen = self.wait_for(lambda s: s.rstrip().endswith(done + "\n$") or s.rstrip().endswith(done),
                               "the end of the run")
        check(f"EXIT={exit_code}" in screen, f"the exit code should be {exit_code}", screen)
        check("$<" not in screen, "terminfo padding was written as it stands", screen)
        check(self.value("alternate_on") == "0", "the alternate screen should be left", screen)
        with open(self.path("before")) as f:
            before = f.read()
        with open(self.path("after")) as f:
            after = f.read()
        check(before == after, f"terminal modes changed:\nbefore: {before}\nafter: {after}")
        return screen


# A terminal of fewer than 256 colours shows the PC's colours its own way (bold, reverse video,
# its eight colours): there expect_cells compares the characters alone.
CHECK_COLOURS = True


def expect_cells(cells, row, column, text, fg, bg, blink=False, screen=""):
    """Checks that text stands at the 1-based row and column in the PC colours given."""
    line = cells[row - 1]
    for i, char in enumerate(text):
        x = column - 1 + i
        check(x < len(line) or not CHECK_COLOURS, f"row {row} ends before column {x + 1}", screen)
        cell = line[x] if x < len(line) else Cell()  # blanks in the terminal's own colours
        got = (cell.char, PC_OF_INDEX.get(cell.fg, cell.fg), PC_OF_INDEX.get(cell.bg, cell.bg), cell.blink)
        if not CHECK_COLOURS:
            got, fg, bg, blink = got[:1] + (None, None, False), None, None, False
        check(got == (char, fg, bg, blink),
              f"row {row} column {x + 1}: expected {(char, fg, bg, blink)}, got {got}", screen)


def screen_lines(rows):
    """An 80 x 25 screen of text lines: rows maps 1-based row numbers to their text."""
    return [rows.get(r, "") for r in range(1, 26)]


# ---- The cases ----

BOX_SCRIPT = r"""colour 14 1
at 10 5
text \xC9\xCD\xCD\xCD\xBB
at 10 6
text \xBA
colour 12 1
text A\x01\x82
colour 14 1
text \xBA
at 10 7
text \xC8\xCD\xCD\xCD\xBC
colour 143 4
at 1 25
text BLINK\xB0\xB1\xB2\xDB
poke 80 25 90 30
colour 7 0
at 40 12
wait
"""


def case_colours_and_box(pane, driver):
    pane.start(driver, BOX_SCRIPT, f"--display=terminal --screen-text={pane.path('screen.txt')}")
    expected = screen_lines({5: "         ╔═══╗", 6: "         ║A☺é║", 7: "         ╚═══╝", 25: "BLINK░▒▓█" + " " * 70 + "Z"})
    screen = pane.wait_for(lambda s: (s.split("\n") + [""] * 25)[:25] == expected, "the expected screen")
    cells = pane.cells()
    expect_cells(cells, 5, 10, "╔═══╗", 14, 1, screen=screen)
    expect_cells(cells, 6, 10, "║", 14, 1, screen=screen)
    expect_cells(cells, 6, 11, "A☺é", 12, 1, screen=screen)
    expect_cells(cells, 25, 1, "BLINK░▒▓█", 15, 4, blink=True, screen=screen)
    expect_cells(cells, 25, 80, "Z", 14, 1, screen=screen)  # the terminal's bottom-right cell
    expect_cells(cells, 1, 1, "    ", 7, 0, screen=screen)  # the cleared screen: light gray on black
    expect_cells(cells, 12, 39, " ", 7, 0, screen=screen)
    check(pane.value("alternate_on") == "1" or not pane.alternate, "the program should run on the alternate screen")
    check((pane.value("cursor_x"), pane.value("cursor_y")) == ("39", "11"), "the cursor should be at 40, 12")

    pane.type("x")
    screen = pane.finish(0)
    # A normal end leaves the program's rows on the terminal's screen, colours and all.
    lines = pane.lines()
    first = lines.index("         ╔═══╗")
    check(lines[first:first + 3] == ["         ╔═══╗", "         ║A☺é║", "         ╚═══╝"], "box rows", screen)
    check(lines[first + 20] == "BLINK░▒▓█" + " " * 70 + "Z", "the last row", screen)
    cells = pane.cells()
    expect_cells(cells, first + 1, 10, "╔", 14, 1, screen=screen)
    expect_cells(cells, first + 2, 11, "A☺é", 12, 1, screen=screen)
    with open(pane.path("screen.txt"), encoding="utf-8") as f:
        written = f.read()
    check(written == "\n".join(expected) + "\n", "the screen text file differs:\n" + written)


KEYS_SCRIPT = """keys 2
inkey 2
keys 1
keys 1
keys 2
keys 17
keys 5
keys 1
wait
"""


def case_keys(pane, driver):
    # No --display: with a terminal on standard input and output the terminal display is chosen.
    pane.start(driver, KEYS_SCRIPT)
    pane.send("Right")
    pane.wait_text("KEYS 0 77")
    check(pane.value("alternate_on") == "1" or not pane.alternate, "the terminal display should be chosen")
    pane.send("Left")
    pane.wait_text("INKEY 0 75")
    pane.send("Escape")
    pane.wait_text("KEYS 27")
    pane.type("é")
    pane.wait_text("KEYS 130")
    pane.send("F1")
    pane.wait_text("KEYS 0 59")
    pane.send("Home", "End", "PPage", "NPage", "IC", "DC", "BSpace", "Tab", "Enter", "F10")
    pane.wait_text("KEYS 0 71 0 79 0 73 0 81 0 82 0 83 8 9 13 0 68")
    pane.send("Up", "Down", "A")
    pane.wait_text("KEYS 0 72 0 80 65")
    pane.type("╬")
    screen = pane.wait_text("KEYS 206")
    check(pane.lines()[0:8] == ["KEYS 0 77", "INKEY 0 75", "KEYS 27", "KEYS 130", "KEYS 0 59",
                                "KEYS 0 71 0 79 0 73 0 81 0 82 0 83 8 9 13 0 68", "KEYS 0 72 0 80 65",
                                "KEYS 206"], "the key codes", screen)
    pane.type("x")
    pane.finish(0)


def case_basic_inkey(pane, driver):
    # LET = INKEY$ takes the 0 of an arrow key; the word loop's poll of the next line takes its
    # scan code 77, the letter M, into INKEY$.
    script = 'basic PRINT "PRESS"\nbasic LET K$ = INKEY$\nbasic PRINT "<";INKEY$;">"\nwait\n'
    pane.start(driver, script, "--display=terminal")
    pane.wait_text("PRESS")
    pane.send("Right")
    screen = pane.wait_text(">")
    check(pane.lines()[1] == "< M >", "the scan code of the arrow", screen)
    pane.type("x")
    pane.finish(0)


END_SCRIPT = """basic PRINT "PROGRAM OUTPUT"
wait
basic PRINT "MORE"
basic END
basic PRINT "NEVER"
"""


def case_end_restores_screen(pane, driver):
    pane.start(driver, END_SCRIPT, "--display=terminal", env="printf 'before\\n';")
    screen = pane.wait_text("PROGRAM OUTPUT")
    check(pane.lines()[0] == "PROGRAM OUTPUT", "the program's screen starts cleared", screen)
    pane.type("x")
    screen = pane.finish(0)
    lines = pane.lines()
    # The terminal's screen is back with the banner where the cursor was, and nothing of what
    # the program wrote after it. A terminal without an alternate screen has only the banner.
    own = ["before"] if pane.alternate else []
    check(lines[:len(own)] == own, "the terminal's own lines stay", screen)
    at = len(own)
    check(lines[at:at + len(BANNER)] == BANNER, "the banner should follow at the cursor's place", screen)
    check(lines[at + len(BANNER)] == "EXIT=0", "the shell goes on below the banner", screen)
    check("PROGRAM OUTPUT" not in screen and "MORE" not in screen and "NEVER" not in screen,
          "END drops the program's output", screen)
    cells = pane.cells()
    expect_cells(cells, at + 1, 1, "M", 11, None, screen=screen)
    expect_cells(cells, at + 1, 2, "ade", 6, None, screen=screen)
    expect_cells(cells, at + 1, 11, "O", 10, None, screen=screen)
    expect_cells(cells, at + 1, 12, "rvan", 14, None, screen=screen)
    expect_cells(cells, at + 3, 1, "This", None, None, screen=screen)  # light gray: the terminal's own colours


def case_runtime_error(pane, driver):
    pane.start(driver, "text BEFORE THE ERROR\nbasic PRINT 1/0\n", "--display=terminal")
    screen = pane.finish(200)
    lines = pane.lines()
    at = lines.index("BEFORE THE ERROR")
    check(lines[at + 1] == "Runtime error 200 at PRINT 1/0: division by zero.", "the message follows the screen's rows", screen)
    # The shell works as before: typed text echoes and a command runs.
    pane.run("echo typed-$((40+2))")
    pane.wait_text("typed-42")


def case_ctrl_c(pane, driver):
    # Ctrl-C and Ctrl-\\ end the program through their signals, after the terminal is restored.
    for key, code in (("C-c", 130), ("C-\\", 131)):
        pane.start(driver, "text RUNNING\nkeys 1\n", "--display=terminal")
        pane.wait_text("RUNNING")
        pane.send(key)
        screen = pane.finish(code)
        check("RUNNING" in screen, f"the screen's rows stay after {key}", screen)


def case_sigterm_and_sighup(pane, driver):
    for signal_name, code in (("TERM", 143), ("HUP", 129)):
        pid_file = pane.path("pid")
        if os.path.exists(pid_file):
            os.remove(pid_file)
        pane.start(driver, f"pid {pid_file}\ntext RUNNING\nkeys 1\n", "--display=terminal")
        pane.wait_text("RUNNING")
        with open(pid_file) as f:
            pid = int(f.read())
        subprocess.run(["kill", f"-{signal_name}", str(pid)], check=True)
        pane.finish(code)
    # A hangup ignored from the start (nohup) stays ignored: the program goes on.
    pid_file = pane.path("pid")
    pane.start(driver, f"pid {pid_file}\ntext RUNNING\nkeys 1\n", "--display=terminal", env="trap '' HUP;")
    pane.wait_text("RUNNING")
    with open(pid_file) as f:
        subprocess.run(["kill", "-HUP", f.read().strip()], check=True)
    pane.type("x")
    pane.wait_text("KEYS 120")
    pane.finish(0)


def case_crash(pane, driver):
    for command, code in (("crash", 139), ("abort", 134)):
        pane.start(driver, f"text RUNNING\nwait\n{command}\n", "--display=terminal")
        pane.wait_text("RUNNING")
        pane.type("x")
        pane.finish(code)


SMALL_SCRIPT = """text TOPLEFT
wait
at 70 24
text FAR
wait
"""


def case_small_terminal(pane, driver):
    pane.start(driver, SMALL_SCRIPT, "--display=terminal")
    screen = pane.wait_text("TOPLEFT")
    lines = pane.lines()
    check(lines[0] == "TOPLEFT", "the top-left part is shown", screen)
    check(lines[19] == " Terminal 60x20 < 80x25: columns 1-60, rows 1-19 shown",
          "the status line says what is shown", screen)
    pane.type("x")
    # The shown part follows the cursor.
    screen = pane.wait_for(lambda s: "FAR" in s, "the part around the cursor")
    lines = pane.lines()
    check(lines[18][56:59] == "FAR", "FAR stands at its place in the shown part", screen)
    check("columns 14-73, rows 6-24" in lines[19], "the status line follows", screen)
    pane.type("x")
    pane.finish(0)


def case_resize(pane, driver):
    # The shown part and the status line follow the terminal's size while the program waits.
    pane.start(driver, "at 1 25\ntext BOTTOM\nat 75 1\ntext RIGHT\nat 1 1\nkeys 1\nwait\n", "--display=terminal")
    pane.wait_text("BOTTOM")
    pane.tmux("resize-window", "-t", "e2e", "-x", "60", "-y", "20")
    screen = pane.wait_text("Terminal 60x20 < 80x25: columns 1-60, rows 1-19 shown")
    check("RIGHT" not in screen and "BOTTOM" not in screen, "only the part around the cursor", screen)
    pane.tmux("resize-window", "-t", "e2e", "-x", "80", "-y", "25")
    screen = pane.wait_for(lambda s: "BOTTOM" in s, "the whole screen again")
    lines = pane.lines()
    check(lines[0] == " " * 74 + "RIGHT" and lines[24] == "BOTTOM" and "Terminal" not in screen,
          "the whole screen without the status line", screen)
    pane.type("x")
    pane.wait_text("KEYS 120")
    pane.type("x")
    pane.finish(0)


SHELL_SCRIPT = """text BEFORE SHELL
shell printf 'child ran\\n'
text \\x20AFTER
wait
"""


def case_shell(pane, driver):
    pane.start(driver, SHELL_SCRIPT, "--display=terminal")
    screen = pane.wait_text("AFTER")
    check(pane.lines()[0] == "BEFORE SHELL AFTER", "the screen is drawn again after the child", screen)
    check(pane.value("alternate_on") == "1" or not pane.alternate, "the program has the screen again")
    pane.type("x")
    screen = pane.finish(0)
    # Without an alternate screen the child writes on the program's screen, drawn again over it.
    check("child ran" in screen or not pane.alternate, "the child wrote to the terminal's screen", screen)


def case_eight_colours(pane, driver):
    # A terminal of 8 colours: the bright foregrounds are bold, and all 64 colour pairs exist
    # although only 63 can be defined (light gray on black is the default pair).
    script = "colour 14 1\ntext Y\ncolour 0 0\ntext k\ncolour 7 0\ntext g\ncolour 8 0\ntext d\n" \
             "colour 143 2\ntext b\ncolour 7 0\nwait\n"
    pane.start(driver, script, "--display=terminal")
    screen = pane.wait_text("Ykgdb")
    got = [(c.char, c.fg, c.bg, c.bold, c.blink) for c in pane.cells()[0][:6]]
    # (character, ANSI foreground, ANSI background, bold, blink)
    expected = [("Y", 3, 4, True, False), ("k", 0, 0, False, False), ("g", 7, 0, False, False),
                ("d", 0, 0, True, False), ("b", 7, 2, True, True), (" ", 7, 0, False, False)]
    check(got == expected, f"expected {expected}, got {got}", screen)
    pane.type("x")
    pane.finish(0)


GRAPHICS_SCRIPT = """text ON THE TEXT SCREEN
graphics
bios
draw 0 0 639 479
colour 14
at 3 2
text IN GRAPHICS
wait
textmode
text BACK
wait
"""


def case_graphics_text(pane, driver):
    # On the graphics screen the terminal shows the text BIOS output drew there, in its colour,
    # and the drawing in half blocks; an 80 x 25 terminal shows 24 of its 30 rows and says so.
    # The text screen comes back whole.
    pane.start(driver, GRAPHICS_SCRIPT, "--display=terminal")
    screen = pane.wait_text("IN GRAPHICS")
    lines = pane.lines()
    check(lines[1].startswith("  IN GRAPHICS") and "TEXT SCREEN" not in screen, "the graphics screen's text", screen)
    check(lines[24] == " Graphics screen in half blocks: columns 1-80, rows 1-24 of 30 shown", "the status line",
          screen)
    cells = pane.cells()
    expect_cells(cells, 2, 3, "IN", 14, 0, screen=screen)
    # The diagonal from the top left corner falls 3 pixels for every 4 across: through the upper
    # half of the first cell, both halves of the second and the lower half of the third.
    expect_cells(cells, 1, 1, "▀", 15, 0, screen=screen)
    expect_cells(cells, 1, 2, "█", 15, 7, screen=screen)
    expect_cells(cells, 1, 3, "▄", 15, 0, screen=screen)
    check(pane.value("cursor_flag") == "0" or not pane.hides_cursor, "no cursor on the graphics screen", screen)
    pane.type("x")
    screen = pane.wait_text("BACK")
    check(pane.lines() == ["BACK"], "the text screen without a status line", screen)
    check(pane.value("cursor_flag") == "1", "the cursor is back", screen)
    pane.type("x")
    pane.finish(0)


# A rectangle from the first pixel row of cell row 5 to the last of row 8, columns 21 to 40,
# lines in the upper halves of row 1 and of row 30, then a blue background and yellow text on it
# (INK sets the drawing colour on the graphics screen, the text keeps the console's colour).
GRAPHICS_DRAWING_SCRIPT = """basic SCREEN VGAHI
basic INK 15
basic LINE 0, 7, 79, 7
basic INK 12
basic RECTANGLE 160, 64, 319, 127
basic LINE 0, 470, 639, 470
basic PAPER 1
colour 14
basic GOTOXY 50, 3
basic PRINT "HI"
wait
"""


def case_graphics_drawing(pane, driver):
    # A terminal of 31 rows shows all 30 rows of the graphics screen with the status line below.
    pane.start(driver, GRAPHICS_DRAWING_SCRIPT, "--display=terminal")
    screen = pane.wait_text("HI")
    lines = pane.lines()
    check(lines[30] == " Graphics screen at the terminal's resolution: half blocks of 8 x 8 pixels",
          "the status line", screen)
    cells = pane.cells()
    upper, lower, full = "▀", "▄", "█"
    expect_cells(cells, 1, 1, upper * 10, 15, 1, screen=screen)
    expect_cells(cells, 1, 11, " ", 7, 1, screen=screen)
    expect_cells(cells, 5, 21, full, 12, 4, screen=screen)
    expect_cells(cells, 5, 22, upper * 18, 12, 1, screen=screen)
    expect_cells(cells, 5, 40, full, 12, 4, screen=screen)
    for row in (6, 7):
        expect_cells(cells, row, 21, full, 12, 4, screen=screen)
        expect_cells(cells, row, 22, " " * 18, 7, 1, screen=screen)
        expect_cells(cells, row, 40, full, 12, 4, screen=screen)
    expect_cells(cells, 8, 21, full, 12, 4, screen=screen)
    expect_cells(cells, 8, 22, lower * 18, 12, 1, screen=screen)
    expect_cells(cells, 8, 40, full, 12, 4, screen=screen)
    expect_cells(cells, 30, 1, upper * 80, 12, 1, screen=screen)
    expect_cells(cells, 3, 50, "HI", 14, 1, screen=screen)
    pane.type("x")
    pane.finish(0)


def case_beep(pane, driver):
    # A tone rings the terminal's bell, which tmux records on the window.
    pane.tmux("set", "-g", "monitor-bell", "on")
    pane.start(driver, "text READY\nwait\nbeep\ntext RANG\nwait\n", "--display=terminal")
    pane.wait_text("READY")
    check(pane.value("window_bell_flag") == "0", "no bell before the tone")
    pane.type("x")
    pane.wait_text("RANG")
    check(pane.value("window_bell_flag") == "1", "the tone should ring the bell")
    pane.type("x")
    pane.finish(0)


def case_screen_text_from_stream(pane, driver):
    # The stream display writes the screen text too (keys come from standard input there).
    path = pane.path("screen.txt")
    pane.start(driver, "at 5 3\ntext \\xC9\\xCD\\xBB stream\nwait\n",
               env=f"ORVAN_DISPLAY=stream ORVAN_SCREEN_TEXT={path}", options="< /dev/null")
    pane.finish(0)
    with open(path, encoding="utf-8") as f:
        written = f.read()
    check(written == "\n".join(screen_lines({3: "    ╔═╗ stream"})) + "\n", "screen text:\n" + written)


# ---- A terminal that obeys the window-size request (fake_xterm.py between the pane and the driver) ----

FAKE_XTERM = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fake_xterm.py")
RESIZE_SCRIPT = "at 1 25\ntext ROW 25\nat 1 1\ntext TOP\nwait\n"


def behind_fake_xterm(pane, driver, in_tmux=False, ignore=False):
    """The command that runs driver on a terminal that obeys the request (or ignores it):
    outside tmux, unless the program is to see the pane's TMUX variable."""
    command = (f"{sys.executable} {FAKE_XTERM} --tmux {pane.socket} --record {pane.path('requests')}"
               f"{' --ignore' if ignore else ''} -- {driver}")
    return command if in_tmux else "env -u TMUX " + command


def size_requests(pane):
    """The window sizes asked for so far, as "rows columns"; the record starts again."""
    path = pane.path("requests")
    if not os.path.exists(path):
        return []
    with open(path) as f:
        asked = f.read().split()
    os.remove(path)
    return [f"{asked[i]} {asked[i + 1]}" for i in range(0, len(asked), 2)]


def pane_size(pane):
    return f"{pane.value('window_height')} {pane.value('window_width')}"


def case_xterm_resize(pane, driver):
    # An 80 x 24 terminal is asked for 25 rows before the first drawing: all 25 rows are
    # shown, without a status line, and the old size is asked back at the end.
    pane.start(behind_fake_xterm(pane, driver), RESIZE_SCRIPT, "--display=terminal")
    # (A terminal that took longer than the program waits is drawn again at its new size.)
    whole = ["TOP"] + [""] * 23 + ["ROW 25"]
    screen = pane.wait_for(lambda s: s.split("\n") == whole, "all 25 rows")
    check(size_requests(pane) == ["25 80"], "the request at the start", screen)
    pane.type("x")
    screen = pane.finish(0)
    check(size_requests(pane) == ["24 80"], "the old size asked back once", screen)
    check(pane_size(pane) == "24 80", "the terminal has its old size", screen)
    check("ROW 25" in screen and "at least" not in screen, "the screen's rows, without advice", screen)


def case_xterm_resize_on_every_end(pane, driver):
    # A wide terminal keeps its width. Every way out asks for the old size exactly once.
    pid_file = pane.path("pid")
    ways_out = (("wait\n", "x", 0), ("basic PRINT 1/0\n", None, 200), ("keys 1\n", "C-c", 130),
                ("keys 1\n", "TERM", 143), ("wait\ncrash\n", "x", 139))
    for rest, action, code in ways_out:
        pane.start(behind_fake_xterm(pane, driver), f"pid {pid_file}\ntext RUNNING\n{rest}", "--display=terminal")
        screen = pane.wait_text("RUNNING")
        if action == "TERM":
            with open(pid_file) as f:
                subprocess.run(["kill", "-TERM", f.read().strip()], check=True)
        elif action:
            pane.send(action) if action.startswith("C-") else pane.type(action)
        screen = pane.finish(code)
        check(size_requests(pane) == ["25 100", "20 100"], f"ended with {code}: asked, then given back", screen)
        check(pane_size(pane) == "20 100", f"ended with {code}: the old size", screen)


def case_xterm_resize_graphics(pane, driver):
    # 80 x 25 is enough for the text screen; the graphics screen asks for 31 rows when it comes
    # and shows all 30 of its rows with the status line.
    script = 'text TEXT\nwait\nbasic SCREEN VGAHI\nbasic LINE 0, 470, 639, 470\nwait\n'
    pane.start(behind_fake_xterm(pane, driver), script, "--display=terminal")
    screen = pane.wait_text("TEXT")
    check(size_requests(pane) == [], "nothing asked for the text screen", screen)
    pane.type("x")
    screen = pane.wait_for(lambda s: s.split("\n")[29:] == ["▀" * 80, " Graphics screen at the terminal's resolution: "
                                                            "half blocks of 8 x 8 pixels"],
                           "all 30 rows and the status line")
    check(size_requests(pane) == ["31 80"], "the request for the graphics screen", screen)
    pane.type("x")
    screen = pane.finish(0)
    check(size_requests(pane) == ["25 80"], "the old size asked back", screen)


def case_xterm_resize_ignored(pane, driver):
    # A terminal that ignores the request is asked once for the text screen and once for the
    # graphics screen, however often it comes, and not asked back; it shows the rows around the
    # cursor and the advice names the graphics screen's size.
    script = "text TOP\nwait\ngraphics\nwait\ntextmode\ntext BACK\nwait\ngraphics\nwait\n"
    pane.start(behind_fake_xterm(pane, driver, ignore=True), script, "--display=terminal")
    pane.wait_text("TOP")
    for shown in ("Graphics screen in half blocks", "BACK", "Graphics screen in half blocks"):
        pane.type("x")
        pane.wait_text(shown)
    pane.type("x")
    screen = pane.finish(0)
    check(size_requests(pane) == ["25 80", "31 80"], "asked once for each screen", screen)
    check("makeitatleast80x31" in "".join(screen.split()), "the advice at the end", screen)


def case_xterm_resize_not_asked(pane, driver):
    # Nothing is asked of a terminal large enough, nor in a tmux pane (which ignores it), nor
    # when ORVAN_TERMINAL_RESIZE=0: then an 80 x 24 terminal shows 24 rows and the advice
    # follows at the end.
    pane.start(behind_fake_xterm(pane, driver), RESIZE_SCRIPT, "--display=terminal")
    pane.wait_text("TOP")
    pane.type("x")
    screen = pane.finish(0)
    check(size_requests(pane) == [], "nothing asked of an 80 x 25 terminal", screen)
    pane.tmux("resize-window", "-t", "e2e", "-x", "80", "-y", "24")
    for in_tmux, env in ((True, ""), (False, "ORVAN_TERMINAL_RESIZE=0")):
        pane.start(behind_fake_xterm(pane, driver, in_tmux), RESIZE_SCRIPT, "--display=terminal", env=env)
        screen = pane.wait_text("TOP")
        check(pane_size(pane) == "24 80" and "ROW 25" not in screen, "24 rows shown", screen)
        pane.type("x")
        screen = pane.finish(0)
        check(size_requests(pane) == [], f"nothing asked {'in tmux' if in_tmux else 'when turned off'}", screen)
        check("makeitatleast80x25" in "".join(screen.split()), "the advice at the end", screen)


# ---- Programs run by orvan run ----

INKEY_PROGRAM = """PRINT "PRESS A KEY"
LET K$ = INKEY$
PRINT "<";INKEY$;">"
LET W$ = INKEY$
END
"""


def case_run_inkey_and_end(pane, orvan):
    screen_text = pane.path("screen.txt")
    pane.start(f"{orvan} run", INKEY_PROGRAM, f"--display=terminal --screen-text {screen_text}", name="prog.bas")
    pane.wait_text("PRESS A KEY")
    pane.send("Right")
    screen = pane.wait_text("< M >")
    check(pane.lines()[:2] == ["PRESS A KEY", "< M >"], "INKEY$ after an arrow key", screen)
    pane.type("x")
    screen = pane.finish(0)
    check(pane.lines()[:len(BANNER) + 1] == BANNER + ["EXIT=0"], "END brings back the banner", screen)
    with open(screen_text, encoding="utf-8") as f:
        written = f.read()
    check(written == "\n".join(BANNER + [""] * (25 - len(BANNER))) + "\n",
          "the screen text is the restored screen:\n" + written)


def case_run_utf8_source(pane, orvan):
    # A source saved as UTF-8 shows its characters, and a typed character is one key.
    program = 'PRINT "café ┌─┐"\nLET K$ = INKEY$\nPRINT "<"; K$; ">"; ASC(K$)\nLET W$ = INKEY$\n'
    pane.start(f"{orvan} run", program, "--display=terminal", name="utf8.bas")
    screen = pane.wait_text("café ┌─┐")
    check(pane.lines()[0] == "café ┌─┐", "the source's characters", screen)
    pane.type("ß")
    screen = pane.wait_text("< ß >")
    check(pane.lines()[1] == "< ß >     225", "a typed character is one key", screen)
    pane.type("x")
    pane.finish(0)


def case_run_ctrl_c_while_busy(pane, orvan):
    # Ctrl-C ends a program that never waits for a key: the word loop's keyboard poll sees it.
    program = 'PRINT "LOOPING"\nREPEAT\nLET X = X+1\nEND REPEAT\n'
    pane.start(f"{orvan} run", program, "--display=terminal", name="loop.bas")
    pane.wait_text("LOOPING")
    pane.send("C-c")
    screen = pane.finish(130)
    check(pane.lines()[0] == "LOOPING", "the screen's rows stay", screen)


def case_run_runtime_error(pane, orvan):
    pane.start(f"{orvan} run", 'PRINT "A"\nPRINT 1/0\n', "--display=terminal", name="error.bas")
    screen = pane.finish(200)
    check(pane.lines()[:3] == ["A", "error.bas:2: error: Runtime error 200 at line 2: PRINT 1/0: division by zero.",
                              "EXIT=200"],
          "the screen's rows, then the message", screen)


def case_run_recorded_errors(pane, orvan):
    # The terminal is drawn on: the recorded errors wait for the program's end, then follow
    # the screen's rows (and come before a run-time error's line).
    pane.start(f"{orvan} run --errors", 'PRINT "A"\nREAD 5, X\nPRINT "B"\nPRINT 1/0\n', "--display=terminal",
               name="rec.bas")
    screen = pane.finish(200)
    check(pane.lines()[:5] == ["A", "B", "rec.bas:2: error: File with number 5 not open for reading (statement: READ 5, X)",
                              "rec.bas:4: error: Runtime error 200 at line 4: PRINT 1/0: division by zero.",
                              "EXIT=200"],
          "the screen's rows, the recorded error, then the run-time error", screen)


def case_run_repl_editing_and_ctrl_c(pane, orvan):
    # The prompt on the terminal: a line recalled with Up and changed before it runs again, an
    # endless loop stopped by Ctrl-C with the prompt back and the store kept, Ctrl-D leaving
    # with the terminal's modes as they were, and the lines kept in the history file.
    state = pane.path("state")
    pane.start(orvan, "", env=f"XDG_STATE_HOME={state}", name=None)
    pane.wait_text("Ctrl-D leaves")
    pane.run("print 6 * 7")
    pane.wait_text("     42")
    pane.send("Up")
    pane.wait_text("> print 6 * 7\n     42\n> print 6 * 7")
    pane.send("BSpace")
    pane.type("8")
    pane.send("Enter")
    pane.wait_text("     48")
    for line in ("let c = 0", "label spin", "let c = c + 1", "goto spin", ""):
        pane.run(line)
    time.sleep(0.3)
    pane.send("C-c")
    pane.wait_text("Stopped at line")
    pane.run("print c > 100")
    screen = pane.wait_text("      1")
    lines = pane.lines()
    stopped = [line for line in lines if "Stopped at line" in line]
    # The session's lines: the two PRINTs, then the LET at 3, the label at 4, the loop's only
    # statement at 5 and its jump at 6: Ctrl-C is taken up in the one or at the other.
    check(stopped in (["Stopped at line 5: LET C = C + 1."], ["Stopped at line 6."]),
          "the message names the statement that ran, or the jump", screen)
    check("> print 6 * 8" in lines, "the recalled line was changed", screen)
    pane.send("C-d")
    screen = pane.finish(0)
    with open(os.path.join(state, "orvan", "history"), encoding="utf-8") as f:
        history = f.read()
    check("print\\0406\\040*\\0408" in history or "print 6 * 8" in history,
          "the history file holds the lines typed", history)


INPUT_PROGRAM = """INK 14
PAPER 1
CLS
GOTOXY 5, 3
PRINT "BOX"
INPUT "NAME", N$
PRINT "<"; N$; ">"
LET W$ = INKEY$
"""


def case_run_input_editing(pane, orvan):
    # INPUT's editor with the arrows, Home, End, Delete and Backspace, in INK and PAPER colours.
    pane.start(f"{orvan} run", INPUT_PROGRAM, "--display=terminal", name="input.bas")
    pane.wait_text("NAME")
    pane.type("WORLD")
    pane.send("Home")
    pane.type("HELLO ")
    pane.send("End")
    pane.type("!")
    pane.send("Left", "Left")
    pane.type("-")
    pane.send("Home", "DC", "Right", "BSpace", "Enter")
    screen = pane.wait_text("< ")
    check(pane.lines()[2:5] == ["    BOX", "NAME LLO WORL-D!", "< LLO WORL-D! >"], "the edited line", screen)
    cells = pane.cells()
    expect_cells(cells, 3, 1, "    BOX ", 14, 1, screen=screen)
    expect_cells(cells, 4, 6, "LLO WORL-D!", 14, 1, screen=screen)
    expect_cells(cells, 25, 80, " ", 14, 1, screen=screen)  # CLS painted the whole screen blue
    pane.type("x")
    pane.finish(0)


def case_run_one_row_short(pane, orvan):
    # A terminal one row short of the screen shows 24 rows without a status line, and says at
    # the end how to see the whole screen.
    program = 'GOTOXY 1, 24\nPRINT "ROW 24"\nGOTOXY 1, 1\nPRINT "TOP"\nLET K$ = INKEY$\n'
    pane.start(f"{orvan} run", program, "--display=terminal", name="short.bas")
    screen = pane.wait_text("TOP")
    lines = pane.lines()
    check(lines[0] == "TOP" and lines[23] == "ROW 24", "rows 1 to 24 are shown, with no status line", screen)
    pane.type("x")
    screen = pane.finish(0)
    # The pane wraps the line; blanks and line ends are left out of the comparison.
    check("makeitatleast80x25toseethewholescreen" in "".join(screen.split()),
          "the advice on standard error at the end", screen)


EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples")


def example_keys(name):
    """The --keys text that types an example's input file, each line end as Enter."""
    path = os.path.join(EXAMPLES, name + ".in")
    if not os.path.exists(path):
        return ""
    with open(path, encoding="ascii") as f:
        return f.read().replace("\\", "\\\\").replace("\n", "\\r")


def case_run_examples_with_keys(pane, orvan):
    # Every example ends, driven by --keys alone: the keys wait for the program to ask.
    names = sorted(n[:-4] for n in os.listdir(EXAMPLES) if n.endswith(".bas"))
    for name in names:
        shutil.copy(os.path.join(EXAMPLES, name + ".bas"), pane.path(name + ".bas"))
        keys = example_keys(name)
        pane.start(f"{orvan} run", open(pane.path(name + ".bas")).read(),
                   f"--display=terminal --keys '{keys}'", name=name + ".bas")
        pane.finish(0)


CASES = {name[len("case_"):]: f for name, f in globals().items() if name.startswith("case_")}
SIZES = {"small_terminal": (60, 20), "graphics_drawing": (80, 31), "run_one_row_short": (80, 24),
         "xterm_resize": (80, 24), "xterm_resize_on_every_end": (100, 20), "xterm_resize_ignored": (80, 24)}
TERMINAL_TYPES = {"eight_colours": "screen"}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--driver", required=True)
    parser.add_argument("--orvan", help="the orvan command, for the cases named run_*")
    parser.add_argument("--term", help="the terminal type inside tmux (default: the case's own)")
    parser.add_argument("case", choices=sorted(CASES))
    args = parser.parse_args()
    if not shutil.which("tmux"):
        print("tmux is not installed: the terminal end-to-end tests are skipped")
        return SKIP
    width, height = SIZES.get(args.case, (80, 25))
    pane = Pane(args.case, width, height, args.term or TERMINAL_TYPES.get(args.case, "tmux-256color"))
    global CHECK_COLOURS
    CHECK_COLOURS = pane.colours >= 256
    try:
        program = args.orvan if args.case.startswith("run_") else args.driver
        if not program:
            raise Failure("the case needs --orvan")
        CASES[args.case](pane, os.path.abspath(program))
    except Failure as failure:
        print(f"FAIL {args.case}: {failure}")
        return 1
    finally:
        pane.close()
    print(f"ok {args.case}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
