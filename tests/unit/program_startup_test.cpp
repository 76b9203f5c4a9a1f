/*
 * Runs whole start-ups in child processes and judges them by exit code and standard error. The
 * child of the start-up test counts its failed checks and leaves with that count, so code 0 with
 * empty standard error means that no check failed; the error tests instead demand the code and
 * message with which a runtime error ends the process. Order matters inside the child: the cleared
 * screen is checked before text is written on it, and the predefined slots before a DIM adds more.
 */
#include "runtime/base/numbers.h"
#include "runtime/console/console_state.h"
#include "runtime/console/screen_save.h"
#include "runtime/interp/execute_command.h"
#include "runtime/platform/console.h"
#include "runtime/platform/screen_memory.h"
#include "runtime/shell/program_startup.h"
#include "runtime/shell/runtime_setup.h"
#include "runtime/vars/variable_store.h"

#include "runtime_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace orvan {
namespace {

// Checks run in a child process (start-up installs the exit path); each failure is written
// to standard error and counted into the exit code.
int failures = 0;
// Goes on after a failure, so one child run can report several; a gtest expectation failing in the
// child would not change the code given to _Exit.
void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", what);
        ++failures;
    }
}

// Columns and rows count from 1; the character is the first byte of its cell.
std::string row_text(const std::array<std::uint8_t, platform::ScreenBytes>& screen, int row, int columns)
{
    std::string text;
    for (int column = 1; column <= columns; ++column)
        text.push_back(
            static_cast<char>(screen[static_cast<std::size_t>(platform::cell_offset(column, row))]));
    return text;
}

std::uint8_t attribute_at(const std::array<std::uint8_t, platform::ScreenBytes>& screen, int column, int row)
{
    return screen[static_cast<std::size_t>(platform::cell_offset(column, row) + 1)];
}

void check_start_up()
{
    StartProgram(testing::StreamStart());
    // The banner went into the saved copy, piece by piece in its colours.
    check(row_text(ScreenCopy, 1, 33) == "Made with Orvan Basic Version 1.0", "banner text");
    // Column and expected colour where the colour changes: 1, 11, 17, 23 and 31 begin words, while
    // 2, 12 and 18 are second letters.
    const std::pair<int, std::uint8_t> colours[] = {{1, 11}, {2, 6},   {11, 10}, {12, 14},
                                                    {17, 5}, {18, 14}, {23, 15}, {31, 7}};
    for (auto [column, attribute] : colours)
        check(attribute_at(ScreenCopy, column, 1) == attribute, "banner colour");
    check(row_text(ScreenCopy, 2, 1) == " ", "empty line after the banner");
    // Reads one column more than the notice has, so the added point is compared too.
    check(row_text(ScreenCopy, 4, static_cast<int>(BannerNotices[1].size()) + 1) ==
              std::string(BannerNotices[1]) + ".",
          "second notice line ends with a point");
    check(SavedCursorX == 1 && SavedCursorY == 7, "saved cursor below the banner");
    // Then the screen was cleared in light gray on black.
    check(row_text(platform::TextScreen, 1, 80) == std::string(80, ' '), "screen cleared");
    check(attribute_at(platform::TextScreen, 80, 25) == 0x07, "cleared in light gray");
    check(platform::where_x() == 1 && platform::where_y() == 1, "cursor home");

    // The store: the predefined names, then INKEY$, KEYPRESSED and the loop-exit flags.
    check(LastVariable == 20, "21 predefined names");
    for (std::size_t i = 0; i < PredefinedNames.size(); ++i)
        check(VariableNames[i].view() == PredefinedNames[i].name &&
                  VariableValue(i).view() == PredefinedNames[i].value,
              "predefined name in its slot");
    // Slot 20 was the last before this statement. The poll variables take 21 and 22, so QUIT[1] is
    // expected in slot 23 and QUIT[23] in slot 45.
    ExecuteCommand("DIM QUIT[23]");
    check(VariableNames[21].view() == "INKEY$" && VariableNames[22].view() == "KEYPRESSED", "poll variables");
    for (int i = 1; i <= 23; ++i)
        check(VariableNames[static_cast<std::size_t>(22 + i)].view() == "QUIT[" + std::to_string(i) + "]" &&
                  VariableValue(22 + i).view() == "0",
              "loop-exit flag");
    check(ForLoopIndex[0] == -1 && ForLoopIndex[51] == -1, "loop counters start at -1");

    // RestoreScreen brings back the banner and the cursor below it, also from graphics.
    platform::goto_xy(40, 20);
    platform::write_text("program output");
    StartGraphics();
    RestoreScreen();
    check(platform::TextScreen == ScreenCopy, "restored screen");
    check(platform::Console.mode == platform::VideoMode::Text, "restored text mode");
    check(platform::where_x() == 1 && platform::where_y() == 7, "restored cursor");
    // Leaves at once, without destructors or exit handlers; standard error is unbuffered, so the
    // messages are already out.
    std::_Exit(failures);
}

TEST(ProgramStartup, BannerScreenCopyAndStoreAfterStartUp)
{
    EXPECT_EXIT(check_start_up(), ::testing::ExitedWithCode(0), "^$");
}

TEST(RuntimeErrorPath, EndsTheProgramWithItsCodeAndNamesTheStatement)
{
    EXPECT_EXIT(
        {
            StartProgram(testing::StreamStart());
            ExecuteCommand("DIM A[1E20]");
        },
        ::testing::ExitedWithCode(207), "^Runtime error 207 at DIM A\\[1E20\\]: invalid operation\\.\n$");
    // 3e9 lies above 2147483647, the largest 32-bit integer. No statement has run in this child,
    // so the message gives start-up as the place.
    EXPECT_EXIT((void)RoundToInt32(3e9), ::testing::ExitedWithCode(207),
                "Runtime error 207 at start-up: invalid operation\\.");
    EXPECT_EXIT((void)CheckRange(2e38), ::testing::ExitedWithCode(205), "Runtime error 205");
}

} // namespace
} // namespace orvan
