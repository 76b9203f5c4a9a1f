#pragma once
// The source map a compiled program carries at the end of its executable (`orvan build`
// appends it): the source's name and, for each statement the main block hands to the runtime,
// its text and source line. Messages then name FILE:LINE like those of `orvan run`. A text
// that stands on several lines is found at the first of them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvan {

struct SourceMapEntry {
    std::int32_t line = 0;
    std::string text; // at most 255 characters, as the statement texts are
};

// The bytes to append to an executable: the map and its trailer.
[[nodiscard]] std::string EncodeSourceMap(std::string_view name, const std::vector<SourceMapEntry>& entries);

// Reads the map of the running executable, if it carries one, and names its source and lines
// in messages from then on. False when there is none.
bool LoadSourceMap();

// The same for the bytes of a file held in memory (for tests).
bool LoadSourceMapFrom(std::string_view file);

} // namespace orvan
