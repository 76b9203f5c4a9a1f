/*
 * Holds what the editor tells about the words of the BASIC language in one constant table and
 * answers lookups in it. All lookups go through a single exact search, which the compiler also
 * runs against the interpreter's statement and predefined-name tables, so that a word missing here
 * stops the build. Completion walks the whole table through a span, while hover picks one entry
 * and has it turned into Markdown, with the value of a predefined name drawn from the
 * interpreter's own table. Nothing here changes at run time, so pointers and views into the table
 * stay valid throughout.
 */
#include "language_words.h"

#include "runtime/interp/statement_table.h"
#include "runtime/vars/predefined_names.h"

#include <array>

namespace orvan::lsp {
namespace {

using enum WordKind;

// The texts follow the user's guide.
constexpr std::array Words{
    // clang-format off
    LanguageWord{"LET", Statement, "LET name = expression",
                 "Stores a number, or a text when the name contains `$`. `EVAL \"...\"` evaluates a quoted expression without substitution; `INKEY$` waits for a key; `RANDOM(N)` draws 0 to N-1. Without `LET` an assignment is skipped.",
                 "LET COUNT = COUNT + 1\nLET WORD$ = \"Hello\""},
    LanguageWord{"DIM", Statement, "DIM NAME[N]",
                 "Creates the elements `NAME[1]` to `NAME[N]`: 0, or empty texts for a `$` name. The size is taken as written: names in it are not replaced.",
                 "DIM SCORES[3]\nLET SCORES[1] = 10"},
    LanguageWord{"PRINT", Statement, "PRINT item; item; ...",
                 "Prints up to five items separated by `;` and always ends the line. Takes the rest of the line, `:` included.",
                 "PRINT \"sum\"; 2 + 3"},
    LanguageWord{"INPUT", Statement, "INPUT \"prompt\", NAME",
                 "Writes the prompt and a blank and stores what is typed: a number, or a text for a `$` name. The separator must be a comma.",
                 "INPUT \"Your name\", WHO$"},
    LanguageWord{"IF", Statement, "IF condition THEN statements ELSE statements",
                 "One comparison (`=`, `<>`, `<`, `>`, `<=`, `>=`) between numbers or texts; the parts run as lines of their own. `AND` and `OR` cannot join two comparisons.",
                 "IF SIZE > 2 THEN PRINT \"big\" ELSE PRINT \"small\""},
    LanguageWord{"CLS", Statement, "CLS", "Clears the screen in the paper colour.", "PAPER BLUE : CLS"},
    LanguageWord{"INK", Statement, "INK colour",
                 "Sets the text and drawing colour (0 to 15; add `FLASHING` for blinking text). Takes one word: write the colour without blanks.",
                 "INK YELLOW+FLASHING"},
    LanguageWord{"PAPER", Statement, "PAPER colour", "Sets the background colour. Takes one word.",
                 "PAPER BLUE : CLS"},
    LanguageWord{"GOTOXY", Statement, "GOTOXY column, row", "Moves the cursor (both from 1).",
                 "GOTOXY 30, 10"},
    LanguageWord{"SCREEN", Statement, "SCREEN VGAHI | SCREEN TEXT",
                 "Switches to the 640 x 480 graphics screen with 16 colours, or back to the text screen.",
                 "SCREEN VGAHI"},
    LanguageWord{"LINE", Statement, "LINE x1, y1, x2, y2", "Draws a line in the ink colour on the graphics screen.",
                 "LINE 0, 0, 639, 479"},
    LanguageWord{"RECTANGLE", Statement, "RECTANGLE x1, y1, x2, y2",
                 "Draws the outline of a rectangle in the ink colour on the graphics screen.",
                 "RECTANGLE 10, 10, 100, 50"},
    LanguageWord{"CIRCLE", Statement, "CIRCLE x, y, radius",
                 "Draws the outline of a circle in the ink colour on the graphics screen.", "CIRCLE 320, 240, 100"},
    LanguageWord{"POINT", Statement, "POINT x, y", "Sets one pixel in the ink colour on the graphics screen.",
                 "POINT 5, 5"},
    LanguageWord{"PIXEL", Statement, "PIXEL x, y", "Sets one pixel, like `POINT`.", "PIXEL 5, 5"},
    LanguageWord{"BEEP", Statement, "BEEP frequency, milliseconds", "Sounds a tone and waits.", "BEEP 440, 50"},
    LanguageWord{"SHELL", Statement, "SHELL command",
                 "Runs a command through the command interpreter. Variable names in it are replaced and it is upper-cased outside quotes: quote what must keep its case.",
                 "SHELL \"ls\" \"-l\""},
    LanguageWord{"OPEN", Statement, "OPEN name FOR INPUT|OUTPUT AS n",
                 "Opens file slot n (0 to 47) for reading, or for writing with any other mode (the file is emptied). The number is taken as written.",
                 "OPEN \"notes.txt\" FOR OUTPUT AS 1"},
    LanguageWord{"CLOSE", Statement, "CLOSE n", "Closes file slot n.", "CLOSE 1"},
    LanguageWord{"READ", Statement, "READ n, NAME",
                 "Reads one line (a `$` name) or one number from slot n into the variable, named as written.",
                 "READ 2, BACK$"},
    LanguageWord{"WRITE", Statement, "WRITE n, NAME",
                 "Writes one variable as one line to slot n (a number in the stored form).", "WRITE 1, AMOUNT"},
    LanguageWord{"RUN", Statement, "RUN NAME$", "Executes the statement line held in the string variable.",
                 "LET ORDER$ = \"PRINT 42\"\nRUN ORDER$"},
    LanguageWord{"STOP", Statement, "STOP",
                 "Ends the program and brings back the screen as it was when the program started.", "STOP"},
    LanguageWord{"END", Statement, "END",
                 "Ends the program and brings back the screen as it was when the program started. `END REPEAT` closes a repeat loop.",
                 "IF ROUND = 3 THEN END"},
    LanguageWord{"BREAK", Statement, "BREAK",
                 "Leaves the current repeat loop once its pass has run to its end; the same as `EXIT`.",
                 "IF ROUND = 3 THEN BREAK"},
    LanguageWord{"EXIT", Statement, "EXIT",
                 "Leaves the current repeat loop once its pass has run to its end.", "IF ROUND = 3 THEN EXIT"},
    LanguageWord{"RANDOMIZE", Statement, "RANDOMIZE", "Seeds the random generator from the clock.", "RANDOMIZE"},
    LanguageWord{"RANDOMISE", Statement, "RANDOMISE", "Seeds the random generator from the clock, like `RANDOMIZE`.",
                 "RANDOMISE"},
    LanguageWord{"GOSUB", Statement, "GOSUB", "Does nothing: there are no subroutines.", ""},
    LanguageWord{"RETURN", Statement, "RETURN", "Does nothing: there are no subroutines.", ""},
    LanguageWord{"FOR", ControlFlow, "FOR VARIABLE = start TO limit STEP size",
                 "A counted loop up to its `NEXT`. The bounds and the step are computed when the program is translated, so they must be constants; the direction comes from the bounds, `STEP` gives the size. The counter has 16 bits. `FOR` anywhere in a line opens a loop.",
                 "FOR COUNT = 10 TO 1 STEP 3\nPRINT COUNT\nNEXT COUNT"},
    LanguageWord{"NEXT", ControlFlow, "NEXT",
                 "Closes the innermost counted loop, counting with the step of the `FOR` translated last.",
                 "NEXT COUNT"},
    LanguageWord{"REPEAT", ControlFlow, "REPEAT ... END REPEAT",
                 "Repeats its lines until `EXIT` (or `BREAK`) has run in a pass; the pass still runs to its end.",
                 "REPEAT\nLET ROUND = ROUND + 1\nIF ROUND = 3 THEN EXIT\nEND REPEAT"},
    LanguageWord{"LABEL", ControlFlow, "LABEL NAME",
                 "Defines a label that a later `GOTO` can jump to. A program has at most 178 labels.",
                 "LABEL AGAIN"},
    LanguageWord{"GOTO", ControlFlow, "GOTO NAME",
                 "Jumps to the first label defined on an earlier line whose name contains NAME. Everything before `GOTO` on its line is dropped.",
                 "GOTO AGAIN"},
    LanguageWord{"THEN", Part, "IF condition THEN statements", "Ends the condition of `IF`.", ""},
    LanguageWord{"ELSE", Part, "IF condition THEN statements ELSE statements",
                 "Starts the part of `IF` that runs when the comparison fails; it belongs to the outermost `IF` of the line.",
                 ""},
    LanguageWord{"TO", Part, "FOR VARIABLE = start TO limit", "Separates the start of a counted loop from its limit.",
                 ""},
    LanguageWord{"STEP", Part, "FOR VARIABLE = start TO limit STEP size",
                 "The size of a counted loop's step; it must be positive.", ""},
    LanguageWord{"AS", Part, "OPEN name FOR mode AS n", "Names the file slot of `OPEN`.", ""},
    LanguageWord{"EVAL", Part, "LET X = EVAL \"expression\"",
                 "Evaluates a quoted expression without substitution.", "LET X = EVAL \"2*3\""},
    LanguageWord{"AND", Part, "a AND b",
                 "Combines whole numbers bit by bit, at the level of `*`; it cannot join two comparisons.",
                 "PRINT 5 AND 3"},
    LanguageWord{"OR", Part, "a OR b", "Combines whole numbers bit by bit, at the level of `*`.", "PRINT 5 OR 3"},
    LanguageWord{"RANDOM", Function, "RANDOM(N)",
                 "A whole number from 0 to N-1; `LET X = RANDOM` without a range always stores 1.",
                 "LET DRAW = RANDOM(6) + 1"},
    LanguageWord{"SIN", Function, "SIN(x)", "The sine of x (radians).", "PRINT SIN(0)"},
    LanguageWord{"COS", Function, "COS(x)", "The cosine of x (radians).", "PRINT COS(0)"},
    LanguageWord{"TAN", Function, "TAN(x)", "The tangent of x (radians).", "PRINT TAN(0)"},
    LanguageWord{"COT", Function, "COT(x)", "The cotangent of x (radians).", "PRINT COT(1)"},
    LanguageWord{"ATAN", Function, "ATAN(x)", "The arctangent of x, in radians.", "PRINT ATAN(1)"},
    LanguageWord{"ASIN", Function, "ASIN(x)", "The arcsine of x, in radians.", "PRINT ASIN(0.5)"},
    LanguageWord{"ACOS", Function, "ACOS(x)", "The arccosine of x, between -PI/2 and PI/2.", "PRINT ACOS(0.5)"},
    LanguageWord{"SQRT", Function, "SQRT(x)", "The square root of x.", "PRINT SQRT(2)"},
    LanguageWord{"ABS", Function, "ABS(x)", "x without its sign.", "PRINT ABS(2 - 5)"},
    LanguageWord{"LN", Function, "LN(x)", "The natural logarithm of x.", "PRINT LN(1)"},
    LanguageWord{"LOG", Function, "LOG(x)", "The logarithm of x to base 10.", "PRINT LOG(100)"},
    LanguageWord{"EXP", Function, "EXP(x)", "e to the power x.", "PRINT EXP(1)"},
    LanguageWord{"NOT", Function, "NOT(x)", "The bitwise complement of the whole number x: -x - 1.",
                 "PRINT NOT(0)"},
    LanguageWord{"PI", Function, "PI", "The number pi, 3.141592654 in expressions.", "PRINT SIN(PI)"},
    LanguageWord{"LEN", Function, "LEN(\"text\")",
                 "The length of a quoted text; blanks are dropped before it counts.", "PRINT LEN(\"abc\")"},
    LanguageWord{"ASC", Function, "ASC(\"text\")",
                 "The code of the first character of a quoted text, upper-cased first.", "PRINT ASC(\"a\")"},
    LanguageWord{"MID$", TextFunction, "MID$(text, start, count)",
                 "count characters of text from start. Only one string function is evaluated in an expression.",
                 "PRINT MID$(WORD$, 2, 3)"},
    LanguageWord{"LEFT$", TextFunction, "LEFT$(text, n)", "The first n characters of text.",
                 "PRINT LEFT$(WORD$, 2)"},
    LanguageWord{"RIGHT$", TextFunction, "RIGHT$(text, n)", "The last n characters of text.",
                 "PRINT RIGHT$(WORD$, 2)"},
    LanguageWord{"CHR$", TextFunction, "CHR$(code)", "The character with the code (0 to 255).",
                 "PRINT CHR$(65)"},
    LanguageWord{"CONCAT$", TextFunction, "CONCAT$(text1, text2)",
                 "The two texts joined: there is no `+` for texts.", "LET BOTH$ = CONCAT$(WORD$, \" rules\")"},
    LanguageWord{"UCASE$", TextFunction, "UCASE$(text)", "The text in upper case.", "PRINT UCASE$(WORD$)"},
    LanguageWord{"LCASE$", TextFunction, "LCASE$(text)", "The text in lower case.", "PRINT LCASE$(WORD$)"},
    LanguageWord{"INKEY$", Runtime, "INKEY$",
                 "The key read by the last keyboard poll; `LET K$ = INKEY$` waits for a key and ends its line.",
                 "LET KEY$ = INKEY$"},
    LanguageWord{"KEYPRESSED", Runtime, "KEYPRESSED", "1 when the last keyboard poll read a key, else 0.",
                 "IF KEYPRESSED = 1 THEN EXIT"},
    LanguageWord{"INDEX", Runtime, "INDEX", "The counter of the counted loop that ran last, as a whole number.",
                 "PRINT INDEX"},
    LanguageWord{"REPINDEX", Runtime, "REPINDEX", "The depth of the innermost repeat loop, which `EXIT` ends.", ""},
    LanguageWord{"QUIT", Runtime, "QUIT[depth]", "The exit flags of the repeat loops, which `EXIT` sets.", ""},
    LanguageWord{"VGAHI", Predefined, "VGAHI", "The graphics mode of `SCREEN`.", "SCREEN VGAHI"},
    LanguageWord{"TEXT", Predefined, "TEXT", "The text mode of `SCREEN`.", "SCREEN TEXT"},
    LanguageWord{"FLASHING", Predefined, "FLASHING", "Added to a colour for `INK`, makes the text blink.",
                 "INK YELLOW+FLASHING"},
    LanguageWord{"BLACK", Predefined, "BLACK", "A colour.", "PAPER BLACK"},
    LanguageWord{"BLUE", Predefined, "BLUE", "A colour.", "PAPER BLUE"},
    LanguageWord{"GREEN", Predefined, "GREEN", "A colour.", "INK GREEN"},
    LanguageWord{"CYAN", Predefined, "CYAN", "A colour.", "INK CYAN"},
    LanguageWord{"RED", Predefined, "RED", "A colour.", "INK RED"},
    LanguageWord{"MAGENTA", Predefined, "MAGENTA", "A colour.", "INK MAGENTA"},
    LanguageWord{"BROWN", Predefined, "BROWN", "A colour.", "INK BROWN"},
    LanguageWord{"LIGHTGRAY", Predefined, "LIGHTGRAY", "A colour, the ink at start.", "INK LIGHTGRAY"},
    LanguageWord{"DARKGRAY", Predefined, "DARKGRAY", "A colour.", "INK DARKGRAY"},
    LanguageWord{"LIGHTBLUE", Predefined, "LIGHTBLUE", "A colour.", "INK LIGHTBLUE"},
    LanguageWord{"LIGHTGREEN", Predefined, "LIGHTGREEN", "A colour.", "INK LIGHTGREEN"},
    LanguageWord{"LIGHTCYAN", Predefined, "LIGHTCYAN", "A colour.", "INK LIGHTCYAN"},
    LanguageWord{"LIGHTRED", Predefined, "LIGHTRED", "A colour.", "INK LIGHTRED"},
    LanguageWord{"LIGHTMAGENTA", Predefined, "LIGHTMAGENTA", "A colour.", "INK LIGHTMAGENTA"},
    LanguageWord{"YELLOW", Predefined, "YELLOW", "A colour.", "INK YELLOW"},
    LanguageWord{"WHITE", Predefined, "WHITE", "A colour.", "INK WHITE"},
    LanguageWord{"MCGA_SEGMENT", Predefined, "MCGA_SEGMENT", "The segment of the graphics screen's memory.", ""},
    LanguageWord{"TXT_SEGMENT", Predefined, "TXT_SEGMENT", "The segment of the text screen's memory.", ""},
    // clang-format on
};

// The comparison is exact and the table's words are in upper case, so PRINT finds its entry and
// print does not; callers must upper-case what the user typed. Being constexpr, the same function
// serves the check during the build and the lookups while the server runs. The result points into
// Words itself and must not be freed.
constexpr const LanguageWord* find_word(std::string_view word)
{
    // The entries are grouped by kind and not sorted by name, so the search has to go through them
    // one after the other. If a word stood in the table twice, the first entry would be found and
    // the second would never show up in a hover, though completion would list both.
    for (const LanguageWord& entry : Words)
        if (entry.word == word)
            return &entry;
    // An unknown word is an ordinary outcome, not an error: hover then goes on to look for a
    // variable of that name, and completion takes the null as leave to offer the variable.
    return nullptr;
}

// Every keyword of the word loop (the separator aside) and every predefined name has its
// entry, so a new statement or name cannot be left out of the editor.
constexpr bool every_keyword_described()
{
    // The colon is a row of the statement table but only separates statements, so it is passed
    // over. For any other row a null from find_word ends the check: a new row DELAY without an
    // entry in Words would make this return false.
    for (const StatementRow& row : StatementTable)
        if (row.word != ":" && !find_word(row.word))
            return false;
    // Only the presence of an entry is tested, not its kind. A predefined name entered in Words
    // under another kind would pass, but its hover would lack the value, which HoverMarkdown looks
    // up for the kind Predefined alone.
    for (const PredefinedName& name : PredefinedNames)
        if (!find_word(name.name))
            return false;
    // The check runs in one direction. An entry in Words that neither table knows is accepted,
    // which leaves room for words such as THEN or SIN whatever those tables hold; an entry for a
    // statement that has been removed must therefore be deleted by hand.
    return true;
}
// Evaluated by the compiler, so it costs nothing at run time and needs both interpreter tables to
// be constant expressions. When it fails, add an entry to Words for the new keyword or name; the
// message does not say which one is absent.
static_assert(every_keyword_described(), "a statement keyword or predefined name has no editor entry");

// Gives the words shown in italics under the usage line of a hover. The views refer to string
// literals, so they outlive the call and the caller may keep them.
constexpr std::string_view kind_name(WordKind kind)
{
    // The using enum declaration above lets the cases, like the table, name the kinds without a
    // prefix. There is no default case, so compilers that check switches over enumerations can
    // point out a kind that was added but not handled here.
    switch (kind) {
    case Statement:
        return "statement";
    case ControlFlow:
        return "translated into control flow";
    case Part:
        return "part of a statement";
    case Function:
        return "numeric function";
    case TextFunction:
        return "string function";
    case Predefined:
        return "predefined name";
    case Runtime:
        return "runtime variable";
    }
    // Reached only by a value without a case above. The hover would then show two bare asterisks
    // where the kind belongs, so a new kind needs its own text here, and a look at the completion
    // kinds chosen in the language server, where it would count as a keyword.
    return "";
}

} // namespace

// Gives read access to the table without copying it. The order of the entries is the order in
// which completion sends them, ahead of the program's variables and labels, so moving an entry
// changes the list the editor receives.
std::span<const LanguageWord> LanguageWords()
{
    return Words;
}

// Makes the search available outside this file, where find_word cannot be seen. The result is null
// for a word that is not in the table, so test it before use; the server's hover relies on REPEAT
// being there and uses that result without a test.
const LanguageWord* FindLanguageWord(std::string_view word)
{
    return find_word(word);
}

// Puts the parts together in a fixed order: usage as a code block, kind in italics, the value if
// there is one, summary, example. For SQRT this gives SQRT(x), then numeric function, then the
// sentence about the square root, and last PRINT SQRT(2) in a block of its own.
std::string HoverMarkdown(const LanguageWord& word)
{
    // The line break before the closing fence is needed, as Markdown ends a code block only at a
    // fence on its own line. The views are turned into strings first because this form of + does
    // not accept a string_view.
    std::string text =
        "```basic\n" + std::string(word.usage) + "\n```\n*" + std::string(kind_name(word.kind)) + "*";
    // The value is read from the interpreter's table instead of being repeated in Words, so the
    // two cannot drift apart. It continues the line of the kind, as in predefined name, value and
    // then the text held for that name. If no row matches, the line simply ends after the kind.
    if (word.kind == Predefined)
        for (const PredefinedName& name : PredefinedNames)
            if (name.name == word.word)
                text += ", value " + std::string(name.value);
    // The empty line starts a new Markdown paragraph; with a single line break the summary would
    // run on behind the kind.
    text += "\n\n" + std::string(word.summary);
    // Entries such as GOSUB, THEN or QUIT have an empty example and end with their summary;
    // without this test their hover would close with a heading above an empty block. Line breaks
    // inside an example, as in the one for REPEAT, are kept by the code block.
    if (!word.example.empty())
        text += "\n\nExample:\n```basic\n" + std::string(word.example) + "\n```";
    return text;
}

} // namespace orvan::lsp
