#include "display.h"

#include "console.h"
#include "screen_memory.h"
#include "stream_display.h"
#include "terminal_display.h"
#include "window_display.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <strings.h>
#include <unistd.h>

namespace orvan::platform {
namespace {

StreamDisplay& standard_stream()
{
    static StreamDisplay stream(STDOUT_FILENO, STDIN_FILENO);
    return stream;
}

Display* current = nullptr;

const char* kind_name(DisplayKind kind)
{
    switch (kind) {
    case DisplayKind::Terminal:
        return "terminal";
    case DisplayKind::Window:
        return "window";
    default:
        return "stream";
    }
}

} // namespace

bool Display::wait_input(int)
{
    return false;
}

void Display::capture_screen()
{
    for (int offset = 0; offset < ScreenBytes; offset += 2) {
        TextScreen[static_cast<std::size_t>(offset)] = ' ';
        TextScreen[static_cast<std::size_t>(offset + 1)] = 0x07;
    }
    Console.cursor_x = 1;
    Console.cursor_y = 1;
}

Display& display()
{
    return current ? *current : standard_stream();
}

bool parse_display_kind(std::string_view text, DisplayKind& kind)
{
    auto is = [&](const char* name) {
        return text.size() == std::char_traits<char>::length(name) &&
               strncasecmp(text.data(), name, text.size()) == 0;
    };
    if (is("window"))
        kind = DisplayKind::Window;
    else if (is("terminal"))
        kind = DisplayKind::Terminal;
    else if (is("stream"))
        kind = DisplayKind::Stream;
    else
        return false;
    return true;
}

void install_display(Display* replacement)
{
    if (current && current != replacement)
        current->shutdown();
    current = replacement;
}

void select_display(DisplayRequest request)
{
    DisplayKind wanted = request.kind;
    if (wanted == DisplayKind::Automatic) {
        if (const char* env = std::getenv("ORVAN_DISPLAY"); env && *env) {
            if (!parse_display_kind(env, wanted))
                std::fprintf(stderr,
                             "orvan: ORVAN_DISPLAY=%s is not one of window, terminal, stream; "
                             "choosing the display automatically.\n",
                             env);
        }
    }
    bool explicit_request = wanted != DisplayKind::Automatic;
    if (wanted == DisplayKind::Window || (wanted == DisplayKind::Automatic && window_display_possible())) {
        std::string reason;
        if (Display* window = open_window_display(reason)) {
            install_display(window);
            return;
        }
        if (wanted == DisplayKind::Window)
            std::fprintf(stderr, "orvan: the %s display cannot start (%s); trying the terminal.\n",
                         kind_name(wanted), reason.c_str());
    }
    if (wanted != DisplayKind::Stream) {
        std::string why_not;
        if (Display* terminal = open_terminal_display(why_not)) {
            install_display(terminal);
            return;
        }
        if (explicit_request)
            std::fprintf(stderr, "orvan: the terminal display cannot start (%s); using the stream display.\n",
                         why_not.c_str());
    }
    install_display(&standard_stream());
}

} // namespace orvan::platform
