#!/usr/bin/env python3
"""A scripted session with `orvan lsp`, as an editor holds it: initialize, open a program with
known traps and read the exact diagnostics, hover, complete, go to definition, list the
symbols, format, change the text by ranges (also ranges that count UTF-16 units past
characters beyond the BMP), shut down and exit. Formatting is proved harmless by translating
and running the program before and after it.

Usage: lsp_session.py ORVAN ORVANC TEMPLATE"""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lsp_client import LspClient  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
# The documents are sent as text; their names are only keys, made beside this script.
URI = pathlib.Path(HERE, "TRAPS.BAS").as_uri()
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what, file=sys.stderr)


def read(name):
    with open(os.path.join(HERE, name), encoding="utf-8") as source:
        return source.read()


def started(orvan):
    client = LspClient([orvan, "lsp"])
    response = client.request("initialize", {"processId": None, "rootUri": None, "capabilities": {}})
    capabilities = response["result"]["capabilities"]
    check(capabilities["textDocumentSync"] == {"openClose": True, "change": 2}, "incremental sync offered")
    client.notify("initialized", {})
    return client


def diagnostics_of(client):
    params = client.diagnostics()
    return params, [(d["range"]["start"]["line"], d["range"]["start"]["character"], d["range"]["end"]["character"],
                     d["severity"], d["message"]) for d in params["diagnostics"]]


def at(line, character, uri=URI):
    return {"textDocument": {"uri": uri}, "position": {"line": line, "character": character}}


def change(client, version, *edits):
    changes = [{"range": {"start": {"line": a, "character": b}, "end": {"line": c, "character": d}}, "text": text}
               for (a, b, c, d, text) in edits]
    client.notify("textDocument/didChange", {"textDocument": {"uri": URI, "version": version},
                                             "contentChanges": changes})


WARNING, ERROR = 2, 1

# Lines from 0, UTF-16 columns: the emoji on line 8 takes two units.
TRAP_DIAGNOSTICS = [
    (3, 0, 4, WARNING, "PRNT is no statement and is skipped: did you mean PRINT?"),
    (6, 6, 11, WARNING, "SCORR is read but never assigned anywhere: no value replaces it; did you mean SCORE?"),
    (7, 0, 26, WARNING, "everything before GOTO is dropped: the jump is taken always (there is no IF ... THEN GOTO)"),
    (8, 11, 14, WARNING, 'the character U+1F600 is not in code page 437: it is read as "?"'),
    (8, 13, 14, WARNING, 'the "," inside the quoted text "été ?, ok" gets a blank on each side ("," always stands '
                         'apart): write the text without it, or accept the blanks'),
    (9, 0, 5, WARNING, "TOTAL = ... without LET is skipped and assigns nothing: write LET TOTAL = ..."),
    (12, 0, 16, ERROR, "the FOR limit 1/0 cannot be computed when the program is translated: division by zero "
                       "(run-time error 200); orvanc writes no program and orvan run ends here"),
    (16, 0, 10, ERROR, "END REPEAT closes the FOR loop of line 16, which is not its kind of loop: orvan run "
                       "refuses the program"),
]


def hover_text(client, line, character):
    result = client.request("textDocument/hover", at(line, character))["result"]
    return None if result is None else result["contents"]["value"]


def check_hover(client):
    cases = [
        (0, 1, "*statement*"),                           # let
        (2, 1, "FOR VARIABLE = start TO limit STEP size"),  # for
        (4, 7, "**SCORE**: number variable, first assigned on line 1 by LET"),
        (2, 4, "**I**: number variable, first assigned on line 3 by FOR"),
        (10, 15, "**WHO$**: text variable, first assigned on line 11 by INPUT"),
        (7, 24, "`GOTO TOP` jumps to the label TOP on line 2."),
        (1, 7, "Label TOP (line 2)."),
        (16, 1, "REPEAT ... END REPEAT"),                # END of END REPEAT
        (7, 1, "IF condition THEN statements"),          # a jump's line, before its target
    ]
    for line, character, expected in cases:
        text = hover_text(client, line, character)
        check(text is not None and expected in text, f"hover at {line}:{character} shows {expected!r}: {text!r}")
    for line, character, why in [(6, 8, "a name never assigned"), (3, 7, "inside quotes")]:
        check(hover_text(client, line, character) is None, f"no hover for {why}")


def completion_labels(client, line, character):
    items = client.request("textDocument/completion", at(line, character))["result"]
    return {item["label"]: item["kind"] for item in items}


def check_completion(client):
    items = completion_labels(client, 11, 0)
    for label, kind in [("PRINT", 14), ("SQRT", 3), ("MID$", 3), ("YELLOW", 21), ("SCORE", 6), ("WHO$", 6),
                        ("TOP", 18), ("KEYPRESSED", 6)]:
        check(items.get(label) == kind, f"completion offers {label} as kind {kind}: {items.get(label)}")
    check("SCORR" not in items, "a name never assigned is not offered")
    check(completion_labels(client, 8, 9) == {}, "nothing is completed inside quotes")


