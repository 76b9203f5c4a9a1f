#pragma once
// A stream display whose standard input is a script of lines, as INPUT reads it there, and
// which keeps what is written; tests that need more of a display add it in a class of their own.

#include "runtime/base/short_text.h"
#include "runtime/platform/display.h"

#include <deque>
#include <string>
#include <string_view>

namespace orvan::testing {

class ScriptedStream : public platform::Display {
  public:
    [[nodiscard]] platform::DisplayKind kind() const override { return platform::DisplayKind::Stream; }
    [[nodiscard]] bool reads_standard_input() const override { return true; }
    bool read_input_line(ShortText& line) override
    {
        if (lines.empty())
            return false;
        line = ShortText(lines.front());
        lines.pop_front();
        return true;
    }
    void text_output(std::string_view bytes) override { output.append(bytes); }
    void line_end() override { output.push_back('\n'); }

    std::deque<std::string> lines;
    std::string output;
};

} // namespace orvan::testing
