#pragma once
// A child's output shown on the program's own screen, for displays where the child has no
// screen of its own (the window): its bytes, read as UTF-8, become console output in code
// page 437, as a DOS command's output would land on the PC's screen.

#include "code_page_437.h"

#include <string_view>

namespace orvan::platform {

class ChildOutputRelay {
  public:
    // Writes the characters the bytes complete to the console. A character cut between two
    // calls is kept until the next one.
    void feed(std::string_view bytes);

  private:
    void show(char32_t code_point);

    Utf8Reader m_utf8;
};

} // namespace orvan::platform
