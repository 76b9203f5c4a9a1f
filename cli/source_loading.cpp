/*
 * Loads a source for a command through LoadSourceFile and prints its error, or the warnings of a
 * program that did translate, which do not make it fail.
 */
#include "source_loading.h"

#include "translator/source_messages.h"

#include <cstdio>

namespace orvan {

bool LoadSourceReporting(const std::string& path, std::string& source, LoadedProgram& program)
{
    std::string error;
    if (!LoadSourceFile(path, source, program, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    for (const std::string& warning : program.warnings)
        std::fprintf(stderr, "%s\n", SourceMessage(program.name, "warning", warning).c_str());
    return true;
}

} // namespace orvan
