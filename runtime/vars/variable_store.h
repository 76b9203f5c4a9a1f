#pragma once
// The variable store: name and value texts in slots kept in the order of creation. A name
// that contains "$" is a string variable; array elements are ordinary entries named
// NAME[n]. Look-ups go through a hash index over the slots, which gives exactly the slot the
// linear scan in slot order would give, since no name is ever stored twice.
//
// Names longer than 22 characters: the store keeps 22 characters, and both saving and loading
// compare on the first 22 characters of the name they are given, so a long name is found
// again (and two long names that share their first 22 characters are one variable).

#include "../base/short_text.h"

#include <array>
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
extern std::array<ShortText, VariableSlots> VariableValues;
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
inline ShortText* RememberedValue(const RememberedSlot& remembered)
{
    if (remembered.epoch == StoreEpoch && remembered.slot >= 0)
        return &VariableValues[static_cast<std::size_t>(remembered.slot)];
    return nullptr;
}

// The same as SaveVariable(name, value); `remembered` must always come with the same name.
inline void SaveVariable(RememberedSlot& remembered, std::string_view name, std::string_view value)
{
    if (ShortText* stored = RememberedValue(remembered))
        stored->assign(value);
    else
        SaveVariableAndRemember(remembered, name, value);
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
