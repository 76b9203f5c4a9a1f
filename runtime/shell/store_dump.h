#pragma once
// The final state of a program as text, for tests that compare two runs of one program (the
// statement plans against the text path) and for a user chasing a wrong value: every entry of
// the variable store in slot order, then the error state. StartProgram writes it at the end
// of the program, however it ends, to the file that ORVAN_DUMP_STORE names.
//
// One line per entry: the name, a tab, the value; then "ErrorFlag" and "ErrorMessage" lines
// of the same form. Bytes outside 32..126 (the tab and the line ends among them) and the
// backslash are written as \xHH, so every line is one entry and shows exactly the stored bytes.

#include <string>

namespace orvan {

[[nodiscard]] std::string StoreDumpText();

// Writes StoreDumpText() to the file, whole or not at all (atomic_file.h); on failure says so
// on standard error and returns false.
bool WriteStoreDump(const std::string& path);

} // namespace orvan