def check_definition(client):
    cases = [
        ((7, 24), {"start": {"line": 1, "character": 6}, "end": {"line": 1, "character": 9}}),  # GOTO top
        ((4, 13), {"start": {"line": 0, "character": 4}, "end": {"line": 0, "character": 9}}),  # score
        ((11, 7), {"start": {"line": 10, "character": 14}, "end": {"line": 10, "character": 18}}),  # who$
    ]
    for (line, character), expected in cases:
        result = client.request("textDocument/definition", at(line, character))["result"]
        check(result == {"uri": URI, "range": expected}, f"definition at {line}:{character}: {result}")
    check(client.request("textDocument/definition", at(6, 8))["result"] is None, "no definition of SCORR")


def check_symbols(client):
    symbols = client.request("textDocument/documentSymbol", {"textDocument": {"uri": URI}})["result"]
    top = [(s["name"], s["kind"], s["range"]["start"]["line"], s["range"]["end"]["line"]) for s in symbols]
    # The REPEAT of line 15 and the FOR of line 16 cross (END REPEAT closes neither in order), so
    # they stand side by side.
    expected = [("LABEL TOP", 20, 1, 1), ("FOR I", 3, 2, 5), ("FOR K", 3, 12, 13), ("REPEAT", 3, 14, 16),
                ("FOR J", 3, 15, 17)]
    check(top == expected, f"document symbols: {top}")


def apply_edits(text, edits):
    lines = text.split("\n")
    for edit in sorted(edits, key=lambda e: e["range"]["start"]["line"], reverse=True):
        start, end = edit["range"]["start"], edit["range"]["end"]
        check(start["line"] == end["line"] and start["character"] == 0, "formatting replaces whole lines")
        lines[start["line"]] = edit["newText"]
    return "\n".join(lines)


def format_text(client, uri):
    edits = client.request("textDocument/formatting",
                           {"textDocument": {"uri": uri}, "options": {"tabSize": 2, "insertSpaces": True}})["result"]
    return edits


def translate(orvan, orvanc, template, text, folder):
    """The Pascal text orvanc makes of the program, and what orvan run prints."""
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    with open(os.path.join(folder, "PROG.BAS"), "w", encoding="utf-8") as source:
        source.write(text)
    shutil.copy(template, os.path.join(folder, "ORVRT.PAS"))
    subprocess.run([orvanc, "PROG"], cwd=folder, capture_output=True, check=True, timeout=60)
    with open(os.path.join(folder, "PROG.PAS"), "rb") as pascal:
        translated = pascal.read()
    run = subprocess.run([orvan, "run", "--display=stream", "PROG.BAS"], cwd=folder, capture_output=True,
                         timeout=60, stdin=subprocess.DEVNULL)
    return translated, run.stdout, run.returncode


def check_formatting(client, orvan, orvanc, template):
    text = read("traps.bas")
    formatted = apply_edits(text, format_text(client, URI)).split("\n")
    for line, expected in [(0, "LET SCORE = 0"), (3, '  PRNT "typo"'), (4, "  LET SCORE = SCORE + I"),
                           (5, "NEXT I"), (8, 'PRINT "été 😀, ok"'), (15, "  FOR J = 1 TO 2"), (16, "  END REPEAT")]:
        check(formatted[line] == expected, f"formatted line {line}: {formatted[line]!r}")

    layout_uri = pathlib.Path(HERE, "LAYOUT.BAS").as_uri()
    layout = read("layout.bas")
    client.notify("textDocument/didOpen", {"textDocument": {"uri": layout_uri, "languageId": "orvan", "version": 1,
                                                            "text": layout}})
    client.diagnostics()
    after = apply_edits(layout, format_text(client, layout_uri))
    lines = after.split("\n")
    for line, expected in [(1, "LABEL AGAIN"), (3, '  PRINT "row"; ROW'), (4, "  REPEAT"),
                           (5, "    LET TOTAL = TOTAL + ROW"), (6, '    \tPRINT "a tab: this line never runs"'),
                           (8, ""), (9, "  END REPEAT"), (10, '  PRINT "Mixed Case, kept"; TOTAL'),
                           (12, "NEXT ROW"), (13, 'PRINT "unpaired quote stays as it is')]:
        check(lines[line] == expected, f"formatted layout line {line}: {lines[line]!r}")
    check(lines[11].startswith(' PRINT "xxx') and len(lines[11]) == 255, "a line indentation would cut keeps its blank")
    with tempfile.TemporaryDirectory() as work:
        before_pascal, before_output, before_code = translate(orvan, orvanc, template, layout, work + "/before")
        after_pascal, after_output, after_code = translate(orvan, orvanc, template, after, work + "/after")
    check(before_pascal == after_pascal, "the formatted program translates to the same Pascal text")
    check(before_output == after_output and before_code == after_code == 0, "the formatted program prints the same")
    check(b"Mixed Case ,  kept" in after_output, "the run printed the loop's lines")
    formatted_again = apply_edits(after, format_text_of(client, layout_uri, after))
    check(formatted_again == after, "formatting a formatted program changes nothing")


