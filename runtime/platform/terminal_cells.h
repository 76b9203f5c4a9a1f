#pragma once
// How a cell of the PC screen (a code page 437 character and its attribute) looks in the
// terminal: its glyph, a character the terminal shows in one cell; its colours in the best
// palette the terminal has (the VGA's colours from the 256-colour palette, the terminal's own
// 16, or 8 with bold for the light ones, or none: reverse for any background); blinking. The
// same look serves curses' cells and the escape sequences of the rows left on the terminal
// at the end.

#include "terminal_curses.h"

#include <array>
#include <cstdint>
#include <string>

namespace orvan::platform {

class TerminalCells {
  public:
    // Chooses the palette and the glyphs; after curses started.
    void set_up();

    [[nodiscard]] wchar_t glyph(std::uint8_t c) const { return m_glyphs[c]; }
    [[nodiscard]] cchar_t curses_cell(std::uint8_t c, std::uint8_t attribute) const;
    // The escape sequences that switch to an attribute, from the terminal's defaults.
    void append_attribute(std::string& out, std::uint8_t attribute) const;

  private:
    enum class Palette { None, Eight, Sixteen, Vga };

    void set_up_colours();
    void set_up_glyphs();
    [[nodiscard]] short colour_pair(int foreground, int background) const;

    Palette m_palette = Palette::None;
    bool m_small_pair_table = false; // 64 pairs: white on black is pair 0
    std::array<wchar_t, 256> m_glyphs{};
};

} // namespace orvan::platform
