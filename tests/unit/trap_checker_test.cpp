/*
 * Feeds short programs to CheckSource and compares the warnings that come back, one by one and in
 * order, with the ones written beside each program. Most tests hand a table of cases to
 * expect_warnings, which writes the sources with CR LF before checking them; a few call
 * CheckSource themselves, for other line ends, for a generated program and for one that must give
 * no warning. The tables compare message texts in full, so rewording a warning in the checker
 * means changing it here too.
 */
#include "checker/trap_checker.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace orvan::check {
namespace {

// One program with the complete list of warnings it must give: an empty list states that there are
// none, and a warning not listed fails the case just as a missing one does.
struct Case {
    std::string_view name;
    std::string source; // lines joined with CR LF by the test
    // Written as line, text and, where given, column. A row without a column is still compared on
    // it and then expects the value Warning itself gives that member.
    std::vector<Warning> warnings;
};

// Each \n is replaced by end and every other character is copied, so A\nB with "\r\n" becomes
// A\r\nB. A \r already in the text would stay and stand beside the new line end.
std::string with_line_ends(const std::string& lines, std::string_view end)
{
    std::string out;
    for (char c : lines) {
        if (c == '\n')
            out += end;
        else
            out += c;
    }
    return out;
}

// The ASSERT below leaves this function at the first case with a wrong number of warnings, so the
// later cases of that table are not run; a wrong line, text or column is reported and the loop
// goes on.
void expect_warnings(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Warning> got = CheckSource(with_line_ends(c.source, "\r\n"));
        // Equal sizes are needed before the loop indexes both lists with the same i. The lambda is
        // called only when the sizes differ and lists everything that came back.
        ASSERT_EQ(got.size(), c.warnings.size()) << [&] {
            std::string all;
            for (const Warning& w : got)
                all += std::to_string(w.line) + ":" + std::to_string(w.column) + ": " + w.text + "\n";
            return all;
        }();
        // Compared by position: two warnings on one line must come in the order of the table, and
        // a swapped pair fails although both texts are there.
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].line, c.warnings[i].line);
            EXPECT_EQ(got[i].text, c.warnings[i].text);
            EXPECT_EQ(got[i].column, c.warnings[i].column) << got[i].text;
        }
    }
}

TEST(TrapCheckerTest, NamesReplacedInsideOtherTexts)
{
    expect_warnings({
        {"predefined name inside a program name, reported once",
         "LET CREDIT = 5\nPRINT CREDIT\n",
         {{1, "the predefined name RED is replaced inside CREDIT wherever CREDIT is read"}}},
        {"predefined name inside a literal",
         "PRINT \"RED ALERT\"\n",
         {{1, "the predefined name RED is replaced inside the quoted text \"RED ALERT\""}}},
        {"lower case inside quotes never matches", "PRINT \"red alert\"\n", {}},
        {"variable inside a function name",
         "LET I = 2\nPRINT MID$(\"HELLO\",I,2)\n",
         {{2, "the variable I (line 1) is replaced inside MID$"}}},
        {"variable inside PI",
         "LET I = 2\nLET X = PI*2\n",
         {{2, "the variable I (line 1) is replaced inside PI"}}},
        {"earlier name inside a later one",
         "LET A = 1\nLET AB = 2\nPRINT AB\n",
         {{2, "the variable A (line 1) is replaced inside AB wherever AB is read"}}},
        {"a later short name does not harm an older long one", "LET AB = 1\nLET A = 2\nPRINT AB;A\n", {}},
        {"a name inside a predefined name is harmless: the predefined name goes first",
         "LET LUE = 1\nPRINT BLUE;LUE\n",
         {}},
        {"E is found in every stored number",
         "LET E = 1\n",
         {{1,
           "the variable E is replaced inside every stored number (such as 1.0000000000E+00) and every word "
           "that contains E: choose another name"}}},
        {"a name created later in a jumped-back stretch exists on the earlier line",
         "LABEL TOP\nPRINT MID$(\"AB\",1,1)\nLET I = 1\nGOTO TOP\n",
         {{2, "the variable I (line 3) is replaced inside MID$"}}},
        {"without the jump back the later name does not exist yet",
         "PRINT MID$(\"AB\",1,1)\nLET I = 1\n",
         {}},
        {"a loop variable inside a literal of the loop body",
         "FOR N = 1 TO 2\nPRINT \"NO\"\nNEXT\n",
         {{2, "the variable N (line 1) is replaced inside the quoted text \"NO\""}}},
        {"substitution reaches SHELL command words",
         "LET I = 1\nSHELL DIR\n",
         {{2, "the variable I (line 1) is replaced inside DIR"}}},
    });
}

