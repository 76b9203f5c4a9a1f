#include "prepared_lines.h"

#include "scanner.h"

#include <array>
#include <cstdint>

namespace orvan {

namespace {

static_assert((PreparedLineEntries & (PreparedLineEntries - 1)) == 0, "the entry is chosen by a mask");

struct PreparedEntry {
    bool filled = false;
    ShortText line{ShortText::StaticInit{}};
    ShortText prepared{ShortText::StaticInit{}};
};
constinit std::array<PreparedEntry, PreparedLineEntries> prepared_lines{};

// FNV-1a over the characters and the length, folded so that the low bits see all of it.
std::uint32_t line_hash(const ShortText& line)
{
    std::uint32_t hash = 2166136261u ^ static_cast<std::uint32_t>(line.length());
    const int length = line.length();
    for (int i = 0; i < length; ++i)
        hash = (hash ^ static_cast<unsigned char>(line[i])) * 16777619u;
    return hash ^ (hash >> 15);
}

} // namespace

const ShortText& PreparedLine(const ShortText& line)
{
    PreparedEntry& entry =
        prepared_lines[static_cast<std::size_t>(line_hash(line) & (PreparedLineEntries - 1))];
    if (!entry.filled || !(entry.line == line)) {
        entry.line = line;
        entry.prepared = PrepareLine(line);
        entry.filled = true;
    }
    return entry.prepared;
}

} // namespace orvan
