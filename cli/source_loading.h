#pragma once
// A source loaded for a command: the translation's error, or its warnings, written on
// standard error the same way by every command that takes a source.

#include "program_runner.h"

#include <string>

namespace orvan {

// LoadSourceFile, with its message or the program's warnings ("PATH:LINE: warning: ...")
// written on standard error. False when the source cannot be read or translated.
bool LoadSourceReporting(const std::string& path, std::string& source, LoadedProgram& program);

} // namespace orvan
