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

// The text a terminfo string stands for, as tputs gives it: padding ("$<2>") is taken out or
// made into pad characters, never written as it stands.
inline std::string* terminfo_output = nullptr;
inline int append_terminfo_character(int c)
{
    terminfo_output->push_back(static_cast<char>(c));
    return c;
}
inline void append_terminfo(std::string& out, const char* text)
{
    terminfo_output = &out;
    Curses->tputs(text, 1, append_terminfo_character);
    terminfo_output = nullptr;
}

inline void append_capability(std::string& out, const char* name)
{
    if (const char* text = capability(name))
        append_terminfo(out, text);
}

} // namespace orvan::platform
