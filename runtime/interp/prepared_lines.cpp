#include "prepared_lines.h"

#include "scanner.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace orvan {

namespace {

// A line has two entries it may take, side by side: the set its hash chooses. A line found
// in one makes the other the older; a new line takes the older one.
constexpr std::size_t PreparedLineSets = PreparedLineEntries / 2;
static_assert((PreparedLineSets & (PreparedLineSets - 1)) == 0, "the set is chosen by a mask");

constinit std::array<PreparedEntry, PreparedLineEntries> prepared_lines{};
constinit std::array<std::uint8_t, PreparedLineSets> older_way{};
// Numbers every fill; never reset, so a link made before the cache was emptied leads nowhere.
constinit std::uint64_t last_fill = 0;

} // namespace

constinit ScannedLine LastScannedLine{};

namespace {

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
    const std::uint32_t key = line_hash(line);
    const std::size_t set = key & (PreparedLineSets - 1);
    PreparedEntry* ways = &prepared_lines[set * 2];
    for (std::uint8_t way = 0; way < 2; ++way) {
        if (ways[way].fill != 0 && ways[way].line == line) {
            older_way[set] = way ^ 1u;
            return ways[way];
        }
    }
    const std::uint8_t way = older_way[set];
    older_way[set] = way ^ 1u;
    PreparedEntry& entry = ways[way];
    entry.line = line;
    entry.prepared = PrepareLine(line);
    entry.names_keyboard = entry.prepared.contains("KEYPRESSED") || entry.prepared.contains("INKEY$");
    entry.line_key = key;
    entry.if_plan.at = 0;
    entry.first_keyword = UnknownKeyword;
    WordScanner scanner(entry.prepared.view());
    std::string_view first_word = scanner.next();
    entry.after_first_word = static_cast<std::int16_t>(scanner.position());
    entry.first_word_length = static_cast<std::int16_t>(first_word.size());
    entry.first_word_at = static_cast<std::int16_t>(scanner.position() - 1 - entry.first_word_length);
    entry.fill = ++last_fill;
    return entry;
}

const PreparedEntry& RelinkedLine(const ShortText& line, PreparedLink& link)
{
    // The line may lie in the plan of the entry this look-up fills; the link may too, and is
    // then set in a plan that was just emptied, which does no harm.
    const ShortText own_line = line;
    const PreparedEntry& entry = PreparedLine(own_line);
    link.entry = &entry;
    link.fill = entry.fill;
    return entry;
}

namespace {

// Copies of a fixed size become a few moves, where a copy of the exact length calls the
// library: the texts are copied in whole blocks that may take characters past their end,
// which belong to no text. Each block lies inside both texts' characters.
constexpr int CopyBlock = 32;

void copy_chars(char* target, const char* source, int length)
{
    int at = 0;
    for (; at < length && at + CopyBlock <= ShortText::Capacity; at += CopyBlock)
        std::memcpy(target + at, source + at, CopyBlock);
    if (at < length)
        std::memcpy(target + at, source + at, static_cast<std::size_t>(length - at));
}

// StartScan(entry.prepared): the entry's text is never CurrentLine itself.
void start_scan_of(const PreparedEntry& entry)
{
    const int length = entry.prepared.length();
    copy_chars(CurrentLine.data(), entry.prepared.data(), length);
    CurrentLine.set_length(length);
    ScanPos = 1;
    LastScannedLine = {&entry, entry.fill, ++LineScans};
}

} // namespace

void StartPreparedScan(const PreparedEntry& entry)
{
    start_scan_of(entry);
}

void StartPreparedLine(const PreparedEntry& entry, ShortText& first_word)
{
    start_scan_of(entry);
    const int at = entry.first_word_at;
    const int length = entry.first_word_length;
    if (length <= CopyBlock && at + CopyBlock <= ShortText::Capacity)
        std::memcpy(first_word.data(), CurrentLine.data() + at, CopyBlock);
    else
        copy_chars(first_word.data(), CurrentLine.data() + at, length);
    first_word.set_length(length);
    ScanPos = entry.after_first_word;
}

PreparedEntry* ScannedEntry()
{
    // Only the cache's own entries are ever scanned: the entry is one of them, not a copy.
    const PreparedEntry* entry = LastScannedLine.entry;
    if (!entry || entry->fill == 0 || !ScansEntry(*entry))
        return nullptr;
    return &prepared_lines[static_cast<std::size_t>(entry - prepared_lines.data())];
}

void ResetPreparedLines()
{
    for (PreparedEntry& entry : prepared_lines) {
        entry.fill = 0;
        entry.if_plan.at = 0;
    }
    older_way.fill(0);
    LastScannedLine = {};
}

} // namespace orvan
