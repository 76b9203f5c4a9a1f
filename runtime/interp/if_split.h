#pragma once
// How IF takes its line apart: the condition up to the word THEN, the then-part up to the
// word ELSE and the else-part after it. The split reads nothing but CurrentLine from ScanPos
// (every word through TakeWord, then texts cut and upper-cased), never a value, the store or
// the keyboard: the same text scanned from the same position always splits the same way. A
// prepared line can therefore keep the split of its IF (prepared_lines.h).

#include "../base/short_text.h"

#include <cstdint>

namespace orvan {

struct IfSplit {
    // Empty texts whose characters are left as they are: a split is made for every IF on the
    // text path, and clearing three texts' characters would cost it more than the split.
    IfSplit() = default;
    // For globals: the characters cleared as well, so they can be constinit.
    constexpr explicit IfSplit(ShortText::StaticInit init) : condition(init), then_part(init), else_part(init)
    {
    }

    bool has_then = false;   // the word THEN ended the condition's words
    std::int16_t end_scan{}; // ScanPos once the IF has taken its words
    // Cut at the first THEN, upper-cased outside quotes, without blanks; its names are put in
    // every time the IF runs, since their values change.
    ShortText condition;
    ShortText then_part; // each word followed by one blank
    ShortText else_part; // empty without an ELSE
};

// Takes the IF's words from CurrentLine at ScanPos (the word IF already taken) and leaves
// ScanPos after them. Without THEN the parts are empty.
[[nodiscard]] IfSplit SplitIf();

} // namespace orvan
