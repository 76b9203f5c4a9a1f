#!/usr/bin/env python3
"""The highlighting grammars against the dialect: lines of BASIC tokenized with the TextMate
grammar of the VS Code extension (by a small engine for the rules it uses: match, and begin
with end on one line), compared with the scopes they must get; and every keyword of the
statement table and every predefined name highlighted as a word of the language, not as a
variable, by that grammar and by the Vim syntax file.

Usage: grammar_patterns.py SOURCE_DIR"""
import json
import os
import re
import sys

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what, file=sys.stderr)


class Grammar:
    def __init__(self, path):
        with open(path, encoding="utf-8") as source:
            grammar = json.load(source)
        self.rules = [self._resolve(rule, grammar["repository"]) for rule in grammar["patterns"]]

    @staticmethod
    def _resolve(rule, repository):
        if "include" in rule:
            rule = repository[rule["include"].lstrip("#")]
        compiled = dict(rule)
        for key in ("match", "begin", "end"):
            if key in rule:
                compiled[key] = re.compile(rule[key])
        return compiled

    def tokens(self, line):
        """The line's stretches with their scope (None for text no rule matched), blanks left out."""
        result = []
        at = 0
        while at < len(line):
            best = None
            for rule in self.rules:  # the earliest match wins; on a tie, the earlier rule
                found = (rule.get("match") or rule.get("begin")).search(line, at)
                if found and (best is None or found.start() < best[1].start()):
                    best = (rule, found)
            if best is None:
                result.append((line[at:], None))
                break
            rule, found = best
            if found.start() > at:
                result.append((line[at:found.start()], None))
            end = found.end()
            if "begin" in rule:
                closing = rule["end"].search(line, end)
                end = closing.end() if closing else len(line)
            result.append((line[found.start():end], rule["name"]))
            at = end
        return [(text.strip(), scope) for text, scope in result if text.strip()]


def source_words(source_dir):
    with open(os.path.join(source_dir, "runtime/interp/statement_table.h"), encoding="utf-8") as table:
        statements = re.findall(r'StatementRow\{"([A-Z]+)"', table.read())
    with open(os.path.join(source_dir, "runtime/vars/predefined_names.h"), encoding="utf-8") as names:
        predefined = re.findall(r'PredefinedName\{"([A-Z_]+)"', names.read())
    return statements, predefined


S = "keyword.other.statement.orvan"
C = "keyword.control.orvan"
V = "variable.other.orvan"
N = "constant.numeric.orvan"
Q = "string.quoted.double.orvan"
O = "keyword.operator.orvan"
P = "punctuation.separator.orvan"
CASES = [
    ('let credit = 5', [("let", S), ("credit", V), ("=", O), ("5", N)]),
    ('PRINT "FOR a, b"; mid$(w$, 2, 3)',
     [("PRINT", S), ('"FOR a, b"', Q), (";", P), ("mid$", "support.function.string.orvan"), ("(", None),
      ("w$", V), (",", P), ("2", N), (",", P), ("3", N), (")", None)]),
    ('if x >= 1e3 then gotoxy 1, 2 else end',
     [("if", C), ("x", V), (">=", O), ("1e3", N), ("then", C), ("gotoxy", S), ("1", N), (",", P), ("2", N),
      ("else", C), ("end", C)]),
    ('end repeat', [("end repeat", "keyword.control.end-repeat.orvan")]),
    ('for forward = 1 to 3 step 2', [("for", C), ("forward", V), ("=", O), ("1", N), ("to", C), ("3", N),
                                     ("step", C), ("2", N)]),
    ('ink yellow+flashing : x2 = sqrt(pi) and keypressed',
     [("ink", S), ("yellow", "constant.language.orvan"), ("+", O), ("flashing", "constant.language.orvan"),
      (":", P), ("x2", V), ("=", O), ("sqrt", "support.function.orvan"), ("(", None),
      ("pi", "constant.language.orvan"), (")", None), ("and", "keyword.operator.logical.orvan"),
      ("keypressed", "variable.language.orvan")]),
    ('print "never closed: goto', [("print", S), ('"never closed: goto', Q)]),
    ('let k$ = inkey$', [("let", S), ("k$", V), ("=", O), ("inkey$", "variable.language.orvan")]),
]


def main():
    if len(sys.argv) != 2 or sys.argv[1] == "--help":
        print(__doc__)
        return 0 if sys.argv[1:] == ["--help"] else 2
    source_dir = sys.argv[1]
    grammar = Grammar(os.path.join(source_dir, "editors/vscode/syntaxes/orvan.tmLanguage.json"))
    for line, expected in CASES:
        got = grammar.tokens(line)
        check(got == expected, f"{line!r}: {got}")

    statements, predefined = source_words(source_dir)
    check(len(statements) > 30 and len(predefined) == 21, "the statement table and the predefined names are read")
    with open(os.path.join(source_dir, "editors/vim/syntax/orvan.vim"), encoding="utf-8") as vim:
        vim_words = set()
        for line in vim:
            if line.startswith("syntax keyword "):
                vim_words.update(word.upper() for word in line.split()[3:])
    for word in statements + predefined:
        for written in (word, word.lower()):
            scopes = [scope for _, scope in grammar.tokens(written)]
            check(len(scopes) == 1 and scopes[0] not in (V, None), f"the grammar highlights {written} as {scopes}")
        check(word in vim_words, f"the Vim syntax names {word}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
