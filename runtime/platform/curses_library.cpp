/*
 * Fills one table with the addresses of the ncursesw functions and variables, looked up by name at
 * run time. The public function runs the loader once and keeps the table, the outcome and the
 * failure text in static variables. Later calls only hand out that stored result, so a failed load
 * is not tried again.
 */
#include "curses_library.h"

#include "loaded_library.h"

namespace orvan::platform {
namespace {

bool load(CursesLibrary& curses, std::string& why_not)
{
    // libtinfo's functions (cbreak, tigetstr, ...) are found through libncursesw, which
    // depends on it.
    void* library = open_library("libncursesw.so.6", why_not);
    // Without the library no lookup is made, and the table keeps its null pointers.
    if (!library)
        return false;
    // The && chain stops at the first name that is not found: if "cbreak" is missing,
    // assume_default_colors and beep are already set and the fields after them stay null. The last
    // three names are variables, so the table holds their addresses and a reader sees the values
    // curses sets later.
    return find_symbol(library, "assume_default_colors", curses.assume_default_colors, why_not) &&
           find_symbol(library, "beep", curses.beep, why_not) &&
           find_symbol(library, "cbreak", curses.cbreak, why_not) &&
           find_symbol(library, "curs_set", curses.curs_set, why_not) &&
           find_symbol(library, "delscreen", curses.delscreen, why_not) &&
           find_symbol(library, "endwin", curses.endwin, why_not) &&
           find_symbol(library, "getmaxx", curses.getmaxx, why_not) &&
           find_symbol(library, "getmaxy", curses.getmaxy, why_not) &&
           find_symbol(library, "has_colors", curses.has_colors, why_not) &&
           find_symbol(library, "init_pair", curses.init_pair, why_not) &&
           find_symbol(library, "intrflush", curses.intrflush, why_not) &&
           find_symbol(library, "keypad", curses.keypad, why_not) &&
           find_symbol(library, "mvwadd_wch", curses.mvwadd_wch, why_not) &&
           find_symbol(library, "mvwaddnstr", curses.mvwaddnstr, why_not) &&
           find_symbol(library, "mvwins_wch", curses.mvwins_wch, why_not) &&
           find_symbol(library, "newterm", curses.newterm, why_not) &&
           find_symbol(library, "noecho", curses.noecho, why_not) &&
           find_symbol(library, "nonl", curses.nonl, why_not) &&
           find_symbol(library, "resize_term", curses.resize_term, why_not) &&
           find_symbol(library, "scrollok", curses.scrollok, why_not) &&
           find_symbol(library, "set_term", curses.set_term, why_not) &&
           find_symbol(library, "setcchar", curses.setcchar, why_not) &&
           find_symbol(library, "start_color", curses.start_color, why_not) &&
           find_symbol(library, "tigetstr", curses.tigetstr, why_not) &&
           find_symbol(library, "tiparm", curses.tiparm, why_not) &&
           find_symbol(library, "tputs", curses.tputs, why_not) &&
           find_symbol(library, "wattr_set", curses.wattr_set, why_not) &&
           find_symbol(library, "wclear", curses.wclear, why_not) &&
           find_symbol(library, "wclrtoeol", curses.wclrtoeol, why_not) &&
           find_symbol(library, "wmove", curses.wmove, why_not) &&
           find_symbol(library, "wrefresh", curses.wrefresh, why_not) &&
           find_symbol(library, "stdscr", curses.stdscr, why_not) &&
           find_symbol(library, "COLORS", curses.colors, why_not) &&
           find_symbol(library, "COLOR_PAIRS", curses.color_pairs, why_not);
}

} // namespace

const CursesLibrary* load_curses_library(std::string& why_not)
{
    static CursesLibrary curses;
    // Kept apart from why_not, which belongs to one caller, so that later callers get the reason
    // too.
    static std::string failure;
    // Must come after the two statics above, because its initialiser writes into both.
    static bool loaded = load(curses, failure);
    if (!loaded)
        why_not = failure;
    // A partly filled table is never handed out; on success why_not stays untouched.
    return loaded ? &curses : nullptr;
}

} // namespace orvan::platform
