#pragma once
// Terminal input to PC key codes. A terminal sends bytes: UTF-8 characters, control codes and
// escape sequences for the cursor, editing and function keys. The decoder turns them into the
// codes a program reads on the PC keyboard: a character as its code page 437 code, an
// extended key as 0 followed by its scan code. It is pure: the terminal display feeds it what
// it reads and hands the codes to the keyboard queue.
//
// A lone Escape at the end of what arrived is the Escape key at once, without waiting for a
// sequence that might follow: a terminal writes a whole sequence in one go, so its bytes arrive
// together. Only a sequence that has visibly begun (Escape and "[" or "O") or a UTF-8 character
// cut in two waits for its rest; flush() gives up on it when no more input comes.

#include "code_page_437.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvan::platform {

// Where decoded key codes go, in order.
class KeySink {
  public:
    virtual void key(std::uint8_t code) = 0;
    void extended(std::uint8_t scan_code)
    {
        key(0);
        key(scan_code);
    }

  protected:
    ~KeySink() = default;
};

class KeyDecoder {
  public:
    // Decodes the bytes; every complete key goes to the sink.
    void feed(std::string_view bytes, KeySink& sink);
    // No more input came: a waiting Escape sequence is given up (its Escape is a key, the
    // rest is read as typed), a cut UTF-8 character is dropped.
    void flush(KeySink& sink);
    // True while the bytes of an unfinished sequence or character wait for their rest.
    [[nodiscard]] bool pending() const { return m_length > 0 || m_utf8.pending(); }
    void reset()
    {
        m_length = 0;
        m_utf8.reset();
        m_discarding = false;
    }

  private:
    void byte(std::uint8_t b, KeySink& sink);
    void plain(std::uint8_t b, KeySink& sink);
    void finish_sequence(KeySink& sink);

    // The unfinished sequence, starting with Escape.
    static constexpr std::size_t MaxPending = 32;
    std::array<std::uint8_t, MaxPending> m_pending{};
    std::size_t m_length = 0;
    Utf8Reader m_utf8;         // the unfinished UTF-8 character
    bool m_discarding = false; // inside a sequence too long for any key: skipped to its end
};

// Finds the terminal's report of its cursor, Escape [ row ; column R, in what the terminal sent,
// and takes it out; keys typed meanwhile stay in the text. False when there is none.
bool take_cursor_report(std::string& input, int& row, int& column);

} // namespace orvan::platform
