#include "terminal_cells.h"

#include "code_page_437.h"

#include <cwchar>

namespace orvan::platform {
namespace {

// PC colours in ANSI order (the PC has blue where ANSI has red), and the same colours as the
// 256-colour palette's nearest entries to the VGA's, which look like the real screen whatever
// the terminal's own 16 colours are.
constexpr std::array<short, 16> AnsiColour{0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
constexpr std::array<short, 16> VgaColour{16,  19, 34, 37, 124, 127, 130, 248,
                                          240, 63, 83, 87, 203, 207, 227, 231};

} // namespace

void TerminalCells::set_up()
{
    set_up_colours();
    set_up_glyphs();
}

void TerminalCells::set_up_colours()
{
    if (!Curses->has_colors() || Curses->start_color() != OK)
        return;
    if (*Curses->colors >= 256 && *Curses->color_pairs > 128)
        m_palette = Palette::Vga;
    else if (*Curses->colors >= 16 && *Curses->color_pairs > 128)
        m_palette = Palette::Sixteen;
    else if (*Curses->colors >= 8 && *Curses->color_pairs >= 64)
        m_palette = Palette::Eight;
    else
        return;
    int foregrounds = m_palette == Palette::Eight ? 8 : 16;
    m_small_pair_table = m_palette == Palette::Eight && *Curses->color_pairs <= 64;
    if (m_small_pair_table)
        Curses->assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    for (int background = 0; background < 8; ++background) {
        for (int foreground = 0; foreground < foregrounds; ++foreground) {
            short pair = colour_pair(foreground, background);
            if (pair == 0)
                continue;
            const auto& table = m_palette == Palette::Vga ? VgaColour : AnsiColour;
            Curses->init_pair(pair, table[static_cast<std::size_t>(foreground)],
                              table[static_cast<std::size_t>(background)]);
        }
    }
}

short TerminalCells::colour_pair(int foreground, int background) const
{
    if (m_palette == Palette::None)
        return 0;
    if (m_palette != Palette::Eight)
        return static_cast<short>(1 + background * 16 + foreground);
    int index = background * 8 + (foreground & 7);
    if (!m_small_pair_table)
        return static_cast<short>(1 + index);
    // Pairs 1 to 63 only: light gray on black (index 7) is the default pair 0, and black on
    // black takes its number.
    if (index == 7)
        return 0;
    return static_cast<short>(index == 0 ? 7 : index);
}

void TerminalCells::set_up_glyphs()
{
    for (int c = 0; c < 256; ++c) {
        auto glyph = static_cast<wchar_t>(cp437_to_unicode(static_cast<std::uint8_t>(c)));
        // A character the terminal would not show in one cell would shift the rest of the row.
        if (c == 0 || c == 255 || wcwidth(glyph) != 1)
            glyph = c == 0 || c == 255 ? L' ' : L'?';
        m_glyphs[static_cast<std::size_t>(c)] = glyph;
    }
}

cchar_t TerminalCells::curses_cell(std::uint8_t c, std::uint8_t attribute) const
{
    int foreground = attribute & 0x0F;
    int background = (attribute >> 4) & 0x07;
    attr_t attributes = A_NORMAL;
    if (attribute & 0x80)
        attributes |= A_BLINK;
    if (m_palette == Palette::Eight || m_palette == Palette::None) {
        if (foreground >= 8)
            attributes |= A_BOLD;
        if (m_palette == Palette::None && background != 0)
            attributes |= A_REVERSE;
    }
    wchar_t text[2] = {m_glyphs[c], L'\0'};
    cchar_t cell;
    Curses->setcchar(&cell, text, attributes, colour_pair(foreground, background), nullptr);
    return cell;
}

void TerminalCells::append_attribute(std::string& out, std::uint8_t attribute) const
{
    append_capability(out, "sgr0");
    // Light gray on black is the terminal's own colours, so the rows read like any command's
    // output; black backgrounds are left to the terminal too.
    if (attribute == 0x07 || m_palette == Palette::None)
        return;
    int foreground = attribute & 0x0F;
    int background = (attribute >> 4) & 0x07;
    const char* set_foreground = capability("setaf");
    const char* set_background = capability("setab");
    const auto& table = m_palette == Palette::Vga ? VgaColour : AnsiColour;
    if (m_palette == Palette::Eight && foreground >= 8)
        append_capability(out, "bold");
    if (set_foreground) {
        int colour =
            table[static_cast<std::size_t>(m_palette == Palette::Eight ? foreground & 7 : foreground)];
        append_terminfo(out, Curses->tiparm(set_foreground, colour));
    }
    if (set_background && background != 0)
        append_terminfo(out, Curses->tiparm(set_background,
                                            static_cast<int>(table[static_cast<std::size_t>(background)])));
    if (attribute & 0x80)
        append_capability(out, "blink");
}

} // namespace orvan::platform
