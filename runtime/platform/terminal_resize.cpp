#include "terminal_resize.h"

#include "clock.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace orvan::platform {
namespace {

// How long a request waits for the new size: a terminal that obeys answers within a few frames;
// one that ignores the request costs this once.
constexpr std::int64_t ResizeWaitMs = 150;
constexpr int ResizePollMs = 5;

// What give_back_terminal_size uses, written before it can run.
struct SizeToGiveBack {
    unsigned short rows = 0;
    unsigned short columns = 0;
    std::array<char, 32> request{};
    std::size_t length = 0;
};
constinit SizeToGiveBack old_size{};
std::atomic<bool> size_asked{false};
// The largest size asked for: a terminal that ignored it is not asked again (nor waited for).
constinit int asked_rows = 0;
constinit int asked_columns = 0;

// Turned off, or a tmux pane (which has TMUX set): tmux ignores the request, so the wait for
// it is saved.
bool resize_turned_off()
{
    const char* setting = std::getenv("ORVAN_TERMINAL_RESIZE");
    return (setting && std::strcmp(setting, "0") == 0) || std::getenv("TMUX");
}

bool read_size(winsize& size)
{
    return ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0;
}

void write_all(const char* text, std::size_t length)
{
    while (length > 0) {
        ssize_t n = write(STDOUT_FILENO, text, length);
        if (n <= 0)
            return;
        text += n;
        length -= static_cast<std::size_t>(n);
    }
}

} // namespace

bool ask_terminal_size(int rows, int columns)
{
    winsize size{};
    if (!read_size(size) || (size.ws_row >= rows && size.ws_col >= columns) || resize_turned_off())
        return false;
    if (rows <= asked_rows && columns <= asked_columns)
        return false;
    asked_rows = std::max(asked_rows, rows);
    asked_columns = std::max(asked_columns, columns);
    int wanted_rows = std::max<int>(rows, size.ws_row);
    int wanted_columns = std::max<int>(columns, size.ws_col);
    if (!size_asked.load()) {
        old_size.rows = size.ws_row;
        old_size.columns = size.ws_col;
        int length = std::snprintf(old_size.request.data(), old_size.request.size(), "\x1b[8;%d;%dt",
                                   size.ws_row, size.ws_col);
        old_size.length = static_cast<std::size_t>(length);
        size_asked.store(true);
    }
    char request[32];
    int length = std::snprintf(request, sizeof request, "\x1b[8;%d;%dt", wanted_rows, wanted_columns);
    write_all(request, static_cast<std::size_t>(length));

    winsize before = size;
    std::int64_t deadline = now_ms() + ResizeWaitMs;
    while (now_ms() < deadline) {
        poll(nullptr, 0, ResizePollMs); // a SIGWINCH ends the sleep early
        if (read_size(size) && size.ws_row == wanted_rows && size.ws_col == wanted_columns)
            return true;
    }
    return read_size(size) && (size.ws_row != before.ws_row || size.ws_col != before.ws_col);
}

void give_back_terminal_size()
{
    if (!size_asked.exchange(false))
        return;
    winsize size{};
    if (read_size(size) && size.ws_row == old_size.rows && size.ws_col == old_size.columns)
        return;
    write_all(old_size.request.data(), old_size.length);
}

} // namespace orvan::platform
