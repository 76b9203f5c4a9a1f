#include "runtime/base/program_exit.h"
#include "runtime/platform/stream_display.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace orvan::platform {
namespace {

TEST(StreamDisplay, WritesPlainTextAndReadsLinesWithAnyLineEnd)
{
    int out[2];
    int in[2];
    ASSERT_EQ(pipe(out), 0);
    ASSERT_EQ(pipe(in), 0);
    const char typed[] = "first\r\nsecond\nthird\rlast";
    ASSERT_EQ(write(in[1], typed, sizeof typed - 1), static_cast<ssize_t>(sizeof typed - 1));
    close(in[1]);
    {
        StreamDisplay stream(out[1], in[0]);
        stream.text_output("A\x01");
        stream.line_end();
        ShortText line;
        for (std::string_view expected : {"first", "second", "third", "last"}) {
            ASSERT_TRUE(stream.read_input_line(line));
            EXPECT_EQ(line.view(), expected);
        }
        EXPECT_FALSE(stream.read_input_line(line));
        EXPECT_EQ(stream.read_input_key(), -1);
    }
    close(out[1]);
    char shown[16] = {};
    EXPECT_EQ(read(out[0], shown, sizeof shown), 3);
    EXPECT_EQ(std::string(shown), "A\x01\n");
    close(out[0]);
    close(in[0]);
}

void mark_exit_path()
{
    std::fputs("exit path ran\n", stderr);
}

TEST(StreamDisplay, AReaderThatGoesAwayEndsTheProgramQuietlyThroughTheExitPath)
{
    EXPECT_EXIT(
        {
            int out[2];
            if (pipe(out) != 0)
                std::_Exit(9);
            close(out[0]);
            StreamDisplay stream(out[1], STDIN_FILENO);
            AddExitHandler(mark_exit_path);
            stream.text_output(std::string(100000, 'x'));
            stream.flush();
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(0), "^exit path ran\n$");
}

TEST(StreamDisplay, AnOutputThatFailsEndsTheProgramWithADiskWriteError)
{
    EXPECT_EXIT(
        {
            int full = open("/dev/full", O_WRONLY);
            if (full < 0)
                std::_Exit(9);
            StreamDisplay stream(full, STDIN_FILENO);
            stream.text_output("lost");
            stream.flush();
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(101),
        "Runtime error 101 at .*cannot write the output \\(No space left on device\\)");
}

} // namespace
} // namespace orvan::platform
