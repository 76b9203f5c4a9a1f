#include "prepared_lines.h"

#include "scanner.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace orvan {

namespace {

static_assert((PreparedLineEntries & (PreparedLineEntries - 1)) == 0, "the entry is chosen by a mask");

constinit std::array<PreparedEntry, PreparedLineEntries> prepared_lines{};

// Eight characters at a time, multiplied in and folded; a tail shorter than eight is read as
// the last eight characters (overlapping the ones before) or, for a line shorter than eight,
// as two overlapping halves. Only the entry depends on it: a line is always compared whole.
std::uint64_t load_bytes(const char* at, int count)
{
    std::uint64_t word = 0;
    std::memcpy(&word, at, static_cast<std::size_t>(count));
    return word;
}

std::uint64_t mix(std::uint64_t hash, std::uint64_t word)
{
    hash = (hash ^ word) * 0x9E3779B97F4A7C15u;
    return hash ^ (hash >> 29);
}

std::uint32_t line_hash(const ShortText& line)
{
    const int length = line.length();
    const char* chars = line.data();
    std::uint64_t hash = 0x243F6A8885A308D3u ^ static_cast<std::uint64_t>(length);
    if (length >= 8) {
        int at = 0;
        for (; at + 8 <= length; at += 8)
            hash = mix(hash, load_bytes(chars + at, 8));
        if (at < length)
            hash = mix(hash, load_bytes(chars + length - 8, 8));
    } else if (length >= 4) {
        hash = mix(hash, load_bytes(chars, 4) | load_bytes(chars + length - 4, 4) << 32);
    } else if (length > 0) {
        auto first = static_cast<unsigned char>(chars[0]);
        auto middle = static_cast<unsigned char>(chars[length / 2]);
        auto last = static_cast<unsigned char>(chars[length - 1]);
        hash = mix(hash,
                   first | static_cast<std::uint64_t>(middle) << 8 | static_cast<std::uint64_t>(last) << 16);
    }
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

} // namespace

const PreparedEntry& PreparedLine(const ShortText& line)
{
    PreparedEntry& entry =
        prepared_lines[static_cast<std::size_t>(line_hash(line) & (PreparedLineEntries - 1))];
    if (!entry.filled || !(entry.line == line)) {
        entry.line = line;
        entry.prepared = PrepareLine(line);
        entry.names_keyboard = entry.prepared.contains("KEYPRESSED") || entry.prepared.contains("INKEY$");
        entry.filled = true;
    }
    return entry;
}

void ResetPreparedLines()
{
    for (PreparedEntry& entry : prepared_lines)
        entry.filled = false;
}

} // namespace orvan
