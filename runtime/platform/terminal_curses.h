#pragma once
// ncursesw for the terminal display's files: the library as the display loaded it when it
// opened (curses_library.h, which also gives its types and constants), and its terminfo
// strings.

#include "curses_library.h"

#include <string>

namespace orvan::platform {

// Set by the display when it opens, before any of its parts runs.
inline const CursesLibrary* Curses = nullptr;

// A terminfo string capability, or nullptr when the terminal has none.
[[nodiscard]] inline const char* capability(const char* name)
{
    char* text = Curses->tigetstr(name);
    return text == reinterpret_cast<char*>(-1) ? nullptr : text;
}

inline void append_capability(std::string& out, const char* name)
{
    if (const char* text = capability(name))
        out += text;
}

} // namespace orvan::platform
