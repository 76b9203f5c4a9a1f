// A program printing many lines through the console, as PRINT does: the start-up, N lines of
// text (100,000 unless told), the normal end. Run on the stream display into a file and on the
// terminal display inside tmux, it shows what the terminal costs a program that prints fast.
//
// Usage: print_lines [--display=KIND] [--lines=N] [--print] [--time=FILE]
//   --print       each line a PRINT statement run by ExecuteCommand, not console output
//   --time=FILE   the milliseconds from the start-up to the end written to FILE

#include "runtime/interp/execute_command.h"
#include "runtime/platform/clock.h"
#include "runtime/platform/console.h"
#include "runtime/shell/program_startup.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    using namespace orvan;
    StartOptions options;
    long lines = 100000;
    std::string time_file;
    bool statements = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help") {
            std::printf("usage: print_lines [--display=KIND] [--lines=N] [--print] [--time=FILE]\n");
            return 0;
        }
        if (arg.rfind("--display=", 0) == 0) {
            (void)platform::parse_display_kind(arg.substr(10), options.display.kind);
        } else if (arg.rfind("--lines=", 0) == 0) {
            lines = std::strtol(arg.c_str() + 8, nullptr, 10);
        } else if (arg == "--print") {
            statements = true;
        } else if (arg.rfind("--time=", 0) == 0) {
            time_file = arg.substr(7);
        } else {
            std::fprintf(stderr, "print_lines: unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    std::int64_t start = platform::now_ms();
    StartProgram(options);
    char text[64];
    if (statements) {
        ExecuteCommand("LET I = 0");
        for (long i = 1; i <= lines; ++i) {
            ExecuteCommand("LET I = I+1");
            ExecuteCommand(R"(PRINT I; "The quick brown fox jumps over the dog")");
        }
    }
    for (long i = 1; i <= lines && !statements; ++i) {
        int length = std::snprintf(text, sizeof text, "%8ld  The quick brown fox jumps over the dog", i);
        platform::write_text(std::string_view(text, static_cast<std::size_t>(length)));
        platform::write_line_end();
    }
    FinishProgram();
    std::int64_t elapsed = platform::now_ms() - start;
    if (!time_file.empty()) {
        if (FILE* out = std::fopen(time_file.c_str(), "w")) {
            std::fprintf(out, "%lld\n", static_cast<long long>(elapsed));
            std::fclose(out);
        }
    }
    return 0;
}
