#pragma once
// The variable store: name and value texts in slots kept in the order of creation. A name
// that contains "$" is a string variable; array elements are ordinary entries named
// NAME[n]. Look-ups go through a hash index over the slots, which gives exactly the slot the
// linear scan in slot order would give, since no name is ever stored twice.
//
// Names longer than 22 characters: the store keeps 22 characters, and both saving and loading
// compare on the first 22 characters of the name they are given, so a long name is found
// again (and two long names that share their first 22 characters are one variable).

#include "../base/char_set.h"
#include "../base/numbers.h"
#include "../base/short_text.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace orvan {

inline constexpr int VariableSlots = 158; // slots 0 to 157; 151 to 157 are never filled
inline constexpr int MaxVariables = 151;  // slots 0 to 150
inline constexpr int MaxNameLength = 22;

struct VariableName {
    std::uint8_t length = 0;
    char chars[MaxNameLength] = {};
    [[nodiscard]] std::string_view view() const { return {chars, length}; }
};

extern std::array<VariableName, VariableSlots> VariableNames;

[[nodiscard]] inline ShortText& ReplacedValue(std::size_t slot);

// The value texts as last written; read them through VariableValue, which writes a number's
// text first when it is not written yet. Every write goes through ReplacedValue, the one
// mutable way in, which also forgets what was known of the characters of the slot's text.
class ValueTextArray {
  public:
    constexpr ValueTextArray() : m_texts(StaticTexts<VariableSlots>()) {}
    [[nodiscard]] const ShortText& operator[](std::size_t slot) const { return m_texts[slot]; }

  private:
    friend ShortText& ReplacedValue(std::size_t slot);
    std::array<ShortText, VariableSlots> m_texts;
};
extern ValueTextArray ValueTexts;

// Per slot, a set that holds every character of the slot's value text, while ValueCharsKnown:
// nothing is known after a write, until a reader that scanned the text, or a writer that knows
// its characters (a plan whose result is made of its operands), tells what it holds
// (KnowValueChars). A superset is always safe: it can only send a value to the exact look at
// its characters.
extern std::array<CharSet, VariableSlots> ValueCharSets;
extern std::array<bool, VariableSlots> ValueCharsKnown;

// A slot may hold a number whose text is not written yet: the text it would have (the stored
// number form of a value that reads back from it as itself, or the decimal text of a counter)
// is written, exactly as the save by text would write it, the first time anything reads the
// slot's text. Only statement plans and the loop counters store numbers this way, and only
// while plans are on.
enum class UnwrittenForm : std::uint8_t { None, StoredNumber, Decimal };
extern std::array<UnwrittenForm, VariableSlots> UnwrittenForms;
extern std::array<Real, VariableSlots> UnwrittenNumbers;

// Writes the text of the slot's unwritten number.
void WriteUnwrittenText(std::size_t slot);

// The value text of a slot, its number's text written first when it waits for it.
[[nodiscard]] inline const ShortText& VariableValue(std::size_t slot)
{
    if (UnwrittenForms[slot] != UnwrittenForm::None)
        WriteUnwrittenText(slot);
    return ValueTexts[slot];
}
[[nodiscard]] inline const ShortText& VariableValue(int slot)
{
    return VariableValue(static_cast<std::size_t>(slot));
}

// The value text of a slot that its caller replaces whole: an unwritten number is dropped,
// and nothing is known of the characters any more.
[[nodiscard]] inline ShortText& ReplacedValue(std::size_t slot)
{
    UnwrittenForms[slot] = UnwrittenForm::None;
    ValueCharsKnown[slot] = false;
    return ValueTexts.m_texts[slot];
}

// A set that holds every character of the slot's value text (VariableValue's text: a
// number's text is written first when it waits), or nullptr when none is known.
[[nodiscard]] inline const CharSet* KnownValueChars(std::size_t slot)
{
    if (UnwrittenForms[slot] != UnwrittenForm::None)
        WriteUnwrittenText(slot);
    return ValueCharsKnown[slot] ? &ValueCharSets[slot] : nullptr;
}

// After a write of the slot's text or a look at all of it: chars holds every character of
// the text it holds now.
inline void KnowValueChars(std::size_t slot, const CharSet& chars)
{
    ValueCharSets[slot] = chars;
    ValueCharsKnown[slot] = true;
}

