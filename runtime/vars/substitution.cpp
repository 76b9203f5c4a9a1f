#include "substitution.h"

#include "../base/numbers.h"
#include "../eval/evaluate.h"
#include "variable_store.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace orvan {

namespace {

// A set of store slots, one bit each.
constexpr int SlotWords = (VariableSlots + 63) / 64;
struct SlotSet {
    std::array<std::uint64_t, SlotWords> words{};
};

// For every character, the slots whose name begins with it, the slots whose name has it as
// second character and those whose name has it as third; names of one character are kept
// apart, since they match whatever follows, and so are names of two. The third character
// matters for the elements of an array, whose names all begin with the same two. Two quick filters come
// before the sets: whether any name begins with a character, and whether any name begins with a pair of
// characters (or is the first of them alone). Names are only ever appended to the store, so the index follows
// it by adding the new slots; when the store is emptied, the entries of the names it held are cleared and it
// starts again.
struct NameIndex {
    std::uint32_t epoch = 0;
    bool valid = false;
    int indexed_up_to = -1;     // the highest slot in the index
    std::size_t words_used = 0; // the words of a SlotSet that can hold an indexed slot
    std::array<SlotSet, 256> first{};
    std::array<SlotSet, 256> second{};
    std::array<SlotSet, 256> third{};
    SlotSet single{};
    SlotSet two{}; // the names of two characters
    std::array<bool, 256> any_start{};
    std::array<bool, 256> single_start{};
    std::array<bool, 256> in_name{}; // the characters some name holds
    std::array<std::uint64_t, 65536 / 64> pairs{};
    // The first two characters of every indexed name (the second -1 for one character), so
    // that a reset clears only what was set.
    std::array<std::int16_t, VariableSlots> first_char{};
    std::array<std::int16_t, VariableSlots> second_char{};
    std::array<std::int16_t, VariableSlots> third_char{};
    std::array<bool, VariableSlots> is_string{}; // the name holds "$"
};
constinit NameIndex name_index{};

void add_slot(SlotSet& set, int slot)
{
    set.words[static_cast<std::size_t>(slot >> 6)] |= std::uint64_t{1} << (slot & 63);
}

std::size_t pair_of(unsigned c0, unsigned c1)
{
    return (c0 << 8) | c1;
}

bool has_pair(std::size_t pair)
{
    return (name_index.pairs[pair >> 6] >> (pair & 63)) & 1u;
}

void clear_index()
{
    NameIndex& index = name_index;
    for (int slot = 0; slot <= index.indexed_up_to; ++slot) {
        std::int16_t c0 = index.first_char[static_cast<std::size_t>(slot)];
        std::int16_t c1 = index.second_char[static_cast<std::size_t>(slot)];
        std::int16_t c2 = index.third_char[static_cast<std::size_t>(slot)];
        if (c0 < 0)
            continue;
        if (c2 >= 0)
            index.third[static_cast<std::size_t>(c2)] = SlotSet{};
        auto first = static_cast<std::size_t>(c0);
        index.first[first] = SlotSet{};
        index.any_start[first] = false;
        index.single_start[first] = false;
        if (c1 >= 0) {
            index.second[static_cast<std::size_t>(c1)] = SlotSet{};
            index.pairs[pair_of(static_cast<unsigned>(c0), static_cast<unsigned>(c1)) >> 6] = 0;
        } else {
            for (std::size_t word = pair_of(static_cast<unsigned>(c0), 0) >> 6;
                 word <= pair_of(static_cast<unsigned>(c0), 255) >> 6; ++word)
                index.pairs[word] = 0;
        }
    }
    index.single = SlotSet{};
    index.two = SlotSet{};
    index.in_name = {};
    index.indexed_up_to = -1;
}

void refresh_index()
{
    NameIndex& index = name_index;
    if (!index.valid || index.epoch != StoreEpoch || index.indexed_up_to > LastVariable) {
        clear_index();
        index.epoch = StoreEpoch;
        index.valid = true;
    }
    for (int slot = index.indexed_up_to + 1; slot <= LastVariable; ++slot) {
        std::string_view name = VariableNames[static_cast<std::size_t>(slot)].view();
        auto at = static_cast<std::size_t>(slot);
        index.first_char[at] = -1;
        index.second_char[at] = -1;
        index.third_char[at] = -1;
        if (name.empty())
            continue; // an empty name has no occurrences
        auto c0 = static_cast<unsigned char>(name[0]);
        index.is_string[at] = name.find('$') != std::string_view::npos;
        index.first_char[at] = c0;
        index.any_start[c0] = true;
        for (char c : name)
            index.in_name[static_cast<unsigned char>(c)] = true;
        add_slot(index.first[c0], slot);
        if (name.size() == 1) {
            // A name of one character matches whatever follows it.
            index.single_start[c0] = true;
            add_slot(index.single, slot);
            for (std::size_t word = pair_of(c0, 0) >> 6; word <= pair_of(c0, 255) >> 6; ++word)
                index.pairs[word] = ~std::uint64_t{0};
        } else {
            auto c1 = static_cast<unsigned char>(name[1]);
            index.second_char[at] = c1;
            add_slot(index.second[c1], slot);
            std::size_t pair = pair_of(c0, c1);
            index.pairs[pair >> 6] |= std::uint64_t{1} << (pair & 63);
            if (name.size() == 2) {
                add_slot(index.two, slot);
            } else {
                auto c2 = static_cast<unsigned char>(name[2]);
                index.third_char[at] = c2;
                add_slot(index.third[c2], slot);
            }
        }
    }
    index.indexed_up_to = LastVariable;
    index.words_used = static_cast<std::size_t>(LastVariable + 64) / 64;
}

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

bool name_at(const unsigned char* chars, int length, int position, const VariableName& name)
{
    if (position + name.length > length)
        return false;
    for (int i = 0; i < name.length; ++i)
        if (chars[position + i] != static_cast<unsigned char>(name.chars[i]))
            return false;
    return true;
}

// Adds to `found` every slot of `wanted` whose name begins at one of the positions first to
// last of the text (and lies within it).
void collect_names(const ShortText& text, int first, int last, const SlotSet& wanted, SlotSet& found)
{
    const int length = text.length();
    const auto* chars = reinterpret_cast<const unsigned char*>(text.data());
    // Most positions cost one look-up, since no name begins with their character (taken four
    // at a time); the rest are filtered by their first two characters (or, at the last
    // position, by the one).
    const bool* const starts_at = name_index.any_start.data();
    const unsigned char* at = chars + first;
    const unsigned char* const end = chars + last + 1;
    while (true) {
        while (end - at >= 4 && !(starts_at[at[0]] | starts_at[at[1]] | starts_at[at[2]] | starts_at[at[3]]))
            at += 4;
        while (at < end && !starts_at[*at])
            ++at;
        if (at == end)
            return;
        const int p = static_cast<int>(at - chars);
        const bool has_next = p + 1 < length;
        const bool has_third = p + 2 < length; // else no name of three or more fits here
        if (has_next ? has_pair(pair_of(at[0], at[1])) : name_index.single_start[at[0]]) {
            const SlotSet& starts = name_index.first[at[0]];
            for (std::size_t w = 0; w < name_index.words_used; ++w) {
                std::uint64_t after_two =
                    name_index.two.words[w] | (has_third ? name_index.third[at[2]].words[w] : 0);
                std::uint64_t follow = name_index.single.words[w] |
                                       (has_next ? name_index.second[at[1]].words[w] & after_two : 0);
                for (std::uint64_t candidates = starts.words[w] & follow & wanted.words[w] & ~found.words[w];
                     candidates != 0; candidates &= candidates - 1) {
                    int slot = static_cast<int>(w) * 64 + __builtin_ctzll(candidates);
                    if (name_at(chars, length, p, VariableNames[static_cast<std::size_t>(slot)]))
                        found.words[w] |= candidates & (~candidates + 1);
                }
            }
        }
        ++at;
    }
}

// After text[at, at + inserted) was put where a name stood, every occurrence of a name that
// the text did not hold before covers one of the inserted characters, or (for an empty value)
// the characters on both sides of the place. Such an occurrence that begins before the place
// runs through characters of names up to it, and names have at most MaxNameLength characters.
void collect_names_around(const ShortText& text, int at, int inserted, const SlotSet& wanted, SlotSet& found)
{
    const auto* chars = reinterpret_cast<const unsigned char*>(text.data());
    const int limit = std::max(0, at - (MaxNameLength - 1));
    int first = at;
    while (first > limit && name_index.in_name[chars[first - 1]])
        --first;
    const int last = inserted > 0 ? at + inserted - 1 : at - 1;
    if (first <= last)
        collect_names(text, first, last, wanted, found);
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
    std::string_view value =
        inserted_value(name_index.is_string[static_cast<std::size_t>(slot)], VariableValue(slot), buffer);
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
    refresh_index();
    // The slots whose names the text may hold: every name found in it at the start, and every
    // name found around a replacement since. Each is then taken in slot order; a slot whose
    // name a replacement took away again is passed over by its first search.
    SlotSet pending{};
    if (!text.empty())
        collect_names(text, 0, text.length() - 1, SlotsFrom[0], pending);
    for (int slot = lowest_slot(pending); slot >= 0; slot = lowest_slot(pending)) {
        const SlotSet& above = SlotsFrom[static_cast<std::size_t>(slot + 1)];
        for (std::size_t w = 0; w < SlotWords; ++w)
            pending.words[w] &= above.words[w];
        replace_slot(text, slot, pending);
    }
    return text;
}

} // namespace orvan
