#include "substitution.h"

#include "../base/numbers.h"
#include "../eval/evaluate.h"
#include "name_automaton.h"
#include "variable_store.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace orvan {

namespace {

// SlotsFrom[s] holds the slots s and above.
constexpr SlotSet slots_from(int first)
{
    SlotSet set;
    for (int slot = first; slot < VariableSlots; ++slot)
        set.words[static_cast<std::size_t>(slot >> 6)] |= std::uint64_t{1} << (slot & 63);
    return set;
}
constexpr auto SlotsFrom = [] {
    std::array<SlotSet, VariableSlots + 1> table{};
    for (int s = 0; s <= VariableSlots; ++s)
        table[static_cast<std::size_t>(s)] = slots_from(s);
    return table;
}();

// After text[at, at + inserted) was put where a name stood, every occurrence of a name that
// the text did not hold before covers one of the inserted characters, or (for an empty value)
// the characters on both sides of the place. Such an occurrence that begins before the place
// runs through characters of names up to it, and names have at most MaxNameLength characters.
void collect_names_around(const ShortText& text, int at, int inserted, const SlotSet& wanted, SlotSet& found)
{
    const auto* chars = reinterpret_cast<const unsigned char*>(text.data());
    const int limit = std::max(0, at - (MaxNameLength - 1));
    int first = at;
    while (first > limit && InSomeName(chars[first - 1]))
        --first;
    const int last = inserted > 0 ? at + inserted - 1 : at - 1;
    if (first <= last)
        CollectNames(text, first, last, wanted, found);
}

// The lowest slot of the set, or -1.
int lowest_slot(const SlotSet& set)
{
    for (std::size_t w = 0; w < SlotWords; ++w)
        if (set.words[w] != 0)
            return static_cast<int>(w) * 64 + __builtin_ctzll(set.words[w]);
    return -1;
}

// text := text[0, at) + piece + text[at + removed, end), cut at the capacity; gives the number
// of the piece's characters kept.
int splice(ShortText& text, int at, int removed, std::string_view piece)
{
    const int length = text.length();
    const int tail = length - at - removed;
    const int piece_length = static_cast<int>(piece.size());
    const int total = std::min(ShortText::Capacity, at + piece_length + tail);
    const int kept_piece = std::min(piece_length, ShortText::Capacity - at);
    const int kept_tail = total - at - kept_piece;
    char* chars = text.data();
    if (kept_tail > 0)
        std::memmove(chars + at + kept_piece, chars + at + removed, static_cast<std::size_t>(kept_tail));
    std::memcpy(chars + at, piece.data(), static_cast<std::size_t>(kept_piece));
    text.set_length(total);
    return kept_piece;
}

// The first occurrence of a name (never empty) at `from` or after, or -1: the place of its
// first character found with memchr, the rest compared where it stands.
int find_name(const ShortText& text, const VariableName& name, int from)
{
    const int last = text.length() - name.length; // the last place it can begin
    if (from > last)
        return -1;
    const char* const chars = text.data();
    const char* at = chars + from;
    const char* const end = chars + last + 1;
    while (true) {
        at = static_cast<const char*>(std::memchr(at, name.chars[0], static_cast<std::size_t>(end - at)));
        if (at == nullptr)
            return -1;
        int i = 1;
        while (i < name.length && at[i] == name.chars[i])
            ++i;
        if (i == name.length)
            return static_cast<int>(at - chars);
        if (++at == end)
            return -1;
    }
}

// The value as it goes into the text: string values between double quotes.
std::string_view inserted_value(bool is_string, const ShortText& value,
                                char (&buffer)[ShortText::Capacity + 2])
{
    if (!is_string)
        return value.view();
    buffer[0] = '"';
    std::memcpy(buffer + 1, value.data(), static_cast<std::size_t>(value.length()));
    buffer[value.length() + 1] = '"';
    return {buffer, static_cast<std::size_t>(value.length() + 2)};
}

// Every occurrence of one slot's name replaced, first occurrence first. An occurrence that
// begins a name's length or more before the last replacement would lie wholly in text that did
// not change and held none, so the search goes on from there rather than from the start. The
// slots above this one whose names a replacement may have brought into the text are added to
// `pending`.
void replace_slot(ShortText& text, int slot, SlotSet& pending)
{
    const VariableName& stored = VariableNames[static_cast<std::size_t>(slot)];
    int at = find_name(text, stored, 0);
    if (at < 0)
        return; // a name that a replacement took away again
    const SlotSet& above = SlotsFrom[static_cast<std::size_t>(slot + 1)];
    const std::string_view name = stored.view();
    char buffer[ShortText::Capacity + 2];
    const bool is_string = std::memchr(stored.chars, '$', stored.length) != nullptr;
    std::string_view value = inserted_value(is_string, VariableValue(slot), buffer);
    const int name_length = static_cast<int>(name.size());
    // Only a value that begins with the name can leave the text unchanged: at the same length,
    // or when the text is full and the cut takes the rest.
    const bool may_reproduce = value.size() >= name.size() && value[0] == name[0] &&
                               std::memcmp(value.data(), name.data(), name.size()) == 0;
    for (int count = 0; count < MaxReplacementsPerName; ++count) {
        if (may_reproduce && (value.size() == name.size() || text.length() == ShortText::Capacity)) {
            ShortText before = text;
            int inserted = splice(text, at, name_length, value);
            if (text == before)
                return;
            collect_names_around(text, at, inserted, above, pending);
        } else {
            int inserted = splice(text, at, name_length, value);
            collect_names_around(text, at, inserted, above, pending);
        }
        at = find_name(text, stored, std::max(0, at - name_length + 1));
        if (at < 0)
            return;
    }
}

// The index step: the first "[" to the first "]" evaluated once and written back as "[n]".
ShortText index_step(const ShortText& input, Substitution substitute)
{
    int open = input.find('[');
    if (open < 0)
        return input;
    int close = input.find(']');
    if (close < open)
        return input; // no "]" after the first "[": left as written
    ShortText index = input.substr(open + 1, close - open - 1);
    std::int16_t element = Low16(RoundToInt32(Evaluate(substitute(index))));
    char reference[16];
    reference[0] = '[';
    int length = 1 + WriteDecimal(element, reference + 1);
    reference[length++] = ']';
    ShortText text = input;
    splice(text, open, close - open + 1, std::string_view(reference, static_cast<std::size_t>(length)));
    return text;
}

} // namespace

ShortText EvaluateIndex(const ShortText& text, Substitution substitute)
{
    return index_step(text, substitute);
}

ShortText SubstituteVariables(const ShortText& input)
{
    ShortText text = index_step(input, SubstituteVariables);
    RefreshNameAutomaton();
    // The slots whose names the text may hold: every name found in it at the start, and every
    // name found around a replacement since. Each is then taken in slot order; a slot whose
    // name a replacement took away again is passed over by its first search.
    SlotSet pending{};
    if (!text.empty())
        CollectNames(text, 0, text.length() - 1, SlotsFrom[0], pending);
    for (int slot = lowest_slot(pending); slot >= 0; slot = lowest_slot(pending)) {
        const SlotSet& above = SlotsFrom[static_cast<std::size_t>(slot + 1)];
        for (std::size_t w = 0; w < SlotWords; ++w)
            pending.words[w] &= above.words[w];
        replace_slot(text, slot, pending);
    }
    return text;
}

} // namespace orvan
