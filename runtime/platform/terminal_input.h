#pragma once
// The terminal display's input: the bytes of standard input decoded to PC key codes into the
// keyboard queue (key_decoder.h). A begun escape sequence waits a moment for its rest, then
// counts as the keys it began with. Before the program starts, the terminal is asked where its
// cursor is; keys typed meanwhile are kept for the program.

#include "key_decoder.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orvan::platform {

class TerminalInput final : private KeySink {
  public:
    // Asks the terminal where its cursor is (before the alternate screen is entered), so the
    // banner can appear there.
    void query_cursor();
    // Where the terminal's cursor stood, from 1; 1, 1 when it did not say.
    [[nodiscard]] int start_column() const { return m_start_column; }
    [[nodiscard]] int start_row() const { return m_start_row; }

    // Decodes whatever input is there, without waiting.
    void read_waiting();

    enum class Wait { Ready, Interrupted, Ended };
    // Waits up to timeout_ms for input (less while a sequence waits for its rest): Ready when
    // input may be there or the wait is over, Interrupted by a signal, Ended when input can
    // never come.
    [[nodiscard]] Wait wait(int timeout_ms);
    // Forgets a begun sequence (a child owned the terminal meanwhile).
    void reset();

  private:
    void key(std::uint8_t code) override;
    void decode(std::string_view bytes);

    KeyDecoder m_decoder;
    std::int64_t m_pending_since = -1;
    bool m_input_ended = false;
    std::string m_typeahead; // keys typed before the program started, met while asking for the cursor
    int m_start_column = 1;
    int m_start_row = 1;
};

} // namespace orvan::platform
