#include "bound_expression.h"

#include "../eval/number_reading.h"
#include "../vars/variable_store.h"
#include "plan_table.h"

#include <cmath>
#include <cstring>
#include <string_view>

namespace orvan {

namespace {

// Whether the name of the slot can never occur in the text while the substitution works on
// the expression (or, for a name of the expression, occurs only where the expression names it).
bool harmless_name(const BoundExpression& bound, int slot)
{
    std::string_view name = VariableNames[static_cast<std::size_t>(slot)].view();
    if (name.empty())
        return true; // an empty name has no occurrences
    bool hard = false;
    bool name_chars = true;
    for (char c : name) {
        if (!bound.in_expression[static_cast<unsigned char>(c)] && !IsValueChar(c))
            return true; // a character the text never holds
        hard |= !IsValueChar(c);
        name_chars &= IsPlanNameChar(c) || c == '$';
    }
    // A name of value characters can occur in any value; a name with other characters can
    // span the operators around a name.
    if (!hard || !name_chars)
        return false;
    if (bound.has_lengths && std::string_view("LEN").find(name) != std::string_view::npos)
        return false;
    // Made of name characters with one that no value or number text holds, it can only occur
    // inside a name of the expression, which operators and brackets enclose: harmless when
    // every such name is older, since the substitution has replaced it by then.
    for (int i = 0; i < bound.plan.leaf_count; ++i) {
        std::string_view leaf = bound.plan.leaves[static_cast<std::size_t>(i)];
        if (bound.leaf_slots[static_cast<std::size_t>(i)] > slot && leaf.find(name) != std::string_view::npos)
            return false;
    }
    return true;
}

// The stored number form: a blank or "-", a digit, ".", ten digits, "E", a sign, two digits.
bool stored_form(const ShortText& text)
{
    const char* p = text.data();
    if (text.length() != StoredNumberLength || (p[0] != ' ' && p[0] != '-') || p[2] != '.' || p[13] != 'E' ||
        !IsSignChar(p[14]))
        return false;
    for (int i : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 16})
        if (!IsDigitChar(p[i]))
            return false;
    return true;
}

// A plain decimal integer of at most 15 digits, with a "-" in front when negative, as counted
// loops store their counters: its value, which a double holds exactly. A zero with a "-" is
// left to the text path: "|" would take that sign to its left operand, and the plan reads
// zeros without a sign.
bool plain_integer(const ShortText& text, Real& value)
{
    const char* p = text.data();
    const char* end = p + text.length();
    bool negative = p < end && *p == '-';
    p += negative;
    if (p == end || end - p > 15)
        return false;
    std::int64_t magnitude = 0;
    for (; p < end; ++p) {
        if (!IsDigitChar(*p))
            return false;
        magnitude = magnitude * 10 + (*p - '0');
    }
    if (negative && magnitude == 0)
        return false;
    value = static_cast<Real>(negative ? -magnitude : magnitude);
    return true;
}

// The stored number form each slot was last read from, and its value. The value is the reading of the form
// alone, so an entry holds whoever wrote the slot since: it is used only while the slot's text is the same
// form, character for character.
struct SlotNumber {
    bool valid = false;
    char text[StoredNumberLength] = {};
    Real value = 0.0;
};
constinit std::array<SlotNumber, VariableSlots> slot_numbers{};

// The value of a slot's value text as the evaluator reads it; false for a text a plan does
// not take. A plain integer is read again every time (a counter changes every pass); a stored
// form only when it differs from the one the slot held last.
bool leaf_value(int slot, const ShortText& text, Real& value)
{
    if (text.length() != StoredNumberLength)
        return plain_integer(text, value);
    SlotNumber& cache = slot_numbers[static_cast<std::size_t>(slot)];
    if (cache.valid && SameChars(cache.text, text.data(), StoredNumberLength)) {
        value = cache.value;
        return true;
    }
    if (!stored_form(text))
        return false;
    value = TextToNumber(text.view());
    if (value == 0.0 && text[0] == '-')
        return false; // a zero with a sign, as for plain integers
    cache.valid = true;
    std::memcpy(cache.text, text.data(), StoredNumberLength);
    cache.value = value;
    return true;
}

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

bool word_at(std::string_view text, std::size_t at, std::string_view word)
{
    if (at + word.size() > text.size())
        return false;
    for (std::size_t i = 1; i < word.size(); ++i)
        if (upper(text[at + i]) != word[i])
            return false;
    return true;
}

// The words the evaluator rewrites before LEN, with their letters.
struct RewrittenWord {
    std::string_view word;
    std::uint32_t letters;
};
constexpr std::array RewrittenWords{
    RewrittenWord{"ERROR", LetterBits("ERROR")},
    RewrittenWord{"RANDOM", LetterBits("RANDOM")},
    RewrittenWord{"ASC", LetterBits("ASC")},
};

// A text without these letters, in either case, holds none of the words.
constexpr std::string_view WordKeyLetters = "OoSs";
static_assert([] {
    for (const RewrittenWord& word : RewrittenWords)
        if ((word.letters & CharSet::of(WordKeyLetters).letters()) == 0)
            return false;
    return true;
}());

// Whether a text of these characters may hold a rewritten word: it holds all its letters.
bool may_hold_word(const CharSet& chars)
{
    std::uint32_t letters = chars.letters();
    for (const RewrittenWord& word : RewrittenWords)
        if ((letters & word.letters) == word.letters)
            return true;
    return false;
}

bool holds_word(std::string_view value, std::string_view word)
{
    for (std::size_t at = 0; at < value.size(); ++at)
        if (upper(value[at]) == word[0] && word_at(value, at, word))
            return true;
    return false;
}

// The length of the value of the slot under LEN as the evaluator counts it, or -1 when the
// value holds a barred character or one of the words the evaluator rewrites before LEN (in
// any case, since it upper-cases the whole text first). What the store knows of the value's
// characters mostly settles it; else the value is looked at whole, which tells the store its
// exact characters for the next look.
int counted_length(const BoundExpression& bound, std::size_t slot, std::string_view value)
{
    if (const CharSet* known = KnownValueChars(slot))
        if (!known->meets(bound.suspect) || (!known->meets(bound.barred) && !may_hold_word(*known)))
            return static_cast<int>(value.size());
    CharSet chars = CharSet::of(value);
    KnowValueChars(slot, chars);
    if (chars.meets(bound.barred))
        return -1;
    std::uint32_t letters = chars.letters();
    for (const RewrittenWord& word : RewrittenWords)
        if ((letters & word.letters) == word.letters && holds_word(value, word.word))
            return -1;
    return static_cast<int>(value.size());
}

} // namespace

