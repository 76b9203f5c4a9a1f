#include "display_selection.h"

#include "stream_display.h"
#include "terminal_display.h"
#include "window_display.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <strings.h>

namespace orvan::platform {
namespace {

// The back ends that can be opened, in the order the automatic choice tries them. The stream
// display is the last resort and always opens.
struct BackEnd {
    DisplayKind kind;
    std::string_view name;
    // Whether the automatic choice tries it at all.
    bool (*wanted_automatically)();
    Display* (*open)(std::string& reason);
};

bool always()
{
    return true;
}

constexpr std::array BackEnds{
    BackEnd{DisplayKind::Window, "window", window_display_possible, open_window_display},
    BackEnd{DisplayKind::Terminal, "terminal", always, open_terminal_display},
};

} // namespace

bool parse_display_kind(std::string_view text, DisplayKind& kind)
{
    auto is = [&](std::string_view name) {
        return text.size() == name.size() && strncasecmp(text.data(), name.data(), text.size()) == 0;
    };
    for (const BackEnd& back_end : BackEnds) {
        if (is(back_end.name)) {
            kind = back_end.kind;
            return true;
        }
    }
    if (is("stream")) {
        kind = DisplayKind::Stream;
        return true;
    }
    return false;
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
    // An explicit request starts its back end and falls back along the rest of the order.
    bool reached = wanted == DisplayKind::Automatic;
    for (std::size_t index = 0; index < BackEnds.size(); ++index) {
        const BackEnd& back_end = BackEnds[index];
        reached = reached || back_end.kind == wanted;
        if (!reached || (wanted == DisplayKind::Automatic && !back_end.wanted_automatically()))
            continue;
        std::string reason;
        if (Display* opened = back_end.open(reason)) {
            install_display(opened);
            return;
        }
        if (explicit_request) {
            const bool last = index + 1 == BackEnds.size();
            std::fprintf(stderr, "orvan: the %.*s display cannot start (%s); %s.\n",
                         static_cast<int>(back_end.name.size()), back_end.name.data(), reason.c_str(),
                         last ? "using the stream display" : "trying the terminal");
        }
    }
    install_display(&standard_stream_display());
}

} // namespace orvan::platform