// The letters of FOR, NEXT and REPEAT act even inside a longer word or a quoted text, while GOTO
// is not found in GOTOXY and the FOR of OPEN ... FOR INPUT is passed over. FOR APPEND gets no such
// exception.
TEST(TrapCheckerTest, KeywordRulesFiringByAccident)
{
    expect_warnings({
        {"FOR inside a quoted text opens a loop",
         "PRINT \"BEFORE\"\n",
         {{1, "this line becomes a counted loop: it contains FOR inside the quoted text \"BEFORE\""},
          {1, "this FOR is never closed by a NEXT"}}},
        {"NEXT inside a word closes the loop",
         "FOR I = 1 TO 3\nPRINT NEXTLINE\n",
         {{2, "this line closes a counted loop: it contains NEXT inside the word NEXTLINE"}}},
        {"a label name holding FOR",
         "LABEL FORWARD\n",
         {{1, "this line becomes a counted loop: it contains FOR inside the word FORWARD"},
          {1, "this FOR is never closed by a NEXT"}}},
        {"a label keyword after other words",
         "PRINT 1 LABEL\n",
         {{1, "this line becomes a label: it contains LABEL after other words"},
          {1, "a label without a name can never be jumped to"}}},
        {"OPEN for any mode but INPUT and OUTPUT",
         "OPEN \"X\" FOR APPEND AS 1\n",
         {{1, "this line becomes a counted loop: it contains FOR after other words"},
          {1, "this FOR is never closed by a NEXT"}}},
        {"the light colours read as their own values", "INK LIGHTGREEN : PAPER LIGHTRED\n", {}},
        {"OPEN for INPUT is no loop", "OPEN \"X\" FOR INPUT AS 1\n", {}},
        {"REPEAT inside a word",
         "PRINT \"REPEATS\"\nEND REPEAT\n",
         {{1, "this line opens a repeat loop: it contains REPEAT inside the quoted text \"REPEATS\""}}},
        {"a condition before GOTO is dropped",
         "LABEL TOP\nIF X = 1 THEN GOTO TOP\n",
         {{2, "everything before GOTO is dropped: the jump is taken always (there is no IF ... THEN GOTO)"}}},
        {"GOTOXY is no jump", "GOTOXY 1,1\n", {}},
    });
}

TEST(TrapCheckerTest, JumpTargets)
{
    // Dropped jumps have separate texts for separate causes: DONE exists but stands below the
    // jump, NOWHERE is in no label at all, and a bare GOTO has nothing to look for.
    expect_warnings({
        {"an earlier label containing the target wins",
         "LABEL LOOP2\nLABEL LOOP\nGOTO LOOP\n",
         {{3,
           "GOTO LOOP jumps to LOOP2 (line 1), the first earlier label whose name contains LOOP, not to LOOP "
           "(line 2)"}}},
        {"a part of a name is enough",
         "LABEL LOOP\nGOTO OO\n",
         {{2, "GOTO OO jumps to LOOP (line 1), the first earlier label whose name contains OO"}}},
        {"a later label is never found",
         "GOTO DONE\nLABEL DONE\n",
         {{1, "GOTO DONE: the label DONE is defined later (line 2); a jump finds only earlier labels, so "
              "this one "
              "is dropped"}}},
        {"no label", "GOTO NOWHERE\n", {{1, "GOTO NOWHERE: no label contains NOWHERE; the jump is dropped"}}},
        {"no target", "GOTO\n", {{1, "GOTO without a target is dropped"}}},
        {"a jump back to its exact label is clean", "LABEL TOP\nPRINT 1\nGOTO TOP\n", {}},
    });
}

