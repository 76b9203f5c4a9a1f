// orvan-web: the runner of the WebAssembly build, the heart of every page `orvan web` makes.
// The page puts the program's source and its files in the page's folder and starts it with
// the source's name; the program's screen is the page's canvas.

#include "program_runner.h"
#include "translator/source_messages.h"

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace orvan;
    if (argc != 2) {
        std::fprintf(stderr, "orvan-web: the page names no program to run\n");
        return 2;
    }
    std::string source;
    LoadedProgram program;
    std::string error;
    if (!LoadSourceFile(argv[1], source, program, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    for (const std::string& warning : program.warnings)
        std::fprintf(stderr, "%s\n", SourceMessage(program.name, "warning", warning).c_str());
    RunOptions options;
    options.start.display.kind = platform::DisplayKind::Web;
    return RunProgram(program, options);
}
