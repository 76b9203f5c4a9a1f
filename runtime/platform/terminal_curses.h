#pragma once
// ncursesw for the terminal display's files, and its terminfo strings. Functions only, no
// macros: ncurses' macros (move, clear, refresh, ...) would rename ours.

#include <string>

#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

namespace orvan::platform {

// A terminfo string capability, or nullptr when the terminal has none.
[[nodiscard]] inline const char* capability(const char* name)
{
    char* text = tigetstr(name);
    return text == reinterpret_cast<char*>(-1) ? nullptr : text;
}

inline void append_capability(std::string& out, const char* name)
{
    if (const char* text = capability(name))
        out += text;
}

} // namespace orvan::platform
