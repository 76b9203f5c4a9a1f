#include "scanner.h"

#include "../base/error_state.h"

#include <algorithm>

namespace orvan {

constinit ShortText CurrentLine{ShortText::StaticInit{}};
constinit std::int16_t ScanPos = 1;
constinit std::uint64_t LineScans = 0;

void ResetScanner()
{
    CurrentLine.clear();
    ScanPos = 1;
    ++LineScans;
}

ShortText PrepareLine(const ShortText& line)
{
    ShortText source = UpperOutsideQuotes(line);
    ShortText out;
    out.clear();
    // The walk works on one text that grows as blanks are inserted: what an insertion pushes
    // past the 255th character is lost for good, even when a later removal makes room. So the
    // input that can still be reached shrinks with every insertion and never grows back.
    int input_end = source.length();
    for (int i = 0; i < input_end; ++i) {
        char c = source[i];
        if (c == '[') {
            int length = out.length();
            while (length > 0 && out[length - 1] == ' ')
                --length;
            out.truncate(length);
            out.append('[');
        } else if (c == ',' || c == ':' || c == ';') {
            out.append(' ');
            out.append(c);
            out.append(' ');
            input_end = std::min(input_end, i + 1 + (ShortText::Capacity - out.length()));
        } else {
            out.append(c);
        }
    }
    return out;
}

ShortText GetWord()
{
    ShortText word;
    GetWordInto(word);
    return word;
}

void GetWordInto(ShortText& word)
{
    // A line used up gives the empty word and leaves ScanPos as it is, as TakeWord would.
    if (ScanPos > CurrentLine.length()) {
        word.clear();
        return;
    }
    word.assign(TakeWord());
}

namespace {

// The word rule, from pos (1-based) of chars[0 .. length - 1]; pos is left after the word.
// Written once for TakeWord and WordScanner, and inlined into both: TakeWord runs for every
// word of every statement.
[[gnu::always_inline]] inline std::string_view next_word(const char* chars, int length, int& pos)
{
    if (pos >= 1 && pos <= length) {
        char c = chars[pos - 1];
        if (c == ',' || c == ';' || c == '<' || c == '=' || c == '>') {
            ++pos;
            return std::string_view(chars + pos - 2, 1);
        }
    }
    if (pos < 1)
        pos = 1;
    while (pos <= length && chars[pos - 1] == ' ')
        ++pos;
    bool in_quote = pos <= length && chars[pos - 1] == '"';
    int start = pos;
    while (pos <= length && (in_quote || chars[pos - 1] != ' ')) {
        ++pos;
        if (pos <= length && chars[pos - 1] == '"')
            in_quote = !in_quote;
    }
    return std::string_view(chars + start - 1, static_cast<std::size_t>(pos - start));
}

} // namespace

std::string_view WordScanner::next()
{
    return next_word(m_text.data(), static_cast<int>(m_text.size()), m_position);
}

std::string_view TakeWord()
{
    int pos = ScanPos;
    std::string_view word = next_word(CurrentLine.data(), CurrentLine.length(), pos);
    ScanPos = static_cast<std::int16_t>(pos);
    return word;
}

namespace {

// Whether two texts read the same once both are upper-cased outside quotes. One quote state
// serves both: while the upper-cased characters agree, a quote in one is a quote in the other.
bool same_upper_outside_quotes(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    bool inside = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == '"')
            inside = i == 0 || !inside;
        char x = inside ? a[i] : UpperLetter(a[i]);
        char y = inside ? b[i] : UpperLetter(b[i]);
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

bool ExpectWord(std::string_view word)
{
    // Both texts are compared upper-cased where they stand: LET and the other statements
    // call this for every line they run.
    if (same_upper_outside_quotes(TakeWord(), word.substr(0, ShortText::Capacity)))
        return true;
    ShortText expected(word);
    UpperOutsideQuotesInPlace(expected);
    expected.append(" expected.");
    RecordError(expected.view());
    return false;
}

} // namespace orvan

namespace orvan {

ShortText JoinRemainingWords()
{
    // A word ends only at a blank outside quotes, and the blanks between words are skipped, so
    // the quote state runs on from one word into the next: the words joined are the characters
    // left once the blanks outside quotes are dropped. A word of its own ("," ";" "<" "=" ">")
    // is no quote and changes nothing of that.
    ShortText joined;
    const int length = CurrentLine.length();
    const char* chars = CurrentLine.data();
    char* out = joined.data();
    int kept = 0;
    bool in_quote = false;
    for (int index = std::max(ScanPos - 1, 0); index < length; ++index) {
        char c = chars[index];
        in_quote ^= c == '"';
        out[kept] = c;
        kept += in_quote || c != ' ';
    }
    joined.set_length(kept);
    ScanPos = static_cast<std::int16_t>(std::max<int>(ScanPos, length + 1));
    return joined;
}

ShortText JoinWordsUpTo(std::string_view stop, bool& stopped)
{
    return JoinWords<false>(TakeWord, stop, stopped);
}

ShortText JoinWordsWithBlanksUpTo(std::string_view stop, bool& stopped)
{
    return JoinWords<true>(TakeWord, stop, stopped);
}

} // namespace orvan
