#include "runtime/base/entry_end.h"
#include "runtime/interp/execute_command.h"
#include "runtime/vars/variable_store.h"
#include "runtime_fixture.h"

#include <gtest/gtest.h>

namespace orvan {
namespace {

using EntryEndTest = testing::RuntimeTest;

// Inside an entry a way out of the program comes back as EndedEntry with the exit code and
// the message the program would have ended with; the calls it left unwind, so the next
// statement runs as on a fresh line.
TEST_F(EntryEndTest, AWayOutEndsTheEntryAndTheRuntimeGoesOn)
{
    struct Case {
        std::string_view line;
        int code;
        std::string_view message;
    };
    const Case cases[] = {
        {"PRINT 1/0", 200, "Runtime error 200 at PRINT 1/0: division by zero."},
        // From a nested line: the place is the outermost statement.
        {"IF 1 = 1 THEN PRINT 2/0", 200, "Runtime error 200 at IF 1 = 1 THEN PRINT 2/0: division by zero."},
        {"INK 7 : END", 0, ""},
        {"STOP", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EndedEntry ended{-1, "not ended"};
        try {
            EntryScope entry;
            ExecuteCommand(ShortText(c.line));
        } catch (const EndedEntry& caught) {
            ended = caught;
        }
        EXPECT_EQ(ended.code, c.code);
        EXPECT_EQ(ended.message, c.message);
        EXPECT_FALSE(InsideEntry());
        EXPECT_EQ(CommandDepth, 0);
        EXPECT_EQ(ActiveCall, nullptr);
        ExecuteCommand("LET N = 2");
        EXPECT_EQ(LoadVariable("N").view(), " 2.0000000000E+00");
    }
}

} // namespace
} // namespace orvan
