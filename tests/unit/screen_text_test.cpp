/*
 * Checks how the cells of a text screen become lines of UTF-8, as a string and in a file. The
 * tests start from a private blank screen and place text on it with put. The file test copies that
 * screen into the global TextScreen first, because write_screen_text is given just a path.
 */
#include "runtime/platform/screen_text.h"

#include "runtime/platform/screen_memory.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace orvan::platform {
namespace {

class ScreenTextTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // A cell is two bytes, character then attribute, hence the step of 2.
        for (int offset = 0; offset < ScreenBytes; offset += 2) {
            screen[static_cast<std::size_t>(offset)] = ' ';
            screen[static_cast<std::size_t>(offset + 1)] = 0x07;
        }
    }
    void put(int column, int row, std::string_view text, std::uint8_t attribute = 0x07)
    {
        // Nothing is clipped here, so the caller must keep the text within the screen.
        for (char c : text) {
            auto offset = static_cast<std::size_t>(cell_offset(column++, row));
            screen[offset] = static_cast<std::uint8_t>(c);
            screen[offset + 1] = attribute;
        }
    }
    [[nodiscard]] std::string line(const std::string& text, int row) const
    {
        // Rows count from 1: after that many reads, the result holds the last line read.
        std::istringstream lines(text);
        std::string result;
        for (int i = 0; i < row; ++i)
            std::getline(lines, result);
        return result;
    }

    std::array<std::uint8_t, ScreenBytes> screen{};
};

TEST_F(ScreenTextTest, BlankScreenIsTwentyFiveEmptyLines)
{
    // An empty row still gives its line end.
    EXPECT_EQ(screen_text(screen), std::string(25, '\n'));
}

TEST_F(ScreenTextTest, RowsKeepInnerBlanksAndLoseTrailingOnes)
{
    put(3, 1, "A  B   ");
    put(80, 2, "Z");
    put(1, 25, "last", 0x1E);                  // colours do not show in the text
    // The length is passed because the leading zero byte would otherwise end the text at once.
    put(10, 3, std::string_view("\0\xff", 2)); // characters that show as blanks are blanks
    std::string text = screen_text(screen);
    EXPECT_EQ(line(text, 1), "  A  B");
    EXPECT_EQ(line(text, 2), std::string(79, ' ') + "Z");
    EXPECT_EQ(line(text, 3), "");
    EXPECT_EQ(line(text, 25), "last");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
}

TEST_F(ScreenTextTest, CodePage437AsUtf8)
{
    // One byte per cell may become two or three bytes of UTF-8. The codes 0x01 and 0x7F, control
    // characters in ASCII, have visible shapes in code page 437.
    put(1, 1, "\xc9\xcd\xbb\x01\xe9\x7f");
    EXPECT_EQ(line(screen_text(screen), 1), "╔═╗☺Θ⌂");
}

TEST_F(ScreenTextTest, WritesTheScreenMemoryToAFile)
{
    TextScreen = screen;
    auto offset = static_cast<std::size_t>(cell_offset(1, 2));
    TextScreen[offset] = 0xDB;
    char path[] = "/tmp/screen_text_testXXXXXX";
    // Only the unique name is needed, so the descriptor is closed and the file opened again by its
    // path.
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_TRUE(write_screen_text(path));
    std::ifstream file(path);
    std::stringstream contents;
    contents << file.rdbuf();
    std::remove(path);
    // An empty first row, the block in row 2 and 23 empty rows make 25 lines.
    EXPECT_EQ(contents.str(), "\n█\n" + std::string(23, '\n'));
}

TEST_F(ScreenTextTest, UnwritablePathIsReported)
{
    ::testing::internal::CaptureStderr();
    // The folder does not exist, so opening fails; besides returning false, the call must name the
    // path on standard error.
    EXPECT_FALSE(write_screen_text("/nonexistent-directory/screen.txt"));
    std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("/nonexistent-directory/screen.txt"), std::string::npos);
}

} // namespace
} // namespace orvan::platform
