#include "screen_text.h"

#include "code_page_437.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace orvan::platform {

void append_unicode_row(std::string& text, const std::uint8_t* cells, int stride, int columns)
{
    auto blank = [](std::uint8_t c) { return c == ' ' || c == 0 || c == 0xFF; };
    int length = columns;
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
    text.reserve(ScreenRows * (ScreenColumns + 1));
    for (int row = 0; row < ScreenRows; ++row)
        append_unicode_row(text, screen.data() + row * RowBytes, 2, ScreenColumns);
    return text;
}

bool write_screen_text(const char* path)
{
    std::string text = screen_text(TextScreen);
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    bool ok = fd >= 0;
    std::size_t done = 0;
    while (ok && done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            ok = false;
    }
    int error = errno;
    if (fd >= 0 && close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok)
        std::fprintf(stderr, "orvan: cannot write the screen text to %s: %s\n", path, std::strerror(error));
    return ok;
}

} // namespace orvan::platform
