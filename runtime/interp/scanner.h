#pragma once
// The statement scanner: the line being executed, its normalisation and its words. A word is a run of
// characters up to the next blank, where blanks between double quotes do not count; "," ";" "<" "=" ">" are
// words of their own only where they directly follow the end of the previous word.

#include "../base/short_text.h"
#include "../base/text_rules.h"

#include <cstdint>
#include <string_view>

namespace orvan {

// Written only by StartScan, ResetScanner and the prepared lines' own start of a scan, each of
// which counts in LineScans: a line kept elsewhere is known to be CurrentLine still while the
// count has not moved since it was put there.
extern ShortText CurrentLine;
extern std::int16_t ScanPos; // 1-based; past the end when the line is used up
extern std::uint64_t LineScans;

// The scan of a new line: CurrentLine := line, ScanPos := 1.
inline void StartScan(const ShortText& line)
{
    CurrentLine = line;
    ScanPos = 1;
    ++LineScans;
}

// The start values: no line, ScanPos at 1.
void ResetScanner();

// The words of the line used up, as the join of a statement's last words leaves them: the next
// word is the empty one.
inline void UseUpWords()
{
    if (ScanPos <= CurrentLine.length())
        ScanPos = static_cast<std::int16_t>(CurrentLine.length() + 1);
}

// The words of a text by the scanner's rule, from a position of its own, for a caller that
// scans a text of its own without CurrentLine and ScanPos. TakeWord is one over those two.
class WordScanner {
  public:
    explicit WordScanner(std::string_view text, int position = 1) : m_text(text), m_position(position) {}

    // The next word where it stands in the text; empty when the text is used up.
    [[nodiscard]] std::string_view next();
    // 1-based; past the end when the text is used up.
    [[nodiscard]] int position() const { return m_position; }

  private:
    std::string_view m_text;
    int m_position;
};

// The line upper-cased outside quotes, with blanks around every "," ":" ";" and without the
// blanks before a "[".
[[nodiscard]] ShortText PrepareLine(const ShortText& line);

// The next word of CurrentLine from ScanPos; the empty text when the line is used up.
[[nodiscard]] ShortText GetWord();
// The same, into a text the caller holds.
void GetWordInto(ShortText& word);

// The same word where it stands in CurrentLine, without a copy; the view holds until
// CurrentLine changes.
[[nodiscard]] std::string_view TakeWord();

// Takes the next word and checks that it is word (both upper-cased outside quotes); when it
// is not, records "WORD expected." and returns false.
bool ExpectWord(std::string_view word);

} // namespace orvan

namespace orvan {

// All remaining words of the line, joined without separators: the rest of the line from
// ScanPos without the blanks that lie outside double quotes, in one pass. ScanPos is left past
// the end, as the last GetWord leaves it.
// Held to JoinRemainingWordsReference by ScannerDifferential.* in tests/unit/scanner_test.cpp
[[nodiscard]] ShortText JoinRemainingWords();

// The words up to the word stop (taken, not joined) or to the end of the line, joined
// without separators; stopped tells whether the word stop ended them. The words are taken
// where they stand (TakeWord).
// Held to JoinWordsUpToReference by ScannerDifferential.* in tests/unit/scanner_test.cpp
[[nodiscard]] ShortText JoinWordsUpTo(std::string_view stop, bool& stopped);

// The words up to and including the word stop (or to the end of the line), each followed by
// one blank; stopped tells whether the word stop ended them. An empty stop takes every word.
// The words are taken where they stand (TakeWord).
// Held to JoinWordsWithBlanksUpToReference by ScannerDifferential.* in tests/unit/scanner_test.cpp
[[nodiscard]] ShortText JoinWordsWithBlanksUpTo(std::string_view stop, bool& stopped);

// The join behind the two above: the words from ScanPos, each taken by next_word, up to the
// word stop or the end of the line; stopped tells whether the word stop ended them. Joined
// without separators the stop is left out; with blanks every word is followed by one, the
// stop included. The joins pass TakeWord; the references of the tests pass GetWord, which
// copies every word.
template <bool WithBlanks, typename NextWord>
[[nodiscard]] ShortText JoinWords(NextWord next_word, std::string_view stop, bool& stopped)
{
    ShortText joined;
    joined.clear();
    stopped = false;
    for (auto word = next_word(); !word.empty(); word = next_word()) {
        if constexpr (WithBlanks) {
            joined.append(word);
            joined.append(' ');
        }
        if (word == stop) {
            stopped = true;
            break;
        }
        if constexpr (!WithBlanks)
            joined.append(word);
    }
    return joined;
}

} // namespace orvan
