// A stand-in for a window module planted by someone else: loading it appends a line to the
// file PLANTED_MODULE_MARKER names, which the test looks for.

#include <cstdio>
#include <cstdlib>

namespace {

struct Marker {
    Marker()
    {
        if (const char* marker = std::getenv("PLANTED_MODULE_MARKER")) {
            if (std::FILE* file = std::fopen(marker, "a")) {
                std::fputs("loaded\n", file);
                std::fclose(file);
            }
        }
    }
};
const Marker marker;

} // namespace
