// A program for the terminal end-to-end tests: the runtime's start-up, then the commands of a
// script file, one a line, worked through the console and keyboard interfaces as statements
// would work them, then the normal end.
//
//   colour F [B]   text colour (and background)       at X Y       cursor to column X, row Y
//   text T         T written at the cursor; \xHH is a character code, \\ a backslash
//   line           a line end                         cls          the screen cleared
//   keys N         N keys read, their codes written as "KEYS c c ..." and a line end
//   inkey N        as keys, polling key_waiting the way the word loop does
//   wait           one key read and dropped           sleep MS     a delay
//   beep           a short tone                       shell CMD    CMD run by /bin/sh as a child
//   pid FILE       the process id written to FILE     crash        a segmentation fault
//   basic LINE     LINE run as a statement line by ExecuteCommand
//   graphics       the graphics screen                textmode     the text screen again
//   bios           console output through the BIOS (drawn on the graphics screen)
//   draw X1 Y1 X2 Y2  a line on the graphics screen
//   abort          an abort                           poke X Y C A  character C, attribute A
//                                                                  stored at column X, row Y
//
// Usage: terminal_driver [--display=KIND] [--screen-text=FILE] SCRIPT

#include "runtime/base/program_exit.h"
#include "runtime/interp/execute_command.h"
#include "runtime/platform/clock.h"
#include "runtime/platform/console.h"
#include "runtime/platform/dos_services.h"
#include "runtime/platform/graphics_drawing.h"
#include "runtime/platform/graphics_frame.h"
#include "runtime/platform/keyboard.h"
#include "runtime/platform/screen_memory.h"
#include "runtime/platform/speaker.h"
#include "runtime/shell/program_startup.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using namespace orvan;

std::string unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') {
            out.push_back('\\');
            ++i;
        } else if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
            out.push_back(static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16)));
            i += 3;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

void write_codes(const char* heading, int count, bool poll_first)
{
    std::string text = heading;
    for (int i = 0; i < count; ++i) {
        if (poll_first) {
            while (!platform::key_waiting()) {
            }
        }
        text += ' ' + std::to_string(platform::read_key());
    }
    platform::write_text(text);
    platform::write_line_end();
}

void run_command(const std::string& line)
{
    std::istringstream words(line);
    std::string command;
    words >> command;
    std::string rest;
    std::getline(words >> std::ws, rest);
    std::istringstream numbers(rest);
    int a = 0;
    int b = -1;
    if (command == "colour") {
        numbers >> a >> b;
        platform::set_text_colour(static_cast<std::uint8_t>(a));
        if (b >= 0)
            platform::set_text_background(static_cast<std::uint8_t>(b));
    } else if (command == "at") {
        numbers >> a >> b;
        platform::goto_xy(a, b);
    } else if (command == "text") {
        platform::write_text(unescape(rest));
    } else if (command == "basic") {
        ExecuteCommand(ShortText(rest));
    } else if (command == "graphics") {
        platform::start_graphics();
    } else if (command == "textmode") {
        platform::set_text_mode();
    } else if (command == "bios") {
        platform::set_direct_video(false);
    } else if (command == "draw") {
        int x2 = 0;
        int y2 = 0;
        numbers >> a >> b >> x2 >> y2;
        platform::draw_line(a, b, x2, y2);
    } else if (command == "poke") {
        int c = 0;
        int attribute = 0;
        numbers >> a >> b >> c >> attribute;
        auto offset = static_cast<std::size_t>(platform::cell_offset(a, b));
        platform::TextScreen[offset] = static_cast<std::uint8_t>(c);
        platform::TextScreen[offset + 1] = static_cast<std::uint8_t>(attribute);
        platform::display().screen_changed();
    } else if (command == "line") {
        platform::write_line_end();
    } else if (command == "cls") {
        platform::clear_screen();
    } else if (command == "keys" || command == "inkey") {
        numbers >> a;
        write_codes(command == "keys" ? "KEYS" : "INKEY", a, command == "inkey");
    } else if (command == "wait") {
        (void)platform::read_key();
    } else if (command == "sleep") {
        numbers >> a;
        platform::delay(a);
    } else if (command == "beep") {
        platform::sound(440);
        platform::delay(20);
        platform::no_sound();
    } else if (command == "shell") {
        (void)platform::run_child({"/bin/sh", "-c", rest});
    } else if (command == "pid") {
        std::ofstream(rest) << getpid() << '\n';
    } else if (command == "crash") {
        std::raise(SIGSEGV);
    } else if (command == "abort") {
        std::abort();
    } else if (!command.empty()) {
        std::fprintf(stderr, "terminal_driver: unknown command %s\n", command.c_str());
        ExitProgram(2);
    }
}

} // namespace

int main(int argc, char** argv)
{
    StartOptions options;
    const char* script = nullptr;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help") {
            std::printf("usage: terminal_driver [--display=KIND] [--screen-text=FILE] SCRIPT\n");
            return 0;
        }
        if (arg.rfind("--display=", 0) == 0)
            (void)platform::parse_display_kind(arg.substr(10), options.display.kind);
        else if (arg.rfind("--screen-text=", 0) == 0)
            options.screen_text = arg.substr(14);
        else
            script = argv[i];
    }
    if (!script) {
        std::fprintf(stderr, "usage: terminal_driver [--display=KIND] [--screen-text=FILE] SCRIPT\n");
        return 2;
    }
    std::ifstream file(script);
    if (!file) {
        std::fprintf(stderr, "terminal_driver: cannot read %s\n", script);
        return 2;
    }
    StartProgram(options);
    for (std::string line; std::getline(file, line);)
        run_command(line);
    FinishProgram();
    return 0;
}
