#pragma once
// Where the store's names occur in a text, found in one pass over it: an automaton whose
// states are the beginnings of the stored names, with a step from every state for every
// character that some name holds, to the longest beginning of a name that the text read so far
// ends with. It is built again whenever the store's names change (a new name, or the store
// emptied), so its cost falls on the first substitution after a change.

#include "../base/short_text.h"
#include "variable_store.h"

#include <array>
#include <cstdint>

namespace orvan {

// A set of store slots, one bit each.
inline constexpr int SlotWords = (VariableSlots + 63) / 64;
struct SlotSet {
    std::array<std::uint64_t, SlotWords> words{};
};

// Builds the automaton again when the store's names changed since it was built.
void RefreshNameAutomaton();

// Adds to `found` every slot of `wanted` whose name occurs in the text beginning at one of the
// positions first to last (and ending anywhere in the text). It may add slots of `wanted`
// whose names occur beginning after last as well; callers take the set as the slots to look
// at. The automaton must be up to date (RefreshNameAutomaton).
void CollectNames(const ShortText& text, int first, int last, const SlotSet& wanted, SlotSet& found);

// Whether some stored name holds the character; the same condition as for CollectNames.
[[nodiscard]] bool InSomeName(unsigned char c);

} // namespace orvan
