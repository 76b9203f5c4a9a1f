#pragma once
// The stream display: standard output is not a terminal. The program's screen output goes to
// standard output as plain text in order, each line end as "\n", with no banner and no escape
// codes; cursor moves, colours and clears write nothing. Keys and lines come from standard
// input. Output is buffered and flushed before input is read, before a child process runs
// and at exit. A program that keeps reading after the end of its input is ended (see
// ended_input.h). SIGTERM, SIGINT, SIGHUP and SIGQUIT end the program through its exit path at
// its next keyboard poll, or at once in whatever it waits for, so nothing it wrote is lost.
//
// The characters above 127 go out as UTF-8 and come in from it by default (stream_encoding.h):
// a UTF-8 character read is one code page 437 character, "?" when there is none (or when it is
// one that shows a line end), and so is a byte that is no part of a UTF-8 character. The
// characters below 128 go and come as they are.

#include "code_page_437.h"
#include "display.h"
#include "stream_encoding.h"

#include <array>
#include <cstddef>

namespace orvan::platform {

class StreamDisplay final : public Display {
  public:
    StreamDisplay(int output_fd, int input_fd);

    // Automatic stands for UTF-8.
    void set_encoding(StreamEncoding encoding) { m_utf8 = encoding != StreamEncoding::CodePage437; }

    [[nodiscard]] DisplayKind kind() const override { return DisplayKind::Stream; }
    void text_output(std::string_view bytes) override;
    void line_end() override;
    [[nodiscard]] bool reads_standard_input() const override { return true; }
    int read_input_key() override;
    bool read_input_line(ShortText& line) override;
    [[nodiscard]] bool input_ended() override;
    // The keyboard poll and the waits take up a signal that arrived.
    void pump_input() override { check_signals(); }
    [[nodiscard]] bool needs_pump() const override { return true; }
    void present() override { check_signals(); }
    void suspend() override;
    void resume() override;
    void flush() override;
    void shutdown() override;

  private:
    void check_signals();
    int next_input_byte();
    int next_input_character();
    void put(std::string_view bytes);

    int m_output_fd;
    int m_input_fd;
    // Only the bytes before m_output_used and between m_input_at and m_input_end are read, so
    // the buffers are not cleared first (clearing 68 KB was a tenth of a program's start-up).
    std::array<char, 1 << 16> m_output;
    std::size_t m_output_used = 0;
    std::array<char, 4096> m_input;
    std::size_t m_input_at = 0;
    std::size_t m_input_end = 0;
    bool m_input_ended = false;
    bool m_utf8 = true;
    Utf8Reader m_input_utf8;
};

// The stream display on standard output and standard input: the display until another is
// selected, and the last resort of the selection.
[[nodiscard]] StreamDisplay& standard_stream_display();

} // namespace orvan::platform
