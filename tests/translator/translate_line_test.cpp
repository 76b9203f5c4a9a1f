// The translation of source lines into Pascal text, rule by rule, and the writer's escapes.

#include "translator/pascal_writer.h"
#include "translator/text_files.h"
#include "translator/translate_line.h"
#include "translator/translator_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvan {
namespace {

// The Pascal text of a source, without the first statement, with "\n" for CR LF.
std::string translate(const std::vector<std::string>& lines)
{
    std::string out;
    PascalWriter writer(out);
    TranslationState state;
    StartTranslation(state, writer);
    // StartTranslation has already put the first statement into out. Emptying it here, with the
    // writer still attached to the same string, leaves just what the lines under test produce;
    // cleared any earlier, that statement would head every expected text.
    out.clear();
    for (const std::string& line : lines)
        TranslateLine(state, ShortText(line), writer);
    std::string readable;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // A CR is dropped only when an LF follows it. A lone CR stays in the result, so a line end
        // written wrongly shows as a mismatch instead of vanishing.
        if (out[i] == '\r' && i + 1 < out.size() && out[i + 1] == '\n')
            continue;
        readable.push_back(out[i]);
    }
    return readable;
}

// Compares whole outputs, so a stray or missing line fails as well. The closing inc or dec is the
// step less one, because a Pascal FOR moves its counter by one itself: STEP 2 closes with inc 1, a
// falling STEP 3 with dec 2, a loop without STEP with inc 0 and STEP 0 with inc -1.
TEST(TranslateLine, RulesInTheirOrder)
{
    struct Case {
        const char* what;
        std::vector<std::string> source;
        std::string pascal;
    };
    // Label numbers and loop depths count from 0. REPINDEX has to name the loop whose QUIT flag is
    // tested, so a loop end sets it to its own depth before UNTIL and to one less after it: two
    // nested loops write 1 and 0 at the inner end, then 0 and -1 at the outer.
    const Case cases[] = {
        {"blank lines write nothing, a tab is no blank", {"", "   ", "\t"}, "  EXECUTECOMMAND (#9);\n"},
        {"leading blanks go, trailing blanks stay, quoted text keeps its case",
         {"   print \"Hello\"  "},
         "  EXECUTECOMMAND ('PRINT \"Hello\"  ');\n"},
        {"a label: its name trimmed, an empty line and a comment before it",
         {"label   start here  "},
         "\n(* START HERE*)\n_0:;\n"},
        {"a label with no name", {"label"}, "\n(* *)\n_0:;\n"},
        {"a jump finds the first label containing the target",
         {"label loop2", "label loop", "goto loop", "goto p2"},
         "\n(* LOOP2*)\n_0:;\n\n(* LOOP*)\n_1:;\ngoto _0;\ngoto _0;\n"},
        {"a jump to a later or unknown label is dropped",
         {"goto later", "label later"},
         "\n(* LATER*)\n_0:;\n"},
        {"everything before GOTO goes: a conditional jump becomes unconditional",
         {"label top", "if a = 1 then goto top"},
         "\n(* TOP*)\n_0:;\ngoto _0;\n"},
        {"GOTOXY is a statement", {"gotoxy 1, 2"}, "  EXECUTECOMMAND ('GOTOXY 1, 2');\n"},
        {"a counted loop with its variable and step",
         {"for i = 1 to 10 step 2", "print i", "next i"},
         "FOR ForLoopIndex[0]:= 1 TO 10 DO BEGIN\n  str (ForLoopIndex[0], ForLoopIndexStr);\n"
         "  SaveVariable ('I', ForLoopIndexStr);\n  SaveVariable ('INDEX', ForLoopIndexStr);\n"
         "    EXECUTECOMMAND ('PRINT I');\n  inc (ForLoopIndex[0], 1);\nEND;\n"},
        {"a falling range is DOWNTO and closes with dec; equal bounds are TO",
         {"for k = 10 to 1 step 3", "next", "for k = 5 to 5", "next"},
         "FOR ForLoopIndex[0]:= 10 DOWNTO 1 DO BEGIN\n  str (ForLoopIndex[0], ForLoopIndexStr);\n"
         "  SaveVariable ('K', ForLoopIndexStr);\n  SaveVariable ('INDEX', ForLoopIndexStr);\n"
         "  dec (ForLoopIndex[0], 2);\nEND;\n"
         "FOR ForLoopIndex[0]:= 5 TO 5 DO BEGIN\n  str (ForLoopIndex[0], ForLoopIndexStr);\n"
         "  SaveVariable ('K', ForLoopIndexStr);\n  SaveVariable ('INDEX', ForLoopIndexStr);\n"
         "  inc (ForLoopIndex[0], 0);\nEND;\n"},
        {"STEP 0 closes with -1; without = only INDEX is saved",
         {"for 1 to 3 step 0", "next"},
         "FOR ForLoopIndex[0]:= 1 TO 3 DO BEGIN\n  str (ForLoopIndex[0], ForLoopIndexStr);\n"
         "  SaveVariable ('INDEX', ForLoopIndexStr);\n  inc (ForLoopIndex[0], -1);\nEND;\n"},
        {"nested loops: both ends use the step of the inner FOR",
         {"for i = 1 to 3", "for j = 1 to 9 step 4", "next j", "next i"},
         "FOR ForLoopIndex[0]:= 1 TO 3 DO BEGIN\n  str (ForLoopIndex[0], ForLoopIndexStr);\n"
         "  SaveVariable ('I', ForLoopIndexStr);\n  SaveVariable ('INDEX', ForLoopIndexStr);\n"
         "FOR ForLoopIndex[1]:= 1 TO 9 DO BEGIN\n  str (ForLoopIndex[1], ForLoopIndexStr);\n"
         "  SaveVariable ('J', ForLoopIndexStr);\n  SaveVariable ('INDEX', ForLoopIndexStr);\n"
         "  inc (ForLoopIndex[1], 3);\nEND;\n  inc (ForLoopIndex[0], 3);\nEND;\n"},
        {"the indent is two blanks again after any NEXT, also inside an outer loop",
         {"for i = 1 to 2", "for j = 1 to 2", "next j", "print j", "next i", "print i"},
         "FOR ForLoopIndex[0]:= 1 TO 2 DO BEGIN\n  str (ForLoopIndex[0], ForLoopIndexStr);\n"
         "  SaveVariable ('I', ForLoopIndexStr);\n  SaveVariable ('INDEX', ForLoopIndexStr);\n"
         "FOR ForLoopIndex[1]:= 1 TO 2 DO BEGIN\n  str (ForLoopIndex[1], ForLoopIndexStr);\n"
         "  SaveVariable ('J', ForLoopIndexStr);\n  SaveVariable ('INDEX', ForLoopIndexStr);\n"
         "  inc (ForLoopIndex[1], 0);\nEND;\n  EXECUTECOMMAND ('PRINT J');\n"
         "  inc (ForLoopIndex[0], 0);\nEND;\n  EXECUTECOMMAND ('PRINT I');\n"},
        {"lower-case quoted text is no keyword",
         {"print \"before\""},
         "  EXECUTECOMMAND ('PRINT \"before\"');\n"},
        {"INPUT and OUTPUT lines are no loops",
         {"input \"for\"; a"},
         "  EXECUTECOMMAND ('INPUT \"for\"; A');\n"},
        {"NEXT and END REPEAT with no open loop are statements",
         {"next i", "end repeat"},
         "  EXECUTECOMMAND ('NEXT I');\n  EXECUTECOMMAND ('END REPEAT');\n"},
        {"repeat loops nest; the outermost end sets REPINDEX to -1",
         {"repeat", "repeat", "break", "end repeat", "end repeat"},
         "SaveVariable ('REPINDEX', '0');\n SaveVariable ('QUIT[0]', '0');\n REPEAT\n"
         "SaveVariable ('REPINDEX', '1');\n SaveVariable ('QUIT[1]', '0');\n REPEAT\n"
         "  EXECUTECOMMAND ('BREAK');\n"
         "SaveVariable ('REPINDEX', '1');\n UNTIL Evaluate (LoadVariable ('QUIT[1]')) = 1;\n"
         "SaveVariable ('REPINDEX', '0');\n"
         "SaveVariable ('REPINDEX', '0');\n UNTIL Evaluate (LoadVariable ('QUIT[0]')) = 1;\n"
         "SaveVariable ('REPINDEX', '-1');\n"},
        {"END  REPEAT with two blanks is no loop end",
         {"repeat", "end  repeat"},
         "SaveVariable ('REPINDEX', '0');\n SaveVariable ('QUIT[0]', '0');\n REPEAT\n"
         "  EXECUTECOMMAND ('END  REPEAT');\n"},
    };
    // translate builds a new TranslationState for each case, so numbering starts at 0 again and no
    // open loop carries over, even from the last case, which leaves its REPEAT unclosed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(translate(c.source), c.pascal);
    }
}

