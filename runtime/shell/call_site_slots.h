#pragma once
// Remembered slots for the saves and loads of compiled programs. A compiled program names its
// variables by literals, which stay at one address for the whole run, so the slot a name was
// found in is remembered under the address of its text: a later call with the same address and
// the same text reaches the slot without hashing the name. The text is compared again at every
// call unless it lies in the read-only part of the program, since the address may as well be a
// variable's; a name longer than CachedNameLength always goes by name.
//
// Results are those of SaveVariable and LoadVariable by name: a remembered slot holds while
// the store is not emptied (StoreEpoch), as names are only ever appended; a name the store
// does not hold, or one the full store refused, is looked up again at every call.

#include "../base/short_text.h"

#include <cstdint>
#include <string_view>

namespace orvan {

inline constexpr int CachedNameLength = 46; // an entry fills 64 bytes
// Call sites remembered at once, for saves and for loads each; a site whose entry another
// site took goes by name once and takes it back.
inline constexpr int CallSiteEntries = 256;

// The same as SaveVariable(name.view(), value).
void SaveVariableAtSite(const ShortText& name, std::string_view value) noexcept;

// The same as SaveVariableAtSite(name, the decimal text of counter), with the text left
// unwritten until something reads it (SaveInteger). Only while plans are on.
void SaveIntegerAtSite(const ShortText& name, std::int16_t counter) noexcept;

// The same as LoadVariable(name.view()).
[[nodiscard]] const ShortText& LoadVariableAtSite(const ShortText& name);

// Forgets every site.
void ResetCallSiteSlots();

} // namespace orvan
