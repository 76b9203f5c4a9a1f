// The program of the window's end-to-end test: it draws on the graphics screen, then writes
// the code of every key it receives to the file named by its argument, one per line, until
// the window is closed. On the stream display it ends after drawing. The file is written through a large
// buffer, so it holds the keys only when the program's normal end flushed it.
//
// Usage: window_test_program KEYS_FILE

#include "runtime/console/console_state.h"
#include "runtime/interp/execute_command.h"
#include "runtime/platform/console.h"
#include "runtime/platform/display.h"
#include "runtime/platform/keyboard.h"
#include "runtime/shell/program_startup.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
        std::puts("Usage: window_test_program KEYS_FILE\n"
                  "Draws a picture and writes the codes of the keys it receives to KEYS_FILE until its "
                  "window is closed.");
        return argc == 2 ? 0 : 2;
    }
    std::FILE* keys = std::fopen(argv[1], "w");
    if (!keys)
        return 2;
    static char buffer[1 << 16];
    std::setvbuf(keys, buffer, _IOFBF, sizeof buffer);

    using namespace orvan;
    StartProgram(StartOptions{});
    PaperColour = 1;
    ExecuteCommand("SCREEN VGAHI");
    InkColour = 14;
    ExecuteCommand("CIRCLE 320,240,100");
    ExecuteCommand("RECTANGLE 10,10,629,469");
    InkColour = 12;
    ExecuteCommand("LINE 0,479,639,0");
    platform::set_direct_video(false);
    platform::goto_xy(3, 2);
    platform::set_text_colour(15);
    platform::write_text("Keys:");
    // On the stream display there are no keys to wait for: the picture is the result.
    if (platform::display().kind() == platform::DisplayKind::Stream) {
        FinishProgram();
        return 0;
    }
    for (;;)
        std::fprintf(keys, "%d\n", platform::read_key());
}
