/*
 * Runs StreamDisplay on real file descriptors, with pipes standing in for standard input and
 * output. The input tests write all their bytes and close the write end first, so the display
 * meets an end of input instead of waiting. Encoding is tested both as the conversion of typed
 * bytes and as a choice between request and environment. The last two tests run in a child
 * process, because a failed write ends the program, and judge it by exit code and standard error.
 */
#include "runtime/base/program_exit.h"
#include "runtime/platform/stream_display.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace orvan::platform {
namespace {

TEST(StreamDisplay, WritesPlainTextAndReadsLinesWithAnyLineEnd)
{
    int out[2];
    int in[2];
    ASSERT_EQ(pipe(out), 0);
    ASSERT_EQ(pipe(in), 0);
    // A CR LF pair counts as one line end, so no empty line follows "first"; "last" has no line
    // end and is still returned.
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
    // Three bytes: "A", the control character unchanged, and a bare line feed from line_end.
    EXPECT_EQ(read(out[0], shown, sizeof shown), 3);
    EXPECT_EQ(std::string(shown), "A\x01\n");
    close(out[0]);
    close(in[0]);
}

// Standard input as the program reads it: lines, then single keys, from the same bytes.
struct Typed {
    std::vector<std::string> lines;
    std::vector<int> keys;
};

// Reading uses up a pipe, so each pass fills a new one. Nothing reads during the write, so the
// bytes must fit in the pipe's buffer or the write would block.
Typed read_back(const std::string& bytes, StreamEncoding encoding)
{
    Typed typed;
    for (bool as_keys : {false, true}) {
        int in[2];
        if (pipe(in) != 0)
            return typed;
        if (write(in[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            return typed;
        close(in[1]);
        int devnull = open("/dev/null", O_WRONLY);
        {
            StreamDisplay stream(devnull, in[0]);
            stream.set_encoding(encoding);
            ShortText line;
            if (as_keys)
                for (int key; (key = stream.read_input_key()) >= 0;)
                    typed.keys.push_back(key);
            else
                while (stream.read_input_line(line))
                    typed.lines.emplace_back(line.view());
        }
        close(devnull);
        close(in[0]);
    }
    return typed;
}

TEST(StreamDisplay, Utf8InputBecomesCodePage437OneCharacterAKey)
{
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
        std::vector<int> keys;
    };
    // A bad sequence gives one "?" however long it is: F4 90 80 80, past the last Unicode
    // character, is one key, not four. In the third case the cut C3 does not swallow the line feed
    // after it. Lines drop CR LF, while keys deliver both characters.
    const Case cases[] = {
        {"caf\xC3\xA9\n", {"caf\x82"}, {'c', 'a', 'f', 0x82, '\n'}},
        {"\xE2\x94\x8C\xE2\x94\x80\r\n\xC3\x9F", {"\xDA\xC4", "\xE1"}, {0xDA, 0xC4, '\r', '\n', 0xE1}},
        // None in code page 437, a line-end glyph, a stray byte, a cut character: each is "?".
        {"\xE2\x82\xAC\xE2\x99\xAA\x82\xC3\n\xC3", {"????", "?"}, {'?', '?', '?', '?', '\n', '?'}},
        // An overlong form is no character either.
        {"\xE0\x80\xAF\xF4\x90\x80\x80", {"??"}, {'?', '?'}},
        {"\x01\tA\x7F", {"\x01\tA\x7F"}, {1, '\t', 'A', 0x7F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        Typed typed = read_back(c.bytes, StreamEncoding::Utf8);
        EXPECT_EQ(typed.lines, c.lines);
        EXPECT_EQ(typed.keys, c.keys);
    }
    // In code page 437 the bytes are the characters.
    Typed raw = read_back("caf\xC3\xA9\n\x82", StreamEncoding::CodePage437);
    EXPECT_EQ(raw.lines, (std::vector<std::string>{"caf\xC3\xA9", "\x82"}));
    EXPECT_EQ(raw.keys, (std::vector<int>{'c', 'a', 'f', 0xC3, 0xA9, '\n', 0x82}));
}

TEST(StreamDisplay, ChoosesItsEncodingFromTheRequestThenTheEnvironment)
{
    struct Case {
        StreamEncoding requested;
        const char* environment; // nullptr: unset
        StreamEncoding chosen;
    };
    const Case cases[] = {
        {StreamEncoding::Automatic, nullptr, StreamEncoding::Utf8},
        {StreamEncoding::Automatic, "cp437", StreamEncoding::CodePage437},
        {StreamEncoding::Automatic, "CP437", StreamEncoding::CodePage437},
        {StreamEncoding::Automatic, "UTF-8", StreamEncoding::Utf8},
        {StreamEncoding::Automatic, "latin1", StreamEncoding::Utf8},
        {StreamEncoding::Utf8, "cp437", StreamEncoding::Utf8},
        {StreamEncoding::CodePage437, "utf8", StreamEncoding::CodePage437},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment ? c.environment : "unset");
        if (c.environment)
            setenv("ORVAN_ENCODING", c.environment, 1);
        else
            unsetenv("ORVAN_ENCODING");
        EXPECT_EQ(choose_stream_encoding(c.requested), c.chosen);
    }
    // The environment belongs to the whole process, so a leftover value would reach later tests.
    unsetenv("ORVAN_ENCODING");
}

// Writes to standard error because that is the stream EXPECT_EXIT matches.
void mark_exit_path()
{
    std::fputs("exit path ran\n", stderr);
}

TEST(StreamDisplay, AReaderThatGoesAwayEndsTheProgramQuietlyThroughTheExitPath)
{
    // With the read end closed, the write fails. Death by SIGPIPE would not count as exit code 0,
    // and the anchored pattern rejects any extra message. Code 3 means the display returned after
    // the failure, 9 that the setup failed.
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
    // On Linux, /dev/full refuses every write with ENOSPC, which gives the message its last words.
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