// Whether the slot's number has no text yet, and then its value.
[[nodiscard]] inline bool UnwrittenNumber(std::size_t slot, Real& value)
{
    if (UnwrittenForms[slot] == UnwrittenForm::None)
        return false;
    value = UnwrittenNumbers[slot];
    return true;
}

// Whether the stored number form of value reads back as value itself (a whole number of at
// most 11 digits, not a zero with a sign): only such a value waits for its form, so that a
// plan reading it takes the number the text path would read.
[[nodiscard]] inline bool ReadsBackAsItself(Real value)
{
    Real magnitude = std::fabs(value);
    return magnitude < 1e11 && static_cast<Real>(static_cast<std::int64_t>(magnitude)) == magnitude &&
           !(value == 0.0 && std::signbit(value));
}

// Stores the number in the slot with its stored number form unwritten; value must read back
// as itself.
inline void StoreUnwrittenNumber(std::size_t slot, Real value)
{
    UnwrittenForms[slot] = UnwrittenForm::StoredNumber;
    UnwrittenNumbers[slot] = value;
}
extern std::int16_t LastVariable; // -1 when the store is empty
extern std::int8_t IndexBase;
// Counts the times the store was emptied, so callers that remember slots know when to forget.
extern std::uint32_t StoreEpoch;

// Stores the value under the name with its blanks removed and upper-cased outside quotes;
// a new name takes the next slot, and nothing is stored when the store is full.
void SaveVariable(std::string_view name, std::string_view value);

// For a caller that saves under one name again and again: the slot of its first save, kept
// while the store is not emptied (StoreEpoch). A save the full store refused is tried again
// next time, as SaveVariable would.
struct RememberedSlot {
    std::int16_t slot = -1;
    std::uint32_t epoch = 0;
};

// The save that finds (or creates) the slot and remembers it, or remembers -1 when the full
// store refused the name.
void SaveVariableAndRemember(RememberedSlot& remembered, std::string_view name, std::string_view value);

// The value text of the remembered slot, or nullptr when the slot must be found again. A name
// keeps its slot until the store is emptied, since names are only ever appended.
inline bool HoldsSlot(const RememberedSlot& remembered)
{
    return remembered.epoch == StoreEpoch && remembered.slot >= 0;
}
inline const ShortText* RememberedValue(const RememberedSlot& remembered)
{
    if (HoldsSlot(remembered))
        return &VariableValue(static_cast<std::size_t>(remembered.slot));
    return nullptr;
}

// The same as SaveVariable(name, value); `remembered` must always come with the same name.
inline void SaveVariable(RememberedSlot& remembered, std::string_view name, std::string_view value)
{
    if (HoldsSlot(remembered))
        ReplacedValue(static_cast<std::size_t>(remembered.slot)).assign(value);
    else
        SaveVariableAndRemember(remembered, name, value);
}

// The same as SaveVariable(name, the decimal text of value), with the text left unwritten
// when the slot is remembered: for loop counters, which are saved every pass and mostly read
// by plans. Only while plans are on.
void SaveIntegerAndRemember(RememberedSlot& remembered, std::string_view name, std::int16_t value);
inline void SaveInteger(RememberedSlot& remembered, std::string_view name, std::int16_t value)
{
    if (HoldsSlot(remembered)) {
        auto slot = static_cast<std::size_t>(remembered.slot);
        UnwrittenForms[slot] = UnwrittenForm::Decimal;
        UnwrittenNumbers[slot] = value;
    } else {
        SaveIntegerAndRemember(remembered, name, value);
    }
}

// The value stored under exactly this name, or the default of its kind: the empty text for a
// name with "$", else "0". The reference stays valid until the next change of the store.
[[nodiscard]] const ShortText& LoadVariable(std::string_view name);

// The same as LoadVariable(name) for a caller that always loads the same name: the slot found
// is remembered (as by the saves above) until the store is emptied.
[[nodiscard]] const ShortText& LoadVariable(RememberedSlot& remembered, std::string_view name);

// The slot of exactly this name, or -1 (the name is cut to 22 characters first).
[[nodiscard]] int FindVariable(std::string_view name);

// Creates or resets NAME[IndexBase] .. NAME[last], each "0", or empty for a name with "$".
void DimArray(std::string_view name, std::int16_t last);

// Empties every slot; LastVariable := -1, IndexBase := 1.
void ClearVariableStore();

} // namespace orvan
