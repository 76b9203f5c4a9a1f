// The one form of messages that point into a source: the translator's messages, the run-time
// error line (with the source map of compiled programs) and the recorded errors --errors shows.

#include "runtime/base/error_reports.h"
#include "runtime/base/error_state.h"
#include "runtime/base/executing_place.h"
#include "runtime/base/runtime_error.h"
#include "runtime/platform/code_page_437.h"
#include "runtime/shell/recorded_errors.h"
#include "runtime/shell/source_map.h"
#include "translator/source_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvan {
namespace {

// Every test leaves the place, the name, the resolver and the sink as it found them.
class SourceMessagesTest : public ::testing::Test {
  protected:
    void TearDown() override
    {
        // The tests pass the address of a statement that is a local variable, so the executing
        // place must be reset before another test could use it.
        ResetExecutingPlace();
        SetProgramSourceName({});
        SetSourceLineResolver(nullptr);
        InstallRecordedErrorSink(nullptr);
        SetMessageTextEncoder(nullptr);
        ResetErrorState();
    }

    static std::string runtime_error(int code, std::string_view detail = {})
    {
        char text[700];
        // The text is built from the returned length, so a wrong length shows up as a failed
        // comparison.
        int length = FormatRuntimeError(code, detail, text, sizeof text);
        return std::string(text, static_cast<std::size_t>(length));
    }
};

TEST_F(SourceMessagesTest, TranslatorMessagesTakeTheFileAndLineInFront)
{
    struct Case {
        std::string_view message;
        std::string_view severity;
        std::string_view want;
    };
    // Only "line", a number and a colon at the start are turned into the place in front. Without
    // the digits or the colon the message stays whole, and the file name stands alone.
    for (const Case& c : std::vector<Case>{
             {"line 12: the FOR loop that starts here is never closed (by NEXT)", "error",
              "P.BAS:12: error: the FOR loop that starts here is never closed (by NEXT)"},
             {"line 3: the label \"X\" is not translated", "warning",
              "P.BAS:3: warning: the label \"X\" is not translated"},
             {"the source has too many lines", "error", "P.BAS: error: the source has too many lines"},
             {"line : no number", "error", "P.BAS: error: line : no number"},
             {"line 7 without a colon", "error", "P.BAS: error: line 7 without a colon"},
         })
        EXPECT_EQ(SourceMessage("P.BAS", c.severity, c.message), c.want);
}

TEST_F(SourceMessagesTest, RuntimeErrorLineKeepsItsTextAndGainsTheMeaningAndThePlace)
{
    // The place is built up step by step: first the statement alone, then the line, then the
    // source name, which adds the "PROG.BAS:12: error:" prefix. A detail follows the meaning of
    // the code.
    ShortText statement("PRINT 1/0");
    SetExecutingStatement(&statement);
    EXPECT_EQ(runtime_error(200), "Runtime error 200 at PRINT 1/0: division by zero.");
    SetExecutingLine(12);
    EXPECT_EQ(runtime_error(205), "Runtime error 205 at line 12: PRINT 1/0: overflow.");
    SetProgramSourceName("PROG.BAS");
    EXPECT_EQ(runtime_error(200),
              "PROG.BAS:12: error: Runtime error 200 at line 12: PRINT 1/0: division by zero.");
    EXPECT_EQ(
        runtime_error(101, "cannot write the output (No space left on device)"),
        "PROG.BAS:12: error: Runtime error 101 at line 12: PRINT 1/0: disk write error: cannot write the "
        "output (No space left on device).");
    // The reset takes away the statement and the line but not the source name, so the prefix loses
    // its number and the place becomes "start-up". Code 42 has no known meaning, so the message
    // ends after the place.
    ResetExecutingPlace();
    EXPECT_EQ(runtime_error(207), "PROG.BAS: error: Runtime error 207 at start-up: invalid operation.");
    EXPECT_EQ(runtime_error(42), "PROG.BAS: error: Runtime error 42 at start-up.");
}

TEST_F(SourceMessagesTest, ThePlaceShowsTheStatementInTheMessagesEncodingAndIsCutBetweenCharacters)
{
    SetMessageTextEncoder(platform::append_as_utf8);
    ShortText boxes(std::string(255, '\xC9')); // the longest statement, of 3-byte characters
    SetExecutingStatement(&boxes);
    SetExecutingLine(12);
    std::string whole = "line 12: ";
    for (int i = 0; i < 255; ++i)
        whole += "\u2554";
    char place[PlaceTextSize];
    EXPECT_EQ(std::string(place, static_cast<std::size_t>(FormatExecutingPlace(place, sizeof place))), whole);
    for (int size : {14, 15, 16, 17}) // "line 12: " and as many whole characters as fit
        EXPECT_EQ(std::string(place, static_cast<std::size_t>(FormatExecutingPlace(place, size))),
                  whole.substr(0, 9 + static_cast<std::size_t>((size - 10) / 3 * 3)))
            << size;
    // Without an encoder the statement's bytes are copied as they are, so the 6 bytes left of 16
    // hold six characters.
    SetMessageTextEncoder(nullptr);
    EXPECT_EQ(std::string(place, static_cast<std::size_t>(FormatExecutingPlace(place, 16))),
              "line 12: \xC9\xC9\xC9\xC9\xC9\xC9");
}

TEST_F(SourceMessagesTest, SourceMapNamesTheFirstLineOfAStatementText)
{
    // The literal is split because the "E" would otherwise be read as part of the hex escape. The
    // map is appended to the program's bytes, which stand in front of it unchanged.
    std::string executable = "\x7f"
                             "ELF and the program's code";
    executable +=
        EncodeSourceMap("GAME.BAS", {{2, "PRINT 1/0"}, {5, "PRINT 2"}, {1, "PRINT 2"}, {9, "READ 5,X"}});
    ASSERT_TRUE(LoadSourceMapFrom(executable));
    ShortText statement("PRINT 2");
    SetExecutingStatement(&statement);
    EXPECT_EQ(ExecutingSourceLine(), 1);
    EXPECT_EQ(runtime_error(207),
              "GAME.BAS:1: error: Runtime error 207 at line 1: PRINT 2: invalid operation.");
    ShortText unknown("CLS");
    SetExecutingStatement(&unknown);
    // 0 means that no line is known for the statement.
    EXPECT_EQ(ExecutingSourceLine(), 0);
    // A line the runner sets wins over the map.
    SetExecutingStatement(&statement);
    SetExecutingLine(5);
    EXPECT_EQ(ExecutingSourceLine(), 5);
}

TEST_F(SourceMessagesTest, AnExecutableWithoutAWholeMapHasNone)
{
    std::string map = EncodeSourceMap("GAME.BAS", {{2, "PRINT 1"}});
    // In the last file the eight \xff bytes stand where the size is read, just in front of the
    // map's final 16 bytes. A refused map must also leave the source name empty.
    for (const std::string& file : std::vector<std::string>{
             "", "just a program", map.substr(1) /* the marker is there, the size is not */,
             std::string(8, '\xff') + map.substr(map.size() - 16) /* a size beyond the file */}) {
        EXPECT_FALSE(LoadSourceMapFrom(file));
        EXPECT_TRUE(ProgramSourceName.empty());
    }
}

// The sink is a plain function and cannot capture a test's variables, so the messages are gathered
// here, and the test clears the list before it starts.
std::vector<std::string> reported;
void collect(std::string_view message)
{
    reported.emplace_back(message);
}

TEST_F(SourceMessagesTest, RecordedErrorsReachTheSinkWithTheirPlaceAndStayInTheErrorState)
{
    reported.clear();
    RecordError("= expected.");
    EXPECT_TRUE(reported.empty()); // no sink: the error state only
    InstallRecordedErrorSink(collect);
    RecordError("File with number 5 not open for reading");
    EXPECT_EQ(reported, std::vector<std::string>{"File with number 5 not open for reading"});
    // The sink comes in addition to the error state: the flag and the message are set as they are
    // without one.
    EXPECT_TRUE(ErrorFlag);
    EXPECT_EQ(ErrorMessage.view(), "File with number 5 not open for reading");

    ShortText statement("READ 5, X");
    SetExecutingStatement(&statement);
    SetExecutingLine(2);
    EXPECT_EQ(RecordedErrorLine("File with number 5 not open for reading"),
              "orvan: error: File with number 5 not open "
              "for reading (statement: READ 5, X)\n");
    SetProgramSourceName("F.BAS");
    EXPECT_EQ(RecordedErrorLine("File with number 5 not open for reading"),
              "F.BAS:2: error: File with number 5 not open for reading (statement: READ 5, X)\n");
}

} // namespace
} // namespace orvan
