// The statement calls of a compiled program at their sites against ExecuteCommand of the same
// texts on the text path: the same store after every round, for literals and for a text that
// changes under one address.

#include "runtime/shell/call_site_lines.h"

#include "pascal_literal.h"
#include "runtime/interp/execute_command.h"
#include "runtime/interp/statement_plans.h"
#include "runtime/shell/runtime_setup.h"
#include "runtime/vars/variable_store.h"
#include "runtime_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvan {
namespace {

using CallSiteLinesTest = testing::RuntimeTest;

constexpr auto Count = testing::literal("LET N = N + 1");
constexpr auto Parity = testing::literal("IF N & 1 = 1 THEN LET M = M + 3 ELSE LET M = M - 1");
constexpr auto Empty = testing::literal("");

std::vector<std::string> run_rounds(bool at_sites)
{
    InitRuntime();
    StatementPlansOn = at_sites;
    ShortText built; // a line made at run time, its text changed under the same address
    std::vector<std::string> seen;
    for (int round = 0; round < 6; ++round) {
        built = ShortText(round % 2 == 0 ? "LET B = B * 2 + N" : "LET B = B - M");
        const ShortText* lines[] = {&testing::as_text(Count), &testing::as_text(Parity), &built,
                                    &testing::as_text(Empty)};
        for (const ShortText* line : lines) {
            if (at_sites)
                ExecuteCommandAtSite(*line);
            else
                ExecuteCommand(*line);
        }
        for (const char* name : {"N", "M", "B"})
            seen.emplace_back(LoadVariable(name).view());
    }
    StatementPlansOn = true;
    return seen;
}

TEST_F(CallSiteLinesTest, SitesRunWhatTheTextsSay)
{
    std::vector<std::string> text_path = run_rounds(false);
    std::vector<std::string> at_sites = run_rounds(true);
    EXPECT_EQ(at_sites, text_path);
    // N after six rounds: the first finds no N in the store and evaluates the text N+1 as 0.
    EXPECT_EQ(text_path[text_path.size() - 3], " 5.0000000000E+00");
}

} // namespace
} // namespace orvan