def format_text_of(client, uri, text):
    client.notify("textDocument/didChange", {"textDocument": {"uri": uri, "version": 2},
                                             "contentChanges": [{"text": text}]})
    client.diagnostics()
    return format_text(client, uri)


def check_changes(client):
    # prnt -> print: the warning goes, the word is a statement now.
    change(client, 2, (3, 0, 3, 4, "print"))
    params, found = diagnostics_of(client)
    check(params["version"] == 2, "diagnostics name the version they are for")
    check(found == TRAP_DIAGNOSTICS[1:], f"after the change: {found}")
    check("*statement*" in (hover_text(client, 3, 1) or ""), "the changed word is a statement")
    # Two edits in one notification, the second on the text the first left; the first
    # replaces the emoji (two UTF-16 units) and shifts the comma left by one unit.
    change(client, 3, (8, 11, 8, 13, "x"), (9, 0, 9, 0, "let "))
    _, found = diagnostics_of(client)
    expected = [d for d in TRAP_DIAGNOSTICS[1:] if d[0] not in (8, 9)]
    expected.insert(2, (8, 12, 13, WARNING, 'the "," inside the quoted text "été x, ok" gets a blank on each '
                                            'side ("," always stands apart): write the text without it, or accept '
                                            'the blanks'))
    check(found == expected, f"after two edits: {found}")
    # Lines added at the end; a jump's target completes to the labels alone.
    change(client, 4, (18, 0, 18, 0, "ink yellow\ngoto "))
    diagnostics_of(client)
    check("value 14" in (hover_text(client, 18, 6) or ""), "a predefined name shows its value")
    check(completion_labels(client, 19, 5) == {"TOP": 18}, "after GOTO only the labels are completed")


def check_refusals(orvan):
    client = started(orvan)
    labels = "".join(f"label L{i}\n" for i in range(179))
    client.notify("textDocument/didOpen", {"textDocument": {"uri": URI, "languageId": "orvan", "version": 1,
                                                            "text": labels}})
    _, found = diagnostics_of(client)
    check(found == [(178, 0, 10, ERROR, "more than 178 labels: this label is dropped")], f"labels past the table: {found}")
    client.notify("textDocument/didChange", {"textDocument": {"uri": URI, "version": 2},
                                             "contentChanges": [{"text": "print 1\n" * 157777}]})
    _, found = diagnostics_of(client)
    check(found == [(0, 0, 0, ERROR, "the source has 157778 lines; at most 157777 can be translated")],
          f"too many lines: {found}")
    check(client.finish() == 0, "exit after shutdown ends with 0")


def check_protocol(orvan):
    client = LspClient([orvan, "lsp"])
    before = client.request("textDocument/hover", at(0, 0))
    check(before.get("error", {}).get("code") == -32002, f"a request before initialize is refused: {before}")
    client.request("initialize", {"processId": None, "rootUri": None, "capabilities": {}})
    unknown = client.request("workspace/symbol", {"query": ""})
    check(unknown.get("error", {}).get("code") == -32601, f"an unknown method is named: {unknown}")
    check(client.request("textDocument/hover", at(0, 0, "file:///not/open.bas"))["result"] is None,
          "a document not open has no hover")
    bad = client.request("textDocument/hover", {"textDocument": {"uri": 5}, "position": {}})
    check(bad.get("error", {}).get("code") == -32602, f"wrong parameters are answered: {bad}")
    body = b"{not json"
    client.process.stdin.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)
    client.process.stdin.flush()
    check(client.receive().get("error", {}).get("code") == -32700, "a body that is no JSON is answered")
    client.notify("exit", None)
    check(client.process.wait(timeout=30) == 1, "exit without shutdown ends with 1")

    help_text = subprocess.run([orvan, "lsp", "--help"], capture_output=True, text=True, timeout=30)
    check(help_text.returncode == 0 and "Language Server Protocol" in help_text.stdout, "orvan lsp --help")
    extra = subprocess.run([orvan, "lsp", "extra"], capture_output=True, text=True, timeout=30)
    check(extra.returncode == 2 and "see --help" in extra.stderr, "orvan lsp with an argument is a usage error")


def main():
    if len(sys.argv) != 4 or sys.argv[1] == "--help":
        print(__doc__)
        return 0 if len(sys.argv) > 1 and sys.argv[1] == "--help" else 2
    orvan, orvanc, template = (os.path.abspath(path) for path in sys.argv[1:])
    client = started(orvan)
    client.notify("textDocument/didOpen", {"textDocument": {"uri": URI, "languageId": "orvan", "version": 1,
                                                            "text": read("traps.bas")}})
    _, found = diagnostics_of(client)
    check(found == TRAP_DIAGNOSTICS, f"diagnostics on opening: {found}")
    check_hover(client)
    check_completion(client)
    check_definition(client)
    check_symbols(client)
    check_formatting(client, orvan, orvanc, template)
    check_changes(client)
    client.notify("textDocument/didClose", {"textDocument": {"uri": URI}})
    params = client.diagnostics()
    check(params == {"uri": URI, "diagnostics": []}, "closing clears the diagnostics")
    check(client.finish() == 0, "exit after shutdown ends with 0")
    check_refusals(orvan)
    check_protocol(orvan)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
