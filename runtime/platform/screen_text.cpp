/*
 * Converts rows of code page 437 cells to UTF-8 lines, and writes the whole text screen to a file
 * by way of a string built in memory.
 */
#include "screen_text.h"

#include "atomic_file.h"
#include "code_page_437.h"

#include <cstdio>

namespace orvan::platform {

void append_unicode_row(std::string& text, const std::uint8_t* cells, int stride, int columns)
{
    auto blank = [](std::uint8_t c) { return c == ' ' || c == 0 || c == 0xFF; };
    int length = columns;
    // Trimming from the right keeps the blanks inside a row: "A", 0, "B", " " becomes "A B\n", and
    // a row of blanks becomes just "\n".
    while (length > 0 && blank(cells[(length - 1) * stride]))
        --length;
    char bytes[4];
    for (int i = 0; i < length; ++i) {
        std::uint8_t c = cells[i * stride];
        if (blank(c)) {
            text.push_back(' ');
            continue;
        }
        int count = encode_utf8(cp437_to_unicode(c), bytes);
        text.append(bytes, static_cast<std::size_t>(count));
    }
    text.push_back('\n');
}

std::string screen_text(std::span<const std::uint8_t, ScreenBytes> screen)
{
    std::string text;
    // Room for one byte per character; rows with longer UTF-8 forms make the string grow.
    text.reserve(ScreenRows * (ScreenColumns + 1));
    for (int row = 0; row < ScreenRows; ++row)
        append_unicode_row(text, screen.data() + row * RowBytes, 2, ScreenColumns);
    return text;
}

bool write_screen_text(const char* path)
{
    std::string error;
    if (write_file_atomically(path, screen_text(TextScreen), FileKind::Data, error))
        return true;
    std::fprintf(stderr, "orvan: cannot write the screen text to %s: %s\n", path, error.c_str());
    return false;
}

} // namespace orvan::platform