bool CheckAddedNames(BoundExpression& bound)
{
    for (int slot = bound.checked_up_to + 1; slot <= LastVariable; ++slot) {
        for (char c : VariableNames[static_cast<std::size_t>(slot)].view()) {
            bound.barred.add(c);
            bound.suspect.add(c);
        }
        if (!harmless_name(bound, slot)) {
            bound.checked_up_to = LastVariable;
            return false;
        }
    }
    bound.checked_up_to = LastVariable;
    return true;
}

Binding BindExpression(BoundExpression& bound, const ShortText& expression)
{
    bound.checked_up_to = LastVariable;
    bound.expression = expression;
    if (!MakeExpressionPlan(bound.expression.view(), bound.plan))
        return Binding::Never;
    bound.has_lengths = false;
    for (int i = 0; i < bound.plan.leaf_count; ++i) {
        auto leaf = static_cast<std::size_t>(i);
        std::string_view name = bound.plan.leaves[leaf];
        int slot = FindVariable(name);
        // A name beyond 22 characters would find the stored name it begins with.
        if (slot < 0 || VariableNames[static_cast<std::size_t>(slot)].view() != name)
            return Binding::Declined;
        bound.leaf_slots[leaf] = static_cast<std::int16_t>(slot);
        bound.has_lengths |= bound.plan.lengths[leaf];
    }
    bound.in_expression.fill(false);
    for (char c : bound.expression.view())
        bound.in_expression[static_cast<unsigned char>(c)] = true;
    if (bound.has_lengths)
        bound.in_expression['"'] = true; // LEN's values go in between quotes
    bound.barred = CharSet::of("\"() <=>");
    bound.suspect = bound.barred | CharSet::of(WordKeyLetters);
    bound.checked_up_to = -1;
    return CheckAddedNames(bound) ? Binding::Bound : Binding::Declined;
}

namespace {

// Every leaf's value from its slot: a number waiting for its text, the number its text
// spells, or LEN's count. Without LEN the leaves before first_leaf are read already.
[[gnu::noinline]] bool compute_from_slots(BoundExpression& bound, Real& value, int first_leaf)
{
    if (!bound.has_lengths) {
        // Every value is a number of at most the length the plan was made for: the text after
        // substitution fits as it was bound.
        for (int i = first_leaf; i < bound.plan.leaf_count; ++i) {
            auto leaf = static_cast<std::size_t>(i);
            const auto slot = static_cast<std::size_t>(bound.leaf_slots[leaf]);
            if (UnwrittenNumber(slot, bound.plan.values[leaf]))
                continue; // its text would read back as this very number
            if (!leaf_value(static_cast<int>(slot), VariableValue(slot), bound.plan.values[leaf]))
                return false;
        }
        return RunExpressionPlan(bound.plan, value);
    }
    int length = bound.plan.substituted_length;
    for (int i = 0; i < bound.plan.leaf_count; ++i) {
        auto leaf = static_cast<std::size_t>(i);
        const int slot = bound.leaf_slots[leaf];
        if (!bound.plan.lengths[leaf] &&
            UnwrittenNumber(static_cast<std::size_t>(slot), bound.plan.values[leaf]))
            continue; // its text would read back as this very number
        const ShortText& text = VariableValue(slot);
        if (bound.plan.lengths[leaf]) {
            int count = counted_length(bound, static_cast<std::size_t>(slot), text.view());
            if (count < 0)
                return false;
            bound.plan.values[leaf] = count;
            length += count * bound.plan.occurrences[leaf];
        } else if (!leaf_value(slot, text, bound.plan.values[leaf])) {
            return false;
        }
    }
    if (length > ShortText::Capacity)
        return false; // the substitution would cut the text
    return RunExpressionPlan(bound.plan, value);
}

} // namespace

// The usual run first: every value a number waiting for its text (a plan stored it) is read
// straight, with no call but the plan's, so the run needs no frame of its own. A value of any
// other kind takes the whole reading from there.
bool ComputeBoundExpression(BoundExpression& bound, Real& value)
{
    int leaf = 0;
    if (!bound.has_lengths) {
        while (leaf < bound.plan.leaf_count &&
               UnwrittenNumber(static_cast<std::size_t>(bound.leaf_slots[static_cast<std::size_t>(leaf)]),
                               bound.plan.values[static_cast<std::size_t>(leaf)]))
            ++leaf;
        if (leaf == bound.plan.leaf_count)
            return RunExpressionPlan(bound.plan, value);
    }
    return compute_from_slots(bound, value, leaf);
}

} // namespace orvan
