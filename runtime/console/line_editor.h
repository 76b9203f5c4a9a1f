#pragma once
// EditLine: one line of text typed and edited in a field on one screen row, always in insert
// mode, with a blinking block cursor, ended by Enter or Escape. The field is drawn in
// PaperColour and InkColour where the console's character output draws (through the BIOS on
// the graphics screen too), cell by cell: a typed control character shows as its glyph
// instead of ringing the bell or moving the cursor at every blink. The drawing never reaches
// the text stream of the display.

#include "../base/short_text.h"

#include <string_view>

namespace orvan {

// The blink: the block shows this long, then the field without it.
inline constexpr int BlinkShownMs = 37;
inline constexpr int BlinkHiddenMs = 47;

// The character of the blinking block (a shaded block in code page 437).
inline constexpr unsigned char BlinkBlock = 177;

// Edits text in a field whose first cell is at column, row (from 1) and which shows width
// cells; on return text holds the edited line without trailing blanks, and the cursor stands
// on the field's row.
//
// Characters pushed past the field's last cell stay in the text, hidden; Delete and Backspace
// bring them back. Nothing is drawn beyond column 80 (the blink's blank after a cursor in
// column 80 is left out, and no cell of column 80 wraps or scrolls the screen).
//
// A width of 0 or less (INPUT with the cursor in column 80) has no cell to show: nothing is
// drawn, typed characters are appended up to 255, Backspace removes the last one, extended
// keys are ignored, and Enter or Escape ends.
void EditLine(int column, int row, ShortText& text, int width);

// The same editing with the keys given, without drawing: text becomes what EditLine gives for
// these keys in a field of width cells. Keys after an Enter or Escape are left alone; keys
// that run out end the editing as an Enter would. A stream (standard input not a keyboard)
// edits its lines this way, so that INPUT's value does not depend on the display.
void EditKeys(std::string_view keys, ShortText& text, int width);

// INPUT's line on a display that reads standard input: the typed keys (typed_keys.h) up to an
// Enter or Escape, then, when they run out first, one line of standard input, edited by
// EditKeys. False when there was nothing to read (the end of input); text is then empty.
bool EditStreamLine(ShortText& text, int width);

} // namespace orvan
