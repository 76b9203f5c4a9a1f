#include "error_window.h"

#include "../base/error_state.h"
#include "../base/numbers.h"
#include "../base/runtime_error.h"
#include "../platform/atomic_file.h"
#include "../platform/console.h"
#include "../platform/display.h"
#include "../platform/keyboard.h"
#include "../platform/screen_memory.h"

#include <array>
#include <cstdio>

namespace orvan {

namespace {

// Window geometry on the 80 x 25 screen, columns and rows from 1.
constexpr int FrameLeft = 16;
constexpr int FrameTop = 6;
constexpr int FrameRight = 67;
constexpr int FrameLimit = 17; // the bottom line is on row 16
constexpr int InteriorWidth = FrameRight - FrameLeft - 1;
constexpr int HeadingColumn = 21;
constexpr int HeadingRow = 11;
constexpr int MessageColumn = 23;
constexpr int MessageRow = 13;

constexpr std::uint8_t Black = 0;
constexpr std::uint8_t LightGray = 7;
constexpr std::uint8_t Yellow = 14;

// Code page 437 box-drawing characters.
constexpr std::uint8_t TopLeft = 218;
constexpr std::uint8_t TopRight = 191;
constexpr std::uint8_t BottomLeft = 192;
constexpr std::uint8_t BottomRight = 217;
constexpr std::uint8_t Horizontal = 196;
constexpr std::uint8_t Vertical = 179;

// The screen file appears whole or not at all, so a failed save never leaves half a screen
// for the restore to show.
void save_screen_file()
{
    platform::AtomicFile file;
    std::string reason;
    if (!file.open(ErrorScreenFile, platform::FileKind::Data, reason))
        RuntimeError(RuntimeErrorCode::FileAccess, "cannot create SCREEN_2.BIN");
    std::size_t written = std::fwrite(platform::TextScreen.data(), 1, platform::ScreenBytes, file.stream());
    if (written != platform::ScreenBytes || !file.commit(reason))
        RuntimeError(RuntimeErrorCode::DiskWrite, "cannot write SCREEN_2.BIN");
}

// FIXME: the platform layer has no byte-file reader yet, so the screen file is read back with
// the standard C streams here.
void restore_screen_file()
{
    std::FILE* file = std::fopen(ErrorScreenFile, "rb");
    if (file == nullptr)
        RuntimeError(RuntimeErrorCode::FileAccess, "cannot open SCREEN_2.BIN");
    // Read into a copy first, so that a short file leaves the screen as the window drew it.
    std::array<std::uint8_t, platform::ScreenBytes> saved;
    std::size_t read = std::fread(saved.data(), 1, platform::ScreenBytes, file);
    std::fclose(file);
    if (read != platform::ScreenBytes)
        RuntimeError(RuntimeErrorCode::DiskRead, "cannot read SCREEN_2.BIN back");
    platform::TextScreen = saved;
    platform::display().screen_changed();
}

void write_horizontal_line(int left, int row, int right, std::uint8_t first, std::uint8_t last)
{
    platform::goto_xy(left, row);
    platform::write_char(first);
    for (int column = left + 1; column <= right - 1; ++column)
        platform::write_char(Horizontal);
    platform::write_char(last);
}

} // namespace

void DirectWrite(std::string_view text)
{
    int x = platform::where_x();
    int y = platform::where_y();
    std::uint8_t attribute = platform::Console.attribute;
    for (char c : text) {
        auto offset = static_cast<std::size_t>(platform::cell_offset(x, y));
        platform::TextScreen[offset] = static_cast<std::uint8_t>(c);
        platform::TextScreen[offset + 1] = attribute;
        if (++x > platform::ScreenColumns) {
            x = 1;
            if (++y > platform::ScreenRows) {
                platform::scroll_memory_up_keep_last_row();
                y = platform::ScreenRows;
            }
        }
    }
    platform::display().screen_changed();
}

void DrawFrame(int left, int top, int right, int limit)
{
    platform::set_text_background(LightGray);
    platform::set_text_colour(Black);
    write_horizontal_line(left, top, right, TopLeft, TopRight);
    write_horizontal_line(left, limit - 1, right, BottomLeft, BottomRight);
    for (int row = top + 1; row <= limit - 2; ++row) {
        platform::goto_xy(left, row);
        platform::write_char(Vertical);
        platform::goto_xy(right, row);
        platform::write_char(Vertical);
    }
}

void ShowError(std::string_view message)
{
    if (!ErrorWindowOn)
        return;
    // The window is drawn on the screen only, never echoed to the text stream.
    platform::QuietConsole quiet;
    save_screen_file();

    DrawFrame(FrameLeft, FrameTop, FrameRight, FrameLimit);
    constexpr std::string_view Blanks = "                                                  ";
    static_assert(Blanks.size() == InteriorWidth);
    for (int row = FrameTop + 1; row <= FrameLimit - 2; ++row) {
        platform::goto_xy(FrameLeft + 1, row);
        DirectWrite(Blanks);
    }

    ShortText heading("E R R O R LOG-; error at line ");
    char number[24];
    int length = WriteDecimal(ErrorLine, number);
    heading.append(std::string_view(number, static_cast<std::size_t>(length)));
    heading.append(" ...");
    platform::goto_xy(HeadingColumn, HeadingRow);
    DirectWrite(heading.view());

    platform::set_text_colour(Yellow);
    platform::goto_xy(MessageColumn, MessageRow);
    DirectWrite(message);

    platform::display().present();
    // One key code is taken: the second code of an extended key stays for the program.
    (void)platform::read_key();

    restore_screen_file();
}

} // namespace orvan
