#pragma once
// A cache of prepared statement lines. PrepareLine depends on the line alone, and a program
// executes the same few lines over and over (the bodies of its loops), so a line is prepared
// once and afterwards found again by its text. PrepareLine stays the reference: tests hold the
// two against each other.
//
// An entry also keeps what its IF needs again every time the line runs: the split of the
// IF's words, and links to the entries of the two nested lines, so that a nested line is
// found without its text being joined, hashed or compared again.

#include "../base/short_text.h"
#include "if_split.h"
#include "scanner.h"

#include <cstdint>

namespace orvan {

// Lines kept at once, in sets of two by the line's hash; a line whose set two other lines
// took since it last ran is prepared again.
inline constexpr int PreparedLineEntries = 128;

// Where a line's entry was found: the entry and the fill it held then. Every fill of an entry
// is numbered anew, so the link leads to the line only while the entry still holds it.
struct PreparedEntry;
struct PreparedLink {
    const PreparedEntry* entry = nullptr;
    std::uint64_t fill = 0; // 0: no link
};

// The IF of a prepared line, split once. The split depends on the prepared text and the scan
// position alone (if_split.h), so it holds while the entry holds its line and the IF starts
// at the same position.
struct IfPlan {
    std::int16_t at = 0; // ScanPos after the word IF; 0: no split held
    IfSplit split{ShortText::StaticInit{}};
    PreparedLink then_line; // the entry of split.then_part, once it ran
    PreparedLink else_line;
};

inline constexpr std::int8_t UnknownKeyword = -2;
inline constexpr std::int8_t NoKeyword = -1;

struct PreparedEntry {
    std::uint64_t fill = 0; // the number of the fill that holds line; 0: empty
    ShortText line{ShortText::StaticInit{}};
    ShortText prepared{ShortText::StaticInit{}}; // PrepareLine(line)
    bool names_keyboard = false;                 // the prepared text holds KEYPRESSED or INKEY$
    // The hash of line: what the keyboard knows a line by. Entries are an artefact of the cache
    // (plans and the text path fill them in other orders), the text is the line.
    std::uint32_t line_key = 0;
    // Emptied with every fill; kept up by the IF of the line each time it runs.
    mutable IfPlan if_plan;
    // The first word of the prepared text, where it stands in it, and ScanPos after it: what
    // the scanner takes first from the start of every run.
    std::int16_t first_word_at = 0;
    std::int16_t first_word_length = 0;
    std::int16_t after_first_word = 1;
    // The keyword of the first group the first word is, as the word loop found it the first
    // time the line ran (UnknownKeyword before, NoKeyword for none); emptied with every fill.
    mutable std::int8_t first_keyword = UnknownKeyword;
};

// The entry of the line, prepared now or found again. The reference stays valid until the
// next call.
[[nodiscard]] const PreparedEntry& PreparedLine(const ShortText& line);

// The entry PreparedLine finds for the line, with the link set to it.
[[nodiscard]] const PreparedEntry& RelinkedLine(const ShortText& line, PreparedLink& link);

// The same, through a link kept beside the line: the linked entry while it still holds the
// line, otherwise the entry PreparedLine finds, and the link is set to it. The link must only
// ever have been set for this line.
[[nodiscard]] inline const PreparedEntry& PreparedLine(const ShortText& line, PreparedLink& link)
{
    if (link.fill != 0 && link.entry->fill == link.fill)
        return *link.entry;
    return RelinkedLine(line, link);
}

// StartScan of the entry's prepared text, and the entry remembered as the scanned line.
void StartPreparedScan(const PreparedEntry& entry);

// StartPreparedScan, then GetWordInto(first_word), from the word the fill found.
void StartPreparedLine(const PreparedEntry& entry, ShortText& first_word);

// The entry whose prepared text the last StartPreparedScan put into CurrentLine, the fill it
// held then and LineScans after it.
struct ScannedLine {
    const PreparedEntry* entry = nullptr;
    std::uint64_t fill = 0;
    std::uint64_t scan = 0;
};
extern ScannedLine LastScannedLine;

// Whether CurrentLine holds the entry's prepared text, put there by StartPreparedScan and
// not written since, while the entry holds the same line.
[[nodiscard]] inline bool ScansEntry(const PreparedEntry& entry)
{
    return LastScannedLine.entry == &entry && entry.fill == LastScannedLine.fill &&
           LastScannedLine.scan == LineScans;
}

// The entry last scanned, when CurrentLine still holds its prepared text (ScansEntry);
// nullptr otherwise (another line took the entry, or CurrentLine was written since).
[[nodiscard]] PreparedEntry* ScannedEntry();

// Empties the cache.
void ResetPreparedLines();

} // namespace orvan
