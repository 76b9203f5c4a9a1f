#pragma once
// Executables made by `orvan build --embed`: a copy of the orvan command with a program
// appended. At its end the file holds the program's name and source, then a trailer of the
// payload's size and a marker; an executable that finds the marker at its own end runs the
// program instead of reading a command line.

#include <string>
#include <string_view>

namespace orvan {

struct EmbeddedProgram {
    std::string name;
    std::string source;
};

// True when the running executable carries a program.
[[nodiscard]] bool FindEmbeddedProgram(EmbeddedProgram& program);

// Writes output: the runner (without any program it carries) followed by the program. The
// file appears complete or not at all. False with a message in error.
bool WriteEmbeddedExecutable(const std::string& runner_path, const std::string& output,
                             const EmbeddedProgram& program, std::string& error);

} // namespace orvan
