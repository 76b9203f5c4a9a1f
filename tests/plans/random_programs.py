#!/usr/bin/env python3
"""Random programs for holding statement plans to the text path.

usage: random_programs.py SEED     writes the program of SEED, then its keys and input as
                                   REM lines (what random_both_ways.py feeds it)

A program is made from a seed alone (its own generator on Python's random(), so the same seed
gives the same program everywhere). The programs are valid in the dialect's terms and aim at
the places where a plan could go wrong: counted and REPEAT loops with BREAK and EXIT, nested
IF/THEN/ELSE, arrays, RUN of lines built in string variables, names that are pieces of other
names, the name E (whose values turn up in every stored number's exponent), string values that
hold names, division by zero and overflow, texts cut at 255 characters, keyboard polls fed
from --keys, PRINT of mixed items, the string functions and comparisons, and texts read by
plans every pass while READ, literals, functions and elements change them between the reads.

Every program ends: FOR bounds are small constants with a positive step; every REPEAT loop
counts its passes in a guard variable (ZQ1Z, ZQ2Z, ...) that no other name is part of and whose
values no later name can be found in (a program that uses E makes it first), and breaks once
the guard is reached. The guards and the loops' own entries are made at the start, and array
indexes are bounded, so the store never fills up (a full store would keep REPEAT from ending).
"""
import random
import sys

# Names that no built-in function, predefined name or keyword holds, and names that do, to
# spring the substitution's traps (A is part of AB and of ABS, ATAN, MAGENTA ...).
PLAIN_NUMBERS = ["V", "VW", "W", "WV", "WVW"]
TRAP_NUMBERS = ["A", "AB", "ABC", "N", "X", "XA"]
PLAIN_STRINGS = ["V$", "VW$", "W$", "WW$"]
TRAP_STRINGS = ["A$", "AB$", "S$", "T$"]
LOOP_NAMES = ["J", "JV", "JJ"]
ARRAY = "ZV"
STRING_ARRAY = "ZW$"
ARRAY_SIZE = 5
# Texts the translator reads as control lines wherever they stand.
CONTROL_WORDS = ("FOR", "NEXT", "REPEAT", "LABEL", "GOTO")
# Values the plans must refuse to read as they stand: brackets, "$", comparisons and the
# words the evaluator rewrites before LEN, in lower case.
LITERALS = ['"hello"', '"AB"', '"V"', '"x y"', '""', '"Hi, there"', '"W$"', '"e"', '"12"', '"abcdefghij"',
            '"f(x$)<y"', '"error"', '"asc"', '"ab=c"']
KEY_CHARACTERS = ["a", "b", "q", "Q", "1", " ", "\\r"]  # as --keys spells them


def upper_outside_quotes(text):
    out, inside = [], False
    for c in text:
        if c == '"':
            inside = not inside
        out.append(c if inside or not "a" <= c <= "z" else c.upper())
    return "".join(out)


