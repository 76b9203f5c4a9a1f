#pragma once
// The translator's driver: banner, usage line, file names, line counts, the size limit and
// the progress display around one translation into Pascal.

#include <cstdint>
#include <string>
#include <string_view>

namespace orvan {

// The program name of the usage line: the program's path upper-cased, without as many leading
// characters as the current directory has when the directory occurs in it, and without one
// leading "/" or "\" after that.
[[nodiscard]] std::string UsageProgramName(std::string_view current_directory, std::string_view program_path);

// The source name for the argument: upper-cased outside quotes, ".BAS" added when it has no ".".
[[nodiscard]] std::string SourceNameFor(std::string_view argument);

// The output name: the source name up to its first "." followed by ".PAS".
[[nodiscard]] std::string OutputNameFor(std::string_view source_name);

// The two progress lines as the console shows them.
[[nodiscard]] std::string HeaderProgressText(std::int32_t line);
[[nodiscard]] std::string SourceProgressText(std::int32_t line);

// The whole translator; returns the exit code.
int RunTranslator(int argc, char** argv);

} // namespace orvan