// Lines whose keywords sit inside other words: the bounds are whatever the evaluator makes of
// the rest of the line, so only the shape is checked.
TEST(TranslateLine, KeywordsInsideWordsAndQuotes)
{
    struct Case {
        const char* what;
        std::vector<std::string> source;
        std::vector<std::string> pieces; // in this order
        std::vector<std::string> absent;
    };
    // Keywords are matched as plain text, so FOR is met in BEFORE and FORWARD, and NEXT in
    // NEXTLINE. A line can also pass through several rules: LABEL FORWARD writes its label and
    // then opens a loop, and a FOR line with NEXT in it opens and closes one at once. TOTAL holds
    // a TO that stands before the real one.
    const Case cases[] = {
        {"BEFORE in capitals opens a loop, NEXTLINE closes it",
         {"print \"BEFORE\"", "print nextline"},
         {"FOR ForLoopIndex[0]:= ",
          " DO BEGIN\n  str (ForLoopIndex[0], ForLoopIndexStr);\n"
          "  SaveVariable ('INDEX', ForLoopIndexStr);\n  inc (ForLoopIndex[0], 0);\nEND;\n"},
         {"PRINT"}},
        {"a label named FORWARD opens a loop after its label lines",
         {"label forward"},
         {"\n(* FORWARD*)\n_0:;\nFOR ForLoopIndex[0]:= ", "  SaveVariable ('INDEX', ForLoopIndexStr);\n"},
         {"EXECUTECOMMAND"}},
        {"a FOR line holding NEXT opens and closes the loop; the statements between are lost",
         {"for i = 1 to 2 : print i : next i"},
         {"FOR ForLoopIndex[0]:= 1 ", "  SaveVariable ('I', ForLoopIndexStr);\n", "END;\n"},
         {"PRINT"}},
        {"a variable named TOTAL takes the bounds from the wrong places",
         {"for total = 1 to 5"},
         {"  SaveVariable ('TOTAL', ForLoopIndexStr);\n"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string pascal = translate(c.source);
        // The search resumes behind each piece found, so the pieces must appear in the listed
        // order without overlapping. Other text may stand between them, which lets through
        // whatever bounds the evaluator yields.
        std::size_t at = 0;
        for (const std::string& piece : c.pieces) {
            std::size_t found = pascal.find(piece, at);
            // Has to end the test at once: with found at npos, the sum below would give a
            // meaningless place to search from.
            ASSERT_NE(found, std::string::npos) << piece << " in\n" << pascal;
            at = found + piece.size();
        }
        // These words may stand nowhere in the output, not just outside the pieces. Finding PRINT,
        // for one, would mean that a line taken as a loop was written as a statement too.
        for (const std::string& word : c.absent)
            EXPECT_EQ(pascal.find(word), std::string::npos) << pascal;
    }
}

TEST(TranslateLine, LoopDepthLimits)
{
    // The 53rd open FOR and the 24th open REPEAT are not translated.
    std::vector<std::string> fors(53, "for i = 1 to 2");
    // None of the loops is closed, so the depth grows with every line: the first 52 take the
    // indexes 0 to 51, and the 53rd falls through to a plain statement.
    std::string pascal = translate(fors);
    EXPECT_NE(pascal.find("FOR ForLoopIndex[51]:="), std::string::npos);
    EXPECT_EQ(pascal.find("FOR ForLoopIndex[52]"), std::string::npos);
    // Four blanks are the indent inside a FOR loop, so the refused line must still be written as
    // part of the innermost open loop's body.
    EXPECT_NE(pascal.find("    EXECUTECOMMAND ('FOR I = 1 TO 2');"), std::string::npos);

    // REPEAT has its own, lower limit: 23 loops use the flags QUIT[0] to QUIT[22]. The FOR loops
    // left open above take no part, since translate starts from a new state.
    std::vector<std::string> repeats(24, "repeat");
    pascal = translate(repeats);
    EXPECT_NE(pascal.find("SaveVariable ('QUIT[22]', '0');"), std::string::npos);
    EXPECT_EQ(pascal.find("QUIT[23]"), std::string::npos);
    EXPECT_NE(pascal.find("  EXECUTECOMMAND ('REPEAT');"), std::string::npos);
}

TEST(TranslateLine, LabelsBeyondTheTableAreRefused)
{
    // Stands in for PascalWriter as the sink. It produces no text but counts the labels taken and
    // keeps the names refused, so both outcomes are seen for the same 180 lines.
    struct Refusals final : ItemSink {
        std::vector<std::string> names;
        int labels = 0;
        // The comparison adds 1 for a label and 0 for any other kind of item.
        void put(const GeneratedItem& item) override { labels += item.kind == ItemKind::Label; }
        void label_refused(const ShortText& name) override { names.emplace_back(name.view()); }
    } sink;
    TranslationState state;
    StartTranslation(state, sink);
    for (int i = 0; i < 180; ++i)
        TranslateLine(state, ShortText("label l" + std::to_string(i)), sink);
    // The names run from L0 to L179. L0 to L177 are taken, which makes 178, and the remaining two
    // must each be reported, so that no label disappears without notice.
    EXPECT_EQ(sink.labels, 178);
    EXPECT_EQ(sink.names, (std::vector<std::string>{"L178", "L179"}));
    // LabelCount holds the number of the last label taken, counted from 0, and so is one less than
    // how many there are.
    EXPECT_EQ(state.LabelCount, 177);
}

// What each rule met, as one text per line: the rule, whether it fired, what it saw and took,
// and the counted loop's cut.
struct RuleReports final : ItemSink {
    std::vector<std::string> reports;
    void put(const GeneratedItem& /*item*/) override {}
    void rule_met(const RuleMet& met) override
    {
        // Indexed by the numeric value of met.rule, so these texts must stay in the order of that
        // enumeration, with one entry for each rule.
        static constexpr const char* Names[] = {"label", "jump", "for", "next", "repeat", "end repeat"};
        reports.push_back(std::string(Names[static_cast<int>(met.rule)]) + (met.fires ? "" : " refused") +
                          " [" + std::string(met.seen.view()) + "] [" + std::string(met.taken.view()) + "]");
    }
    void loop_cut(const LoopCut& cut) override
    {
        // The brackets make blanks at the ends of a cut visible, and they are part of the
        // comparison: the limit in "1 to 10 step 2" is reported as [ 10 ]. A loop without a
        // variable leaves two blanks after "cut".
        reports.push_back("cut " + std::string(cut.variable.view()) + (cut.has_to ? " to" : " no to") + " [" +
                          std::string(cut.start.view()) + "] [" + std::string(cut.limit.view()) + "] [" +
                          std::string(cut.step.view()) + "]");
    }
};

TEST(TranslateLine, RulesReportWhatTheySaw)
{
    struct Case {
        const char* what;
        std::vector<std::string> source;
        std::vector<std::string> reports;
    };
    // The text one rule leaves is what the next one sees. LABEL FORWARD = 1 TO 3 leaves FORWARD =
    // 1 TO 3, where the loop rule finds FOR and cuts the variable WARD. A jump that succeeds ends
    // the line, while GOTO NOWHERE NEXT passes NOWHERE NEXT on to the NEXT rule. After a FOR, the
    // NEXT rule sees what follows TO. A missing STEP is reported as 1.
    const Case cases[] = {
        {"a plain statement meets no rule", {"print 1"}, {}},
        {"a label takes its name, and the loop rule sees the name",
         {"label forward = 1 to 3"},
         {"label [LABEL FORWARD = 1 TO 3] [FORWARD = 1 TO 3]", "for [FORWARD = 1 TO 3] []",
          "cut WARD to [ 1 ] [ 3] [1]"}},
        {"a jump takes its target; one to no label keeps it for the later rules",
         {"label top", "if a then goto top", "goto nowhere next"},
         {"label [LABEL TOP] [TOP]", "jump [IF A THEN GOTO TOP] [TOP]",
          "jump [GOTO NOWHERE NEXT] [NOWHERE NEXT]", "next refused [NOWHERE NEXT] []"}},
        {"a counted loop's cut, with STEP and without TO",
         {"for i = 1 to 10 step 2 next", "for j"},
         {"for [FOR I = 1 TO 10 STEP 2 NEXT] []", "cut I to [ 1 ] [ 10 ] [ 2 NEXT]",
          "next [ 10 STEP 2 NEXT] []", "for [FOR J] []", "cut  no to [] [J] [1]"}},
        {"loop ends without an open loop are refused",
         {"next", "end repeat", "repeat", "end repeat"},
         {"next refused [NEXT] []", "end repeat refused [END REPEAT] []", "repeat [REPEAT] []",
          "end repeat [END REPEAT] []"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RuleReports sink;
        // StartTranslation is not called here, so the rules run on the state just as it is
        // constructed. The state is shared by all lines of a case, because jumps need the earlier
        // labels and loop ends need the open loops.
        TranslationState state;
        for (const std::string& line : c.source)
            TranslateLine(state, ShortText(line), sink);
        EXPECT_EQ(sink.reports, c.reports);
    }
}

TEST(PascalWriter, LiteralsCarryTheTextItself)
{
    struct Case {
        std::string text;
        std::string literal;
    };
    // Control characters and 127 are written as # codes outside the quotes, so a tab between two
    // letters closes the literal and opens it again. Characters above 127 stay inside. A single
    // quote gives four: the outer pair and the doubled one between. The NUL is added to a
    // std::string because a plain C literal would end at it.
    const Case cases[] = {
        {"", "''"},
        {"PRINT \"IT'S\"", "'PRINT \"IT''S\"'"},
        {"'", "''''"},
        {std::string("A\tB"), "'A'#9'B'"},
        {std::string("\x1a") + "X", "#26'X'"},
        {std::string("X") + '\0', "'X'#0"},
        {std::string("\x01\x7f"), "#1#127"},
        {"\xb0\xff", "'\xb0\xff'"},
    };
    for (const Case& c : cases) {
        std::string out;
        AppendPascalLiteral(out, c.text);
        EXPECT_EQ(out, c.literal) << c.literal;
    }
}

TEST(PascalWriter, CommentsCannotBeClosedByTheName)
{
    struct Case {
        std::string name;
        std::string comment;
    };
    // A blank splits each closing mark, also when two stand in a row, while comment openers are
    // left alone. A final star may stay: with the writer's own mark behind it the comment still
    // closes just once. CR, LF and character 26, the end-of-file mark of DOS text files, become #
    // codes so that a name can end neither the line nor the file.
    const Case cases[] = {
        {"A*)B", "A* )B"},
        {"*)*)", "* )* )"},
        {"X*", "X*"},
        {"(* {NESTED} ", "(* {NESTED} "},
        {std::string("END\x1aOF"), "END#26OF"},
        {"A\rB\nC", "A#13B#10C"},
        // Other control characters are the label's own text, kept as they are.
        {"TAB\tHERE", "TAB\tHERE"},
        {"\x01\x7f", "\x01\x7f"},
    };
    for (const Case& c : cases) {
        std::string out;
        AppendCommentText(out, c.name);
        EXPECT_EQ(out, c.comment);
    }
}

TEST(PascalWriter, LongStatementsAreNotCut)
{
    std::string line(255, 'A');
    // Six characters replace six, so the line stays at 255, the most a ShortText holds. The
    // statement written around it is longer than that and would lose its end if it were put
    // together in a ShortText.
    line.replace(0, 6, "PRINT ");
    std::string pascal = translate({line});
    EXPECT_EQ(pascal, "  EXECUTECOMMAND ('" + line + "');\n");
}

TEST(TextFiles, LineEndsAreCountedAlike)
{
    struct Case {
        std::string text;
        std::int32_t lines;
    };
    // The count is the number of line ends plus one, so an empty text has one line. CR LF is a
    // single end, but LF CR is two, and CR CR LF is a lone CR followed by a pair: also two ends,
    // three lines.
    const Case cases[] = {
        {"", 1},     {"A", 1},      {"A\r\n", 2},    {"A\r\nB", 2},   {"A\nB\n", 3},
        {"A\rB", 2}, {"A\n\rB", 3}, {"\r\n\r\n", 3}, {"A\r\r\nB", 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountLinesInText(c.text), c.lines) << testing::PrintToString(c.text);
}

TEST(TextFiles, ReaderSplitsAtEveryKindOfLineEndAndCutsAt255)
{
    std::string long_line(300, 'x');
    std::string text = "one\r\ntwo\nthree\rfour\r\r\n" + long_line + "\nlast";
    // The stream reads straight from the buffer of text, so text must stay unchanged and outlive
    // the reader; being declared first, it is destroyed last.
    std::FILE* memory = fmemopen(text.data(), text.size(), "rb");
    ASSERT_NE(memory, nullptr);
    LineReader reader;
    reader.adopt(memory);
    std::vector<std::string> lines;
    ShortText line;
    // The text has six line ends and so seven lines. The eighth read goes past the end and must
    // still succeed, giving an empty line.
    for (std::int32_t i = 0; i < CountLinesInText(text) + 1; ++i) {
        ASSERT_TRUE(reader.read_line(line));
        lines.emplace_back(line.view());
    }
    // The long line appears once, as 255 characters: the other 45 are dropped and do not turn up
    // as a line of their own before "last".
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four", "", std::string(255, 'x'),
                                               "last", ""}));
}

TEST(Driver, NamesAndProgressTexts)
{
    // The extension is judged by dots anywhere in the name, folders included. DIR.D/PROG therefore
    // gets no .BAS, and the output name is cut at the first dot, which leaves DIR, or nothing at
    // all when the path begins with dots.
    EXPECT_EQ(SourceNameFor("prog"), "PROG.BAS");
    EXPECT_EQ(SourceNameFor("prog.txt"), "PROG.TXT");
    EXPECT_EQ(SourceNameFor("dir.d/prog"), "DIR.D/PROG");
    EXPECT_EQ(OutputNameFor("PROG.BAS"), "PROG.PAS");
    EXPECT_EQ(OutputNameFor("PROG.TXT"), "PROG.PAS");
    EXPECT_EQ(OutputNameFor("DIR.D/PROG"), "DIR.PAS");
    EXPECT_EQ(OutputNameFor("..\\PROG.BAS"), ".PAS");

    EXPECT_EQ(HeaderProgressText(1), "Writing header:           1");
    EXPECT_EQ(SourceProgressText(1), "Pre - compiling... :            1 .. ... .. [&]");
    EXPECT_NE(SourceProgressText(11).find("[0]"), std::string::npos);
    EXPECT_NE(SourceProgressText(15).find("[4]"), std::string::npos);
    EXPECT_NE(SourceProgressText(16).find("[%]"), std::string::npos);
    EXPECT_NE(SourceProgressText(17).find("[&]"), std::string::npos);
    EXPECT_EQ(SourceProgressText(157777), "Pre - compiling... :       157777 .. ... .. [&]");
}

TEST(Driver, UsageProgramName)
{
    struct Case {
        const char* directory;
        const char* program;
        const char* name;
    };
    // The folder is removed as a plain prefix, then a leading slash if one is left. From
    // /opt/orvan/bin that leaves /ORVANC and so ORVANC; /opt/orv ends inside a folder name, so the
    // rest starts with AN and has no slash to lose.
    const Case cases[] = {
        {"/opt/orvan/bin", "/opt/orvan/bin/orvanc", "ORVANC"},          // started from its own folder
        {"/home/ann", "/opt/orvan/bin/orvanc", "OPT/ORVAN/BIN/ORVANC"}, // elsewhere: the path, less its "/"
        {"/opt/orv", "/opt/orvan/bin/orvanc", "AN/BIN/ORVANC"},         // a prefix of the folder's name
        {"/Opt/Orvan/Bin", "/opt/orvan/bin/orvanc", "ORVANC"},          // compared upper-cased
    };
    for (const Case& c : cases)
        EXPECT_EQ(UsageProgramName(c.directory, c.program), c.name) << c.directory;
}

} // namespace
} // namespace orvan
