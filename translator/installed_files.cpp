/*
 * Tries four paths built from the running program's folder, in a fixed order, and returns the
 * first the process can read, so a file beside the program wins over one in the library or data
 * folders.
 */
#include "installed_files.h"

#include "runtime/platform/dos_services.h"

#include <filesystem>
#include <unistd.h>

// The installation's folders as seen from its bin folder, given by the build.
#ifndef ORVAN_BIN_TO_LIB
#define ORVAN_BIN_TO_LIB "../lib"
#endif
#ifndef ORVAN_BIN_TO_PRIVATE_LIB
#define ORVAN_BIN_TO_PRIVATE_LIB "../lib/orvan"
#endif
#ifndef ORVAN_BIN_TO_DATA
#define ORVAN_BIN_TO_DATA "../share/orvan"
#endif

namespace orvan {

std::string FindInstalledFile(const std::string& name)
{
    std::string program = platform::program_path();
    std::size_t slash = program.rfind('/');
    if (slash == std::string::npos)
        return {};
    std::string here = program.substr(0, slash);
    // The folder macros must be string literals, since they are joined to the neighbouring "/" at
    // compile time.
    const std::string candidates[] = {here + "/" + name, here + "/" ORVAN_BIN_TO_LIB "/" + name,
                                      here + "/" ORVAN_BIN_TO_PRIVATE_LIB "/" + name,
                                      here + "/" ORVAN_BIN_TO_DATA "/" + name};
    // With the program in /opt/bin and the default folders, "/opt/bin/../lib/x" is returned as
    // "/opt/lib/x".
    for (const std::string& candidate : candidates)
        if (access(candidate.c_str(), R_OK) == 0)
            return std::filesystem::path(candidate).lexically_normal().string();
    return {};
}

} // namespace orvan
