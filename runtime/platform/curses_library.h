#pragma once
// ncursesw for the terminal display, loaded when the terminal display starts (see
// loaded_library.h). Its types and constants come from its header; its functions and
// variables are reached through the table.

// Functions only, no macros: ncurses' macros (move, clear, refresh, ...) would rename ours.
#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include <string>

namespace orvan::platform {

struct CursesLibrary {
    decltype(&::assume_default_colors) assume_default_colors = nullptr;
    decltype(&::beep) beep = nullptr;
    decltype(&::cbreak) cbreak = nullptr;
    decltype(&::curs_set) curs_set = nullptr;
    decltype(&::delscreen) delscreen = nullptr;
    decltype(&::endwin) endwin = nullptr;
    decltype(&::getmaxx) getmaxx = nullptr;
    decltype(&::getmaxy) getmaxy = nullptr;
    decltype(&::has_colors) has_colors = nullptr;
    decltype(&::init_pair) init_pair = nullptr;
    decltype(&::intrflush) intrflush = nullptr;
    decltype(&::keypad) keypad = nullptr;
    decltype(&::mvwadd_wch) mvwadd_wch = nullptr;
    decltype(&::mvwaddnstr) mvwaddnstr = nullptr;
    decltype(&::mvwins_wch) mvwins_wch = nullptr;
    decltype(&::newterm) newterm = nullptr;
    decltype(&::noecho) noecho = nullptr;
    decltype(&::nonl) nonl = nullptr;
    decltype(&::resize_term) resize_term = nullptr;
    decltype(&::scrollok) scrollok = nullptr;
    decltype(&::set_term) set_term = nullptr;
    decltype(&::setcchar) setcchar = nullptr;
    decltype(&::start_color) start_color = nullptr;
    decltype(&::tigetstr) tigetstr = nullptr;
    decltype(&::tiparm) tiparm = nullptr;
    int (*tputs)(const char*, int, int (*)(int)) = nullptr; // term.h, whose macros would clash
    decltype(&::wattr_set) wattr_set = nullptr;
    decltype(&::wclear) wclear = nullptr;
    decltype(&::wclrtoeol) wclrtoeol = nullptr;
    decltype(&::wmove) wmove = nullptr;
    decltype(&::wrefresh) wrefresh = nullptr;
    WINDOW** stdscr = nullptr;
    int* colors = nullptr;
    int* color_pairs = nullptr;
};

// The library, loaded on the first call; nullptr, with the reason in why_not, when it cannot
// be loaded (then every later call says the same).
[[nodiscard]] const CursesLibrary* load_curses_library(std::string& why_not);

} // namespace orvan::platform
