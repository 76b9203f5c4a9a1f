/*
 * Thin wrappers over the C library and Linux's /proc that hand results back as strings; failure
 * gives false or an empty string.
 */
#include "dos_services.h"

#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace orvan::platform {

bool get_environment(const char* name, std::string& value)
{
    const char* found = std::getenv(name);
    if (!found)
        return false;
    value = found;
    return true;
}

std::string current_directory()
{
    char buffer[PATH_MAX];
    if (!getcwd(buffer, sizeof buffer))
        return {};
    return buffer;
}

std::string program_path()
{
    char buffer[PATH_MAX];
    // readlink writes no terminating zero, so the count n sets the string's length.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    return std::string(buffer, static_cast<std::size_t>(n));
}

} // namespace orvan::platform