TEST(TrapCheckerTest, ForBoundsAndLoopStructure)
{
    std::string deep_for;
    for (int i = 0; i < 53; ++i)
        deep_for += "FOR 1 TO 2\n";
    for (int i = 0; i < 53; ++i)
        deep_for += "NEXT\n";
    std::string deep_repeat;
    for (int i = 0; i < 24; ++i)
        deep_repeat += "REPEAT\n";
    for (int i = 0; i < 24; ++i)
        deep_repeat += "END REPEAT\n";
    expect_warnings({
        {"a bound naming a variable",
         "LET N = 5\nFOR I = 1 TO N\nNEXT\n",
         {{2,
           "the FOR limit N is not a constant: bounds are computed when the program is translated, where N "
           "has no value (it gives 0)"}}},
        {"a predefined name is unknown to the translator",
         "FOR I = 0 TO WHITE\nNEXT\n",
         {{1, "the FOR limit WHITE is not a constant: bounds are computed when the program is translated, "
              "where WHITE has no value (it gives 0)"}}},
        {"functions and exponents are constant", "FOR I = 1E1 TO SQRT(400)+PI STEP 2\nNEXT\n", {}},
        {"beyond the 16-bit counter",
         "FOR I = 1 TO 40000\nNEXT\n",
         {{1, "the FOR limit 40000 does not fit the 16-bit loop counter (-32768 to 32767)"}}},
        {"the counter wraps after the last pass",
         "FOR I = 1 TO 32767 STEP 2\nNEXT\n",
         {{1, "the loop counter passes 32767 after the last pass and wraps: the loop does not end"}}},
        {"the last pass lands on the limit without wrapping", "FOR I = 0 TO 32766 STEP 2\nNEXT\n", {}},
        {"downward wrap",
         "FOR I = 0 TO -32768 STEP 4\nNEXT\n",
         {{1, "the loop counter passes -32768 after the last pass and wraps: the loop does not end"}}},
        {"STEP 0",
         "FOR I = 1 TO 5 STEP 0\nNEXT\n",
         {{1, "STEP 0: the counter never moves and the loop does not end"}}},
        {"a negative step",
         "FOR I = 5 TO 1 STEP -1\nNEXT\n",
         {{1,
           "STEP -1: the direction comes from the bounds alone and STEP gives the size, so a negative step "
           "moves the counter away from the limit"}}},
        {"a positive step counts down", "FOR I = 5 TO 1 STEP 2\nNEXT\n", {}},
        {"a run-time error at translation",
         "FOR I = 1 TO 1/0\nNEXT\n",
         {{1, "the FOR limit 1/0 cannot be computed when the program is translated: division by zero "
              "(run-time error 200); orvanc writes no program and orvan run ends here"}}},
        {"a rounding beyond 32 bits",
         "FOR I = 1E20 TO 1\nNEXT\n",
         {{1, "the FOR start 1E20 cannot be computed when the program is translated: invalid operation "
              "(run-time error 207); orvanc writes no program and orvan run ends here"}}},
        {"every faulted bound, in the order orvanc names them",
         "FOR I = SQRT(-1) TO 2 STEP 1E38*10\nNEXT\n",
         {{1, "the FOR step 1E38*10 cannot be computed when the program is translated: overflow "
              "(run-time error 205); orvanc writes no program and orvan run ends here"},
          {1, "the FOR start SQRT(-1) cannot be computed when the program is translated: invalid operation "
              "(run-time error 207); orvanc writes no program and orvan run ends here"}}},
        {"a label on the line of a faulted bound is kept",
         "LABEL TOP FOR I = 1 TO 1/0\nNEXT\nGOTO TOP\n",
         {{1, "this line becomes a counted loop: it contains FOR after other words"},
          {3, "GOTO TOP jumps to TOP FOR I = 1 TO 1/0 (line 1), the first earlier label whose name contains "
              "TOP"}}},
        {"a loop variable holding TO",
         "FOR TOTAL = 1 TO 5\nNEXT\n",
         {{1, "the loop variable TOTAL contains TO: the bounds are taken from the wrong places"}}},
        {"FOR without TO", "FOR I = 1\nNEXT\n", {{1, "FOR without TO"}}},
        {"nested loops with different steps",
         "FOR I = 1 TO 3\nFOR J = 1 TO 10 STEP 2\nNEXT J\nNEXT I\n",
         {{4, "this NEXT closes the loop of line 1 but counts with the step and direction of the FOR on line "
              "2 (a "
              "NEXT uses the last FOR translated)"}}},
        {"nested loops with the same step", "FOR I = 1 TO 3\nFOR J = 1 TO 10\nNEXT J\nNEXT I\n", {}},
        {"NEXT without FOR",
         "NEXT I\n",
         {{1, "NEXT without an open FOR: the line runs as a statement and does nothing"}}},
        {"END REPEAT without REPEAT",
         "END REPEAT\n",
         {{1,
           "END REPEAT without an open REPEAT: the line runs as a statement, and its END ends the program"}}},
        {"a REPEAT never closed", "REPEAT\nPRINT 1\n", {{1, "this REPEAT is never closed by an END REPEAT"}}},
        {"53 nested FOR loops",
         deep_for,
         {{53, "more than 52 nested FOR loops: this FOR is not translated"},
          {106, "NEXT without an open FOR: the line runs as a statement and does nothing"}}},
        {"24 nested REPEAT loops",
         deep_repeat,
         {{24, "more than 23 nested REPEAT loops: this REPEAT is not translated"},
          {48,
           "END REPEAT without an open REPEAT: the line runs as a statement, and its END ends the program"}}},
    });
}

