#include "display_selection.h"

#include "stream_display.h"
#ifdef __EMSCRIPTEN__
#include "web/web_display.h"
#else
#include "terminal_display.h"
#include "window_display.h"
#endif

#include <array>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <strings.h>

namespace orvan::platform {
namespace {

// The back ends, in the order the automatic choice tries them. The stream display is the last
// resort and always opens.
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

Display* open_stream_display(std::string&)
{
    return &standard_stream_display();
}

// A web page has no terminal and no desktop window: its canvas is the screen.
constexpr std::array BackEnds{
#ifdef __EMSCRIPTEN__
    BackEnd{DisplayKind::Web, "web", always, open_web_display},
#else
    BackEnd{DisplayKind::Window, "window", window_display_possible, open_window_display},
    BackEnd{DisplayKind::Terminal, "terminal", always, open_terminal_display},
#endif
    BackEnd{DisplayKind::Stream, "stream", always, open_stream_display},
};

constexpr std::array<std::string_view, BackEnds.size()> Names = [] {
    std::array<std::string_view, BackEnds.size()> names{};
    for (std::size_t i = 0; i < BackEnds.size(); ++i)
        names[i] = BackEnds[i].name;
    return names;
}();

} // namespace

std::span<const std::string_view> display_kind_names()
{
    return Names;
}

std::string display_kind_name_list(std::string_view before_last)
{
    std::string list;
    for (std::size_t i = 0; i < Names.size(); ++i) {
        if (i > 0)
            list += i + 1 == Names.size() ? before_last : ", ";
        list += Names[i];
    }
    return list;
}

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
    return false;
}

void select_display(DisplayRequest request)
{
    DisplayKind wanted = request.kind;
    if (wanted == DisplayKind::Automatic) {
        if (const char* env = std::getenv("ORVAN_DISPLAY"); env && *env) {
            if (!parse_display_kind(env, wanted))
                std::fprintf(
                    stderr, "orvan: ORVAN_DISPLAY=%s is not one of %s; choosing the display automatically.\n",
                    env, display_kind_name_list(", ").c_str());
        }
    }
    bool explicit_request = wanted != DisplayKind::Automatic;
    // An explicit request starts its back end and falls back along the rest of the order, to
    // the stream display at its end.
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
        if (explicit_request && index + 1 < BackEnds.size()) {
            const std::string next(BackEnds[index + 1].name);
            const std::string instead =
                index + 2 == BackEnds.size() ? "using the " + next + " display" : "trying the " + next;
            std::fprintf(stderr, "orvan: the %.*s display cannot start (%s); %s.\n",
                         static_cast<int>(back_end.name.size()), back_end.name.data(), reason.c_str(),
                         instead.c_str());
        }
    }
}

} // namespace orvan::platform
