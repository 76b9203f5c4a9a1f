#pragma once
// Where the files installed with the commands lie: beside the running program in a build tree;
// in an installation, in the folders the install gave them, found from the program's real
// path, so an installation works wherever its prefix lies.

#include <string>

namespace orvan {

// The file's path, or empty when it is in none of those places.
[[nodiscard]] std::string FindInstalledFile(const std::string& name);

} // namespace orvan