// PRINT and LET take everything behind them, colons included, while INK and PAPER stop after their
// argument and let the next statement run. GOTOXY stops only at a comma after its row, which is
// the whole difference between its two rows here.
TEST(TrapCheckerTest, Statements)
{
    // Columns count from 1 in the source as written: in INK 14 : X=5 the X stands at 10. Names are
    // reported in capitals and without the blanks between their words, so THE TOTAL becomes
    // THETOTAL. A skipped word can bring two warnings, since the PRINT behind REM runs and reads a
    // name that is never assigned. In Q[KK]+Q[KK] only the first KK becomes 1; the second
    // reference is looked up as the text Q[KK], whereas Q[2] in the same place names a real
    // element.
    expect_warnings({
        {"assignment without LET, spaced",
         "TELLER = 5\n",
         {{1, "TELLER = ... without LET is skipped and assigns nothing: write LET TELLER = ...", 1}}},
        {"assignment without LET, in one word",
         "INK 14 : X=5\n",
         {{1, "X = ... without LET is skipped and assigns nothing: write LET X = ...", 10}}},
        {"PRINT takes the rest of the line",
         "PRINT 1 : PRINT 2\n",
         {{1, "PRINT takes the rest of the line: the PRINT after \":\" is part of it and never runs"}}},
        {"LET takes the rest of the line",
         "LET A = 1 : LET B = 2\n",
         {{1, "LET takes the rest of the line: the LET after \":\" is part of it and never runs"}}},
        {"statements after INK run", "INK 14 : PAPER 1 : PRINT 2\n", {}},
        {"GOTOXY takes its row up to the end of the line",
         "GOTOXY 1, 2 : PRINT 3\n",
         {{1, "GOTOXY takes the rest of the line: the PRINT after \":\" is part of it and never runs"}}},
        {"a comma after the row ends GOTOXY", "GOTOXY 1, 2, : PRINT 3\n", {}},
        {"LINE draws and the next statement runs only after a comma",
         "INK 4 : LINE 0,0,9,9 : CLS\n",
         {{1, "LINE takes the rest of the line: the CLS after \":\" is part of it and never runs"}}},
        {"the then-part is a line of its own", "IF 1 = 1 THEN INK 2 : PRINT 3\n", {}},
        {"a PRINT inside the then-part swallows the rest",
         "IF 1 = 1 THEN PRINT 3 : INK 2\n",
         {{1, "PRINT takes the rest of the line: the INK after \":\" is part of it and never runs"}}},
        {"six PRINT items",
         "PRINT 1;2;3;4;5;6\n",
         {{1, "PRINT prints at most five items: 6 is not printed"}}},
        {"an empty first PRINT item",
         "PRINT ;5\n",
         {{1, "the first PRINT item is empty: PRINT writes an empty line and nothing else"}}},
        {"a word before a statement is skipped",
         "REM PRINT THE TOTAL\n",
         {{1, "REM is no statement and is skipped: the PRINT after it runs", 1},
          {1, "THETOTAL is read but never assigned anywhere: no value replaces it"}}},
        {"a colon does not end a comment",
         "REM note: print later\n",
         {{1, "REM is no statement and is skipped: the PRINT after it runs", 1},
          {1, "LATER is read but never assigned anywhere: no value replaces it", 17}}},
        {"a comment without keywords is clean", "REM THIS IS THE MAIN PART\n", {}},
        {"plus between texts",
         "LET A$ = \"A\" + \"B\"\n",
         {{1,
           "there is no + for texts: in the assigned text the + stays in the result; join texts with CONCAT$ "
           "or print them as items separated by ;"}}},
        {"two string functions",
         "PRINT LEFT$(MID$(\"HELLO\",2,3),1)\n",
         {{1, "only one string function is evaluated in a PRINT item: MID$ is, LEFT$ is not"}}},
        {"text before a string function",
         "PRINT \"NAME: \"LEFT$(\"ABC\",1)\n",
         {{1,
           "the \":\" inside the quoted text \"NAME: \" gets a blank on each side (\":\" always stands "
           "apart): "
           "write the text without it, or accept the blanks",
           12},
          {1, "only LEFT$(...) is evaluated in a PRINT item: the text before it is dropped"}}},
        {"INPUT without a comma",
         "INPUT \"AGE\"; A\n",
         {{1, "INPUT needs a comma between the prompt and the variable: \"AGE\";A is taken as the variable's "
              "name"}}},
        {"IF without THEN", "IF A = 1 PRINT 1\n", {{1, "IF without THEN runs neither part"}}},
        {"IF without a comparison",
         "LET A = 1\nIF A THEN PRINT 1\n",
         {{2, "the condition A has no comparison: neither part of the IF runs"}}},
        {"IF with two comparisons",
         "IF A = 1 AND B = 2 THEN PRINT 1\n",
         {{1,
           "IF compares once: the condition A=1ANDB=2 is split at its first comparison (AND and OR combine "
           "numbers bit by bit, not comparisons)"},
          {1, "A is read but never assigned anywhere: no value replaces it", 4}}},
        {"ELSE inside the then-part",
         "IF 1 = 1 THEN PRINT \"ELSEWHERE\" ELSE PRINT 2\n",
         {{1, "the then-part PRINT \"ELSEWHERE\" holds the letters ELSE before its ELSE: it is cut there"}}},
        {"a second element reference keeps its index as written",
         "DIM Q[3]\nLET KK = 1\nPRINT Q[KK]+Q[KK]\n",
         {{3,
           "only the first index in an expression is evaluated: Q[KK] in Q[KK]+Q[KK] is read as written"}}},
        {"a second element with a number for its index is found",
         "DIM Q[3]\nLET KK = 1\nPRINT Q[KK]+Q[2]\n",
         {}},
        {"LET ... = RANDOM",
         "LET R = RANDOM\n",
         {{1, "LET R = RANDOM always stores 1: write RANDOM(N) for a number from 0 to N-1"}}},
        {"GOSUB",
         "GOSUB 100\n",
         {{1, "GOSUB does nothing: there are no subroutines, and the words after it run as statements"}}},
        {"file numbers are not substituted",
         "LET F = 1\nCLOSE F\n",
         {{2,
           "CLOSE takes its file number as written: the name in F is not replaced by its value and counts as "
           "0"}}},
        {"READ into an element",
         "READ 1, A[I]\n",
         {{1, "READ stores under the name A[I] as written: the index is not evaluated"}}},
    });
}

