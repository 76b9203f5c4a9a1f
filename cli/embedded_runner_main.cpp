// orvan-runner: the start of every executable `orvan build --embed` makes. It runs the program
// the executable carries; like a compiled program it takes no arguments and reads
// ORVAN_DISPLAY, ORVAN_SCREENSHOT, ORVAN_SCREEN_TEXT and ORVAN_ERRORS.

#include "embedded_program.h"
#include "program_runner.h"
#include "translator/source_messages.h"

#include <cstdio>
#include <cstdlib>

int main()
{
    using namespace orvan;
    EmbeddedProgram embedded;
    if (!FindEmbeddedProgram(embedded)) {
        std::fprintf(stderr, "orvan-runner: this runner carries no program; `orvan build --embed PROG.BAS` "
                             "makes an executable of it that does\n");
        return 2;
    }
    LoadedProgram program;
    program.name = embedded.name;
    std::string error;
    if (!LoadProgram(embedded.source, program, error)) {
        std::fprintf(stderr, "%s\n", SourceMessage(embedded.name, "error", error).c_str());
        return 1;
    }
    RunOptions options;
    if (const char* file = std::getenv("ORVAN_SCREENSHOT"))
        options.start.screenshot = file;
    if (const char* file = std::getenv("ORVAN_SCREEN_TEXT"))
        options.start.screen_text = file;
    return RunProgram(program, options);
}