class Generator:
    def __init__(self, seed, later_shapes=True):
        self.random = random.Random(seed)
        self.with_later_shapes = later_shapes
        # The shapes added later draw from a stream of their own, so that every draw of the
        # first stream, and with it most of every seed's program, stays as it was.
        self.later_shapes = random.Random(seed ^ 0x2F6B1D)
        self.uses_e = self.chance(0.25)
        traps = self.chance(0.5)
        self.numbers = PLAIN_NUMBERS + (TRAP_NUMBERS if traps else [])
        self.strings = PLAIN_STRINGS + (TRAP_STRINGS if traps else [])
        if self.uses_e:
            self.numbers.append("E")
        self.guards = 0
        self.loop_names = []  # the FOR variables of the loops around the current line
        self.all_upward = True  # every loop around the current line counts up
        self.repeat_depth = 0
        # Every word the word loop takes polls once, so keys last a few dozen lines.
        self.keys = "".join(self.pick(KEY_CHARACTERS) for _ in range(self.below(80)))
        self.input = "".join(self.pick(["hello", "42", "AB", "", "1E3"]) + "\n" for _ in range(self.below(4)))

    # Drawing, on random() alone so that a seed means the same program on every Python.
    def below(self, n):
        return int(self.random.random() * n)

    def chance(self, p):
        return self.random.random() < p

    def pick(self, items):
        return items[self.below(len(items))]

    # Expressions.
    def number_literal(self):
        return self.pick(["0", "1", "2", "3", "7", "10", "-4", "2.5", "0.1", "1E3", "1.5E-3", "99999", "0.333"])

    def index(self):
        if self.loop_names and self.chance(0.6):
            name = self.pick(self.loop_names)
            return name if self.chance(0.7) else name + "+1"
        return str(self.below(ARRAY_SIZE + 3) - 1)

    def numeric_leaf(self):
        kind = self.below(10)
        if kind < 3:
            return self.number_literal()
        if kind < 6:
            return self.pick(self.numbers + self.loop_names)
        if kind == 6:
            return f"{ARRAY}[{self.index()}]"
        if kind == 7:
            return self.pick([f"LEN({self.string_leaf()})", f"ASC({self.string_leaf()})", "PI"])
        if kind == 8:
            return self.pick(["RANDOM(6)", "KEYPRESSED", "RANDOM(100)"])
        return self.pick(self.loop_names or ["1"])

    def numeric(self, depth=2):
        if depth == 0 or self.chance(0.35):
            return self.numeric_leaf()
        kind = self.below(8)
        if kind < 4:
            # Division and powers mostly where they cannot fault: the faults come from fault().
            op = self.pick(["+", "-", "*", "+", "-", "*", "/", "^", " AND ", " OR ", "&", "|"])
            if op == "/" and self.chance(0.9):
                return f"{self.numeric(depth - 1)}/{self.pick(['2', '4', '0.5', '3', '7', '1E3'])}"
            if op == "^":
                # A power of 0 or of a negative number faults.
                exponent = self.pick(["2", "3", "0.5"])
                if self.chance(0.9):
                    return f"(ABS({self.numeric_leaf()})+1)^{exponent}"
                return f"{self.numeric_leaf()}^2"
            return f"{self.numeric(depth - 1)}{op}{self.numeric(depth - 1)}"
        if kind == 4:
            return f"({self.numeric(depth - 1)})"
        if kind == 5:
            function = self.pick(["ABS", "SIN", "COS", "NOT", "ATAN"])
            return f"{function}({self.numeric(depth - 1)})"
        if kind == 6:
            kind = self.below(3)
            if kind == 0:
                return f"SQRT(ABS({self.numeric(depth - 1)}))"
            return f"EXP({self.pick(['1', '0.5', '-2', '10'])})" if kind == 1 else "3!"
        return f"{self.numeric(depth - 1)} {self.pick(['+', '-'])} {self.numeric(depth - 1)}"

    def string_leaf(self):
        if self.chance(0.5):
            return self.pick(LITERALS)
        if self.chance(0.15):
            return f"{STRING_ARRAY}[{self.index()}]"
        return self.pick(self.strings + ["INKEY$"])

    def string(self):
        kind = self.below(10)
        a, b = self.string_leaf(), self.string_leaf()
        if kind < 3:
            return a
        if kind == 3:
            return f"CONCAT$({a}, {b})"
        if kind == 4:
            return f"LEFT$({a}, {self.numeric(1)})"
        if kind == 5:
            return f"RIGHT$({a}, {self.numeric(1)})"
        if kind == 6:
            return f"MID$({a}, {self.numeric(1)}, {self.numeric(1)})"
        if kind == 7:
            return f"{self.pick(['UCASE$', 'LCASE$'])}({a})"
        if kind == 8:
            return f"CHR$({self.pick(['65', '97', '36', '34', str(60 + self.below(30))])})"
        return f"CONCAT$({a}, {a})"

    def comparison(self):
        relation = self.pick(["=", "<>", "<", ">", "<=", ">="])
        if self.chance(0.3):
            return f"{self.string_leaf()} {relation} {self.string_leaf()}"
        return f"{self.numeric(1)} {relation} {self.numeric(1)}"

    # Statements of one line.
    def let_number(self):
        target = self.pick(self.numbers)
        if self.chance(0.15):
            target = f"{ARRAY}[{self.index()}]"
        value = self.comparison() if self.chance(0.1) else self.numeric()
        return f"LET {target} = {value}"

    def let_string(self):
        target = self.pick(self.strings)
        if self.chance(0.15):
            target = f"{STRING_ARRAY}[{self.index()}]"
        return f"LET {target} = {self.string()}"

    def print_items(self):
        items = []
        for _ in range(1 + self.below(6)):
            items.append(self.string() if self.chance(0.4) else self.numeric())
        return "PRINT " + " ; ".join(items) + (" ;" if self.chance(0.1) else "")

    def simple(self):
        """A statement that may stand behind THEN or ELSE."""
        kind = self.below(10)
        if kind < 3:
            return self.let_number()
        if kind < 5:
            return self.let_string()
        if kind < 8:
            return self.print_items()
        if kind == 8 and self.repeat_depth:
            return self.pick(["BREAK", "EXIT"])
        return f"IF {self.comparison()} THEN {self.print_items()}"

    def condition(self):
        line = f"IF {self.comparison()} THEN {self.simple()}"
        if self.chance(0.5):
            line += f" ELSE {self.simple()}"
        return self.nested_condition() or line

    def from_later_shapes(self, make, without):
        """make() drawn from the later stream; without when the later shapes are left out."""
        if not self.with_later_shapes:
            return without
        first, self.random = self.random, self.later_shapes
        try:
            return make()
        finally:
            self.random = first

    def nested_condition(self):
        """Now and then, drawn from the later stream: IFs nested in a then-part (the ELSE is the
        outermost IF's), or a then-part whose first statement fails, after which the line goes
        on in the then-part's words."""
        def make():
            kind = self.below(5)
            if kind == 0:
                return (f"IF {self.comparison()} THEN IF {self.comparison()} THEN {self.simple()} "
                        f"ELSE {self.simple()}")
            if kind == 1:
                return f"IF {self.comparison()} THEN LET {self.pick(self.numbers)} 5 : {self.simple()}"
            return None
        return self.from_later_shapes(make, None)

    def built_line(self):
        """A line stored in a string variable and run: lower case stays as written until it runs;
        upper case names are replaced already when the text is assigned."""
        name = self.pick(self.numbers)
        statement = self.pick(
            [
                f'"print {name.lower()} ; {name.lower()}*2"',
                f'"let {name.lower()} = {name.lower()} + 1"',
                f'"PRINT {name}"',
                f'CONCAT$("print ", "{name.lower()}")',
                f'"if {name.lower()} > 2 then print 1 else print 0"',
                '"dim zv[3] : print zv[2]"',
            ]
            + (['"break"'] if self.repeat_depth else [])
        )
        holder = self.pick(self.strings)
        return [f"LET {holder} = {statement}", f"RUN {holder}"]

    def fault(self):
        """Run-time errors end the program; most of them sit behind a condition."""
        faulty = self.pick(
            [
                f"LET {self.pick(self.numbers)} = {self.numeric(1)} / 0",
                f"LET {self.pick(self.numbers)} = 1E30 * 1E30",
                f"PRINT SQRT(-{1 + self.below(5)})",
                f"LET {self.pick(self.numbers)} = 10 ^ 40",
                f"PRINT LN(0)",
            ]
        )
        return f"IF {self.comparison()} THEN {faulty}" if self.chance(0.7) else faulty

    def statement(self):
        kind = self.below(42)
        if kind < 8:
            return [self.let_number()]
        if kind < 13:
            return [self.let_string()]
        if kind < 19:
            return [self.print_items()]
        if kind < 25:
            return [self.condition()]
        if kind < 27:
            return self.built_line()
        if kind == 27:
            return [self.pick([f"DIM {ARRAY}[{1 + self.below(ARRAY_SIZE)}]", f"DIM {STRING_ARRAY}[3]"])]
        if kind == 28:
            # Doubling: the text reaches the 255-character cut within a few passes.
            name = self.pick(self.strings)
            return [f"LET {name} = CONCAT$({name}, {name})", f"PRINT LEN({name}) ; {name}"]
        if kind == 29:
            return ["PRINT KEYPRESSED ; INKEY$ ; KEYPRESSED"]
        if kind == 30 and not self.loop_names and not self.repeat_depth:
            return [f"LET {self.pick(['WK$', 'K$'])} = INKEY$"]
        if kind == 31 and self.chance(0.3):
            return [self.fault()]
        if kind == 32:
            name = self.pick(self.numbers)
            return [f"LET {name} = {name} * {name} + 9"]  # grows into an overflow in a loop
        if kind == 33:
            return [self.pick(["GOSUB", "RETURN", "V = 5", f"DIM {ARRAY}[2] : LET V = 2", "PRINT", ":"])]
        if kind == 34 and not self.loop_names and not self.repeat_depth:
            return self.file_lines()
        if kind == 35 and not self.loop_names and not self.repeat_depth and self.chance(0.3):
            return [self.pick([f'INPUT "name", {self.pick(self.strings)}', f"INPUT {self.pick(self.numbers)}"])]
        if kind == 36:
            return [self.bitwise()]
        if kind == 37 and self.repeat_depth:
            # The loop's flag let by hand: it ends the loop only where its value is 1.
            return [f"LET QUIT[REPINDEX] = {self.pick(['1', '0', '2', '0.5+0.5', '1/3*3', '-1'])}"]
        return [self.print_items()]

    def bitwise(self):
        """The parity tests and masks of counters: the operands rounded to 32 bits (a value past
        them ends the program), the sign after the operator given to the left operand."""
        name = self.pick(self.numbers + self.loop_names)
        mask = self.pick(["1", "3", "-1", "-2", "2.5", "0", "65535"])
        kind = self.below(3)
        if kind == 0:
            return f"IF {name} & {mask} = {self.pick(['0', '1', '2'])} THEN {self.simple()} ELSE {self.simple()}"
        target = self.pick(self.numbers)
        if kind == 1:
            return f"LET {target} = {name} {self.pick(['&', '|', 'AND', 'OR'])} {mask}"
        return f"LET {target} = {self.pick(self.numbers)} + {name} & -{mask}"

    def file_lines(self):
        number, text = self.pick(self.numbers), self.pick(self.strings)
        slot = 1 + self.below(3)
        lines = [f'OPEN "d{slot}.txt" FOR OUTPUT AS {slot}', f"WRITE {slot}, {number}", f"WRITE {slot}, {text}"]
        lines.append(f"CLOSE {slot}")
        if self.chance(0.5):
            lines += [f'OPEN "d{slot}.txt" FOR INPUT AS 9', f"READ 9, {self.pick(self.strings)}", "CLOSE 9"]
        return lines

    # Blocks and loops.
    def block(self, depth, size):
        lines = []
        for _ in range(size):
            choice = self.below(10)
            if depth > 0 and choice == 0 and len(self.loop_names) < len(LOOP_NAMES):
                lines += self.for_loop(depth - 1)
            elif depth > 0 and choice == 1:
                lines += self.repeat_loop(depth - 1)
            elif depth > 0 and choice == 2 and self.guards < 8:
                lines += self.key_loop()
            else:
                lines += self.statement()
            lines += self.from_later_shapes(self.value_writers, [])
        return lines

    def value_writers(self):
        """A text read by plans (a string LET and LEN) every pass while other writers change it
        between the reads: a plan passes a value by what the store knows of its characters,
        which every write must make the store forget. Outside loops only, for the file."""
        if self.loop_names or self.repeat_depth or self.chance(0.9):
            return []
        text, copy = self.pick(self.strings), self.pick(self.strings)
        number, loop = self.pick(self.numbers), LOOP_NAMES[0]
        passes = 2 + self.below(4)
        lines = ['OPEN "w4.txt" FOR OUTPUT AS 4']
        for _ in range(passes):
            lines += [f"LET {copy} = {self.pick(LITERALS)}", f"WRITE 4, {copy}"]
        lines += ["CLOSE 4", 'OPEN "w4.txt" FOR INPUT AS 8', f'LET {text} = "abc"', f"FOR {loop} = 1 TO {passes}"]
        lines.append(self.pick([f'LET {text} = CONCAT$({text}, "ab")', f"LET {text} = RIGHT$({text}, 5)",
                                f'LET {text} = CONCAT$("x", {text})']))
        lines.append(f"LET {number} = LEN({text}) + {loop}")
        when = f"IF {loop} = {1 + self.below(passes)} THEN "
        lines.append(self.pick([
            f"{when}READ 8, {text}",
            f"READ 8, {text}",
            f"{when}LET {text} = {self.pick(LITERALS)}",
            f"LET {text} = {self.pick(LITERALS)}",
            f"{when}LET {text} = UCASE$({text})",
            f"LET {STRING_ARRAY}[1] = {self.pick(LITERALS)} : LET {text} = {STRING_ARRAY}[1]",
            f"{when}LET {text} = CONCAT$({text}, {self.pick(LITERALS)})",
        ]))
        lines += [f"LET {copy} = MID$({text}, 2, 3)", f"PRINT {number} ; LEN({text}) ; {text} ; {copy}",
                  f"NEXT {loop}", "CLOSE 8"]
        return lines

    def for_loop(self, depth):
        name = next(n for n in LOOP_NAMES if n not in self.loop_names)
        start = self.below(3)
        limit = start + self.below(4)
        if self.chance(0.2):
            start, limit = limit, start  # counts down
        # A NEXT moves its counter by the step of the FOR translated last, in that loop's
        # direction: a step only where every loop it could reach counts up the same way.
        upward = start <= limit
        step = " STEP 2" if upward and self.all_upward and self.chance(0.2) else ""
        outer_upward = self.all_upward
        self.all_upward = outer_upward and upward
        self.loop_names.append(name)
        body = self.block(depth, 1 + self.below(4))
        self.loop_names.pop()
        self.all_upward = outer_upward
        return [f"FOR {name} = {start} TO {limit}{step}", *body, f"NEXT {name}"]

    def guard(self):
        self.guards += 1
        return f"ZQ{self.guards}Z"  # ZQ1 would be part of ZQ10

    def repeat_loop(self, depth):
        guard = self.guard()
        self.repeat_depth += 1
        body = self.block(depth, 1 + self.below(4))
        self.repeat_depth -= 1
        limit = 1 + self.below(5)
        word = self.pick(["BREAK", "EXIT"])
        return [f"LET {guard} = 0", "REPEAT", f"LET {guard} = {guard} + 1", *body,
                f"IF {guard} >= {limit} THEN {word}", "END REPEAT"]

    def key_loop(self):
        """Polls the keyboard: every word of every line takes a key from --keys."""
        guard = self.guard()
        stop = self.pick(["a", "q", "Q", "1"])
        return [
            f"LET {guard} = 0",
            "REPEAT",
            f"LET {guard} = {guard} + 1",
            f'IF KEYPRESSED = 1 THEN PRINT "key" ; INKEY$ ; {guard}',
            f'IF INKEY$ = "{stop}" THEN BREAK',
            f"IF {guard} >= {2 + self.below(8)} THEN BREAK",
            *self.from_later_shapes(lambda: self.key_condition(guard), []),
            "END REPEAT",
        ]

    def key_condition(self, guard):
        """Keys arriving while an IF's nested parts run, polled there and in the outer line."""
        if self.chance(0.5):
            return []
        target = self.pick(self.numbers)
        return [f"IF {guard} > 0 THEN IF KEYPRESSED = 1 THEN LET {target} = {target} + 1 "
                f"ELSE LET {target} = {target} - 1 : PRINT INKEY$ ; KEYPRESSED"]

    def program(self):
        lines = []
        if self.uses_e:
            # E first: made later, it would be found in the guards' stored numbers.
            if self.chance(0.5):
                lines += ["FOR E = 1 TO 2", self.print_items(), "NEXT E"]
            else:
                lines.append(f"LET E = {self.pick(['2', '0.5', '-1', '1E3'])}")
        body = self.block(2, 8 + self.below(20))
        # The guards, the REPEAT loops' own entries and the arrays before anything else, so
        # that none of them is ever refused by a full store.
        head = [f"LET ZQ{g}Z = 0" for g in range(1, self.guards + 1)]
        if self.guards:
            head += ["REPEAT", "BREAK", "END REPEAT"]
        head += [f"DIM {ARRAY}[{ARRAY_SIZE}]", f"DIM {STRING_ARRAY}[3]"]
        lines += head + body
        for line in lines:
            upper = upper_outside_quotes(line)
            if not upper.startswith(("FOR ", "NEXT ", "REPEAT", "END REPEAT", "OPEN ")):
                assert not any(word in upper for word in CONTROL_WORDS), line
        return "\r\n".join(lines) + "\r\n"


def generate(seed, later_shapes=True):
    """The program of the seed as (source bytes, keys for --keys, standard input bytes); without
    the later shapes, as the generator made it before they were added."""
    generator = Generator(seed, later_shapes)
    source = generator.program()
    return source.encode("ascii"), generator.keys, generator.input.encode("ascii")


def main():
    if len(sys.argv) != 2 or not sys.argv[1].isdigit():
        print(__doc__, file=sys.stderr)
        return 2
    source, keys, stdin = generate(int(sys.argv[1]))
    sys.stdout.write(source.decode("ascii").replace("\r\n", "\n"))
    print(f"REM keys: {keys!r}")
    print(f"REM input: {stdin.decode('ascii')!r}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