// The store is tried both exactly full and one beyond: DIM Q[105] brings it to 151 names without a
// warning, so the Z on the next line is the one that finds no room. The long name has 23
// characters, one more than is kept.
TEST(TrapCheckerTest, Limits)
{
    // PRINT, a blank and the opening quote take 7 characters; 300 letters and the closing quote
    // make it 308. The cut at 255 drops that closing quote, so the line also gives the warning
    // about an unclosed quote, at column 7 where the text opens.
    std::string long_line = "PRINT \"" + std::string(300, 'x') + "\"\n";
    expect_warnings({
        {"a line beyond 255 characters",
         long_line,
         {{1, "the line is 308 characters long: only the first 255 are read"},
          {1, "this quote is never closed: the quoted text runs to the end of the line; add the closing \"",
           7}}},
        {"a name beyond 22 characters",
         "LET ABCDFGHJKLMNOPQUVWXYZAB = 1\n",
         {{1,
           "the name ABCDFGHJKLMNOPQUVWXYZAB is longer than 22 characters: the store keeps the first 22 and "
           "never finds the name again"}}},
        {"151 names fill the store", "DIM Q[105]\n", {}},
        {"the 152nd name is not stored",
         "DIM Q[105]\nLET Z = 1\n",
         {{2, "the store is full: it holds 151 names, and Z and every later new name are not stored"}}},
    });
}

