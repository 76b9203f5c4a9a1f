#include "line_editor.h"

#include "../platform/clock.h"
#include "../platform/console.h"
#include "../platform/display.h"
#include "../platform/graphics_frame.h"
#include "../platform/keyboard.h"
#include "../platform/pc_keys.h"
#include "../platform/screen_memory.h"
#include "../platform/typed_keys.h"
#include "console_state.h"

#include <algorithm>
#include <string>

namespace orvan {
namespace {

using namespace platform;

// The field's cells are written where the console's character output would write them (the
// screen memory, or the frame on the graphics screen through the BIOS), but one by one
// without moving the cursor and without interpreting control characters. Through the
// console's output a typed Ctrl+G would ring the bell and a Ctrl+J move the rest of the field
// down (and scroll the screen on the last row) at every blink, and a cell in column 80 would
// wrap the cursor and scroll on the last row; here a control character shows as its glyph.
void put_cell(int column, int row, std::uint8_t c)
{
    if (Console.mode == VideoMode::Graphics && !Console.direct_video) {
        graphics_text_draw(column, row, c, Console.attribute);
    } else {
        auto offset = static_cast<std::size_t>(cell_offset(column, row));
        TextScreen[offset] = c;
        TextScreen[offset + 1] = Console.attribute;
    }
}

// Writes the characters from column, row rightwards; cells off the screen are left out, so
// nothing goes beyond column 80. The cursor is left after the last cell written, as the
// console's output would leave it (or on column 80 for a run that ends there).
void draw_run(int column, int row, std::string_view chars)
{
    if (row < 1 || row > ScreenRows || chars.empty())
        return;
    if (column < 1) {
        auto hidden = static_cast<std::size_t>(1 - column);
        if (hidden >= chars.size())
            return;
        chars.remove_prefix(hidden);
        column = 1;
    }
    if (column > ScreenColumns)
        return;
    chars = chars.substr(0, static_cast<std::size_t>(ScreenColumns - column + 1));
    for (char c : chars)
        put_cell(column++, row, static_cast<std::uint8_t>(c));
    goto_xy(std::min(column, ScreenColumns), row);
    display().screen_changed();
}

struct Field {
    int column;
    int row;
    int width;
};

void draw_field(const Field& field, const ShortText& text)
{
    draw_run(field.column, field.row, text.view().substr(0, static_cast<std::size_t>(field.width)));
}

// One blink: the block and a blank at the cursor, then the field again.
void blink(const Field& field, const ShortText& text, int index, bool shown)
{
    int cell = field.column + index;
    if (shown) {
        constexpr char block_and_blank[] = {static_cast<char>(BlinkBlock), ' '};
        draw_run(cell, field.row, std::string_view(block_and_blank, 2));
        goto_xy(cell, field.row);
    }
    delay(BlinkShownMs);
    if (shown) {
        draw_field(field, text);
        goto_xy(cell, field.row);
    }
    delay(BlinkHiddenMs);
}

// Where the keys of one line come from: the keyboard, or a line read from standard input. A
// key source is called for the next key; an exhausted one gives Enter.
template <typename NextKey>
void apply_field_key(std::uint8_t key, const Field& field, ShortText& text, int& index, NextKey& next_key,
                     bool draws)
{
    switch (key) {
    case KeyBackspace:
        if (index > 0)
            text.erase(index - 1, 1);
        text.append(' ');
        if (index > 0)
            --index;
        return;
    case 0:
        break;
    default:
        // Every other character, control characters included, is inserted at the cursor; a
        // full text loses its last character.
        text.insert(index, static_cast<char>(key));
        if (index < field.width - 1)
            ++index;
        return;
    }
    std::uint8_t scan = next_key();
    switch (scan) {
    case ScanLeft:
        if (index > 0)
            --index;
        break;
    case ScanRight:
        if (index < field.width - 1)
            ++index;
        break;
    case ScanHome:
        index = 0;
        break;
    case ScanEnd:
        // Just after the last non-blank cell of the field: one past the field when its last
        // cell is taken, the first cell when it is blank.
        index = field.width;
        while (index > 0 && text.at(index) == ' ')
            --index;
        break;
    case ScanDelete:
        text.append(' ');
        text.erase(index, 1);
        break;
    default:
        if (draws) {
            goto_xy(1, 1);
            write_char(scan);
        }
        break;
    }
}

template <typename NextKey> void apply_hidden_key(std::uint8_t key, ShortText& text, NextKey& next_key)
{
    if (key == 0)
        (void)next_key(); // an extended key has no cell to act on
    else if (key == KeyBackspace)
        text.truncate(text.length() - 1);
    else
        text.append(static_cast<char>(key));
}

// The text padded to the field and the cursor just after it, as the editing starts.
int start_editing(ShortText& text, int width)
{
    int index = text.length();
    while (text.length() < std::min(width, ShortText::Capacity))
        text.append(' ');
    return index;
}

void finish_editing(ShortText& text)
{
    while (!text.empty() && text.back() == ' ')
        text.truncate(text.length() - 1);
}

// One key's action; false when it ends the editing.
template <typename NextKey>
bool apply_key(std::uint8_t key, const Field& field, ShortText& text, int& index, NextKey& next_key,
               bool draws)
{
    if (key == KeyEnter || key == KeyEscape)
        return false;
    if (field.width > 0)
        apply_field_key(key, field, text, index, next_key, draws);
    else
        apply_hidden_key(key, text, next_key);
    return true;
}

} // namespace

void EditLine(int column, int row, ShortText& text, int width)
{
    QuietConsole quiet;
    const Field field{column, row, width};
    const bool shown = width > 0;
    int index = start_editing(text, width);
    auto next_key = [] { return read_key(); };

    for (bool editing = true;;) {
        set_text_background(static_cast<std::uint8_t>(PaperColour));
        set_text_colour(static_cast<std::uint8_t>(InkColour));
        if (shown)
            draw_field(field, text);
        if (!editing)
            break;
        while (!key_waiting_for_line())
            blink(field, text, index, shown);
        // Every key already waiting is taken before the field is drawn and blinks again, so a
        // paste appears at once.
        do
            editing = apply_key(read_key(), field, text, index, next_key, true);
        while (editing && key_waiting());
    }
    finish_editing(text);
}

void EditKeys(std::string_view keys, ShortText& text, int width)
{
    const Field field{1, 1, width};
    int index = start_editing(text, width);
    std::size_t at = 0;
    auto next_key = [&] { return at < keys.size() ? static_cast<std::uint8_t>(keys[at++]) : KeyEnter; };
    while (apply_key(next_key(), field, text, index, next_key, false)) {
    }
    finish_editing(text);
}

bool EditStreamLine(ShortText& text, int width)
{
    std::string keys;
    bool ended = false;
    while (!ended && typed_keys_left()) {
        std::uint8_t key = read_key();
        keys.push_back(static_cast<char>(key));
        if (key == 0)
            keys.push_back(static_cast<char>(read_key()));
        else
            ended = key == KeyEnter || key == KeyEscape;
    }
    bool read = ended || !keys.empty();
    if (!ended) {
        ShortText line;
        if (display().read_input_line(line)) {
            keys.append(line.view());
            read = true;
        }
    }
    EditKeys(keys, text, width);
    return read;
}

} // namespace orvan