TEST(TrapCheckerTest, LineEndsAreReadAsTheTranslatorReadsThem)
{
    const std::string lines = "LET I = 1\nPRINT \"x\"\nPRINT MID$(\"AB\",I,1)\n";
    const std::vector<Warning> expected{{3, "the variable I (line 1) is replaced inside MID$"}};
    for (std::string_view end : {"\r\n", "\r", "\n"}) {
        SCOPED_TRACE(end.size());
        EXPECT_EQ(CheckSource(with_line_ends(lines, end)), expected);
    }
}

// Places are grouped by the replaced name and by the kind of text it stands in: later names,
// quoted texts or function names. Each group gives one warning at its first place, and the number
// at its end counts the other distinct places.
TEST(TrapCheckerTest, ANameReplacedInManyPlacesIsReportedOncePerKindWithTheCount)
{
    expect_warnings({
        {"inside later names: at the first, with the number of the others",
         "LET V = 1\nLET V1 = 2\nLET V2 = 3\nLET VV = 4\n",
         {{2, "the variable V (line 1) is replaced inside V1 wherever V1 is read (and 2 more)"}}},
        {"inside quoted texts: a text met again is no other place",
         "LET N = 1\nPRINT \"NO\"\nPRINT \"NONE\"\nPRINT \"NO\"\n",
         {{2, "the variable N (line 1) is replaced inside the quoted text \"NO\" (and 1 more)"}}},
        {"inside function names",
         "LET I = 2\nPRINT MID$(\"AB\",1,1)\nLET X = PI\nPRINT MID$(\"CD\",1,1)\n",
         {{2, "the variable I (line 1) is replaced inside MID$ (and 1 more)"}}},
        {"each kind of place is reported on its own",
         "LET I = 1\nLET IX = 2\nPRINT MID$(\"HI\",1,1)\n",
         {{2, "the variable I (line 1) is replaced inside IX wherever IX is read"},
          {3, "the variable I (line 1) is replaced inside MID$"},
          {3, "the variable I (line 1) is replaced inside the quoted text \"HI\""}}},
        {"a name read where its older part was reported counts no other place",
         "LET A = 1\nLET AB = 2\nPRINT AB\nLET C = AB\n",
         {{2, "the variable A (line 1) is replaced inside AB wherever AB is read"}}},
        {"each replaced name is reported",
         "LET A = 1\nLET B = 2\nLET AB = 3\nLET BA = 4\n",
         {{3, "the variable A (line 1) is replaced inside AB wherever AB is read (and 1 more)"},
          {3, "the variable B (line 2) is replaced inside AB wherever AB is read (and 1 more)"}}},
    });

    // A program of many names: each name inside the later ones once, the predefined names
    // included, and the limit of the store once.
    std::string many;
    for (int i = 1; i <= 120; ++i)
        many += "LET V" + std::to_string(i) + " = " + std::to_string(i) + "\r\n";
    std::vector<Warning> got = CheckSource(many);
    std::vector<std::string> about_v1;
    // The blank after V1 in the prefix keeps out the warnings about V10 and the other longer
    // names. V1 stands in 10 names from V10 to V19 and in 21 from V100 to V120: 31 places, the
    // first reported and 30 counted. Names that found no room in the store are counted as well.
    for (const Warning& w : got)
        if (w.text.starts_with("the variable V1 (line 1)"))
            about_v1.push_back(std::to_string(w.line) + ": " + w.text);
    // V10 to V19 and V100 to V120.
    EXPECT_EQ(about_v1,
              std::vector<std::string>{
                  "10: the variable V1 (line 1) is replaced inside V10 wherever V10 is read (and 30 more)"});
    // The first name that finds no room speaks for all later ones, so the count is 1 and not one
    // for each name left over.
    EXPECT_EQ(std::count_if(got.begin(), got.end(),
                            [](const Warning& w) { return w.text.starts_with("the store is full"); }),
              1);
}

// The traps of a line that runs without a word: each warning names its column.
TEST(TrapCheckerTest, LinesThatDoNothingSilently)
{
    expect_warnings({
        {"a line indented with a tab",
         "\tPRINT 1\n",
         {{1,
           "the line begins with a tab, which is no blank: its first word is no statement and the line does "
           "nothing; indent with blanks",
           1}}},
        {"another control character behind blanks",
         "  \x0cPRINT 1\n",
         {{1,
           "the line begins with the control character 12, which is no blank: its first word is no statement "
           "and the line does nothing; indent with blanks",
           3}}},
        {"a line of blanks and tabs only does nothing either way", "PRINT 1\n \t \n", {}},
        {"a byte-order mark",
         "\xEF\xBB\xBFPRINT 1\n",
         {{1,
           "the source begins with a byte-order mark: the file was saved with one; save it without (as plain "
           "text) so that every program reader takes the first line",
           1}}},
        {"a misspelt statement",
         "PRNT \"typo\"\n",
         {{1, "PRNT is no statement and is skipped: did you mean PRINT?", 1}}},
        {"a misspelt statement behind a colon",
         "CLS : PAPRE 1\n",
         {{1, "PAPRE is no statement and is skipped: did you mean PAPER?", 7}}},
        {"a comment far from every keyword is no misspelling",
         "this is a comment\nremarks in plain words\n",
         {}},
        {"a misspelt variable",
         "LET SCORE = 5\nPRINT SCORR\n",
         {{2, "SCORR is read but never assigned anywhere: no value replaces it; did you mean SCORE?", 7}}},
        {"a name assigned later in the source is assigned",
         "LABEL TOP\nPRINT COUNTER\nLET COUNTER = 1\nGOTO TOP\n",
         {}},
        {"names of INPUT, READ, FOR and DIM are assigned",
         "INPUT \"age\", YEARS\nOPEN \"F\" FOR INPUT AS 1\nREAD 1, WHO$\nDIM LIST[3]\n"
         "FOR SLOT = 1 TO 3\nPRINT YEARS; WHO$; LIST[SLOT]; INDEX\nNEXT\n",
         {}},
        {"functions, colours and numbers are no names",
         "PRINT SQRT(2); MID$(\"ABC\", 1, 2); RED; 1E6; PI\nPRINT KEYPRESSED\nINK YELLOW\n",
         {}},
        {"a name read only once is reported once",
         "PRINT TOTL\nPRINT TOTL\n",
         {{1, "TOTL is read but never assigned anywhere: no value replaces it", 7}}},
        {"an unclosed quote",
         "PRINT \"hello\nPRINT \"a\" ; \"b\n",
         {{1, "this quote is never closed: the quoted text runs to the end of the line; add the closing \"",
           7},
          {2, "this quote is never closed: the quoted text runs to the end of the line; add the closing \"",
           13}}},
        {"a separator inside a quoted text",
         "PRINT \"Hello, world\"\n",
         {{1,
           "the \",\" inside the quoted text \"Hello, world\" gets a blank on each side (\",\" always stands "
           "apart): write the text without it, or accept the blanks",
           13}}},
        {"a separator in a comment's quotes is no trap", "note \"a, b\"\n", {}},
        {"an argument written with blanks",
         "INK 14 + FLASHING\n",
         {{1, "INK takes one word: +FLASHING after 14 is skipped; write 14+FLASHING without blanks", 8}}},
        {"a file statement's word written with blanks",
         "OPEN \"F\" FOR OUTPUT AS 1\nLET AMOUNT = 1\nWRITE 1, AMOUNT 2\n",
         {{3, "WRITE takes one word: 2 after AMOUNT is skipped; write AMOUNT2 without blanks", 17}}},
        {"more arguments than a listed statement takes",
         "CIRCLE 1, 2, 3, 4\n",
         {{1, "CIRCLE takes 3 arguments: ,4 after them is skipped", 17}}},
        {"a statement after the argument runs", "INK 14 PRINT 1\nCLS : INK 2 : PRINT 3\n", {}},
    });
}

TEST(TrapCheckerTest, SampleProgramIsClean)
{
    // TELLER is assigned before it is read and holds no predefined name, so none of the rules
    // tried above may answer. A new rule that fires here gives false alarms on ordinary programs.
    EXPECT_TRUE(
        CheckSource("LET TELLER = 1\r\nPRINT TELLER\r\nLET TELLER = TELLER+1\r\nPRINT TELLER\r\n").empty());
}

} // namespace
} // namespace orvan::check
