#include "call_site_slots.h"

#include "../base/numbers.h"
#include "../platform/read_only_image.h"
#include "../vars/variable_store.h"
#include "call_site_entry.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace orvan {
namespace {

// One call site: the address of its name, the name as the site saw it, and the slot the name
// was found in. A name in the read-only part of the program (a literal) cannot change, so its
// text is compared only when the site is taken.
struct CallSite {
    const ShortText* at = nullptr;
    RememberedSlot slot;
    bool fixed = false;
    std::uint8_t length = 0;
    char chars[CachedNameLength] = {};
};

using CallSites = std::array<CallSite, CallSiteEntries>;
constinit CallSites save_sites{};
constinit CallSites load_sites{};

template <typename Word> Word word_at(const char* chars)
{
    Word word;
    std::memcpy(&word, chars, sizeof word);
    return word;
}

template <typename Word> void put_word(char* chars, Word word)
{
    std::memcpy(chars, &word, sizeof word);
}

// The first `count` characters (at most CachedNameLength) of the two are equal. They are
// compared in words, the last one overlapping the one before, so no character beyond `count`
// is read: a literal is only as long as its text.
[[gnu::always_inline]] inline bool same_chars(const char* a, const char* b, std::size_t count)
{
    if (count < 4)
        return count == 0 || (a[0] == b[0] && a[count / 2] == b[count / 2] && a[count - 1] == b[count - 1]);
    if (count < 8)
        return word_at<std::uint32_t>(a) == word_at<std::uint32_t>(b) &&
               word_at<std::uint32_t>(a + count - 4) == word_at<std::uint32_t>(b + count - 4);
    for (std::size_t at = 0; at + 8 < count; at += 8)
        if (word_at<std::uint64_t>(a + at) != word_at<std::uint64_t>(b + at))
            return false;
    return word_at<std::uint64_t>(a + count - 8) == word_at<std::uint64_t>(b + count - 8);
}

// The site's entry holds this site and its text: the same address, and the same text unless
// the text cannot change.
[[gnu::always_inline]] inline bool holds(const CallSite& site, const ShortText& name)
{
    return site.at == &name &&
           (site.fixed || (site.length == name.length() && same_chars(site.chars, name.data(), site.length)));
}

// The entry now belongs to this site and text, with no slot remembered.
void take_entry(CallSite& site, const ShortText& name)
{
    site.at = &name;
    site.slot = RememberedSlot{};
    site.fixed = platform::in_read_only_image(&name, static_cast<std::size_t>(name.length()) + 1);
    site.length = static_cast<std::uint8_t>(name.length());
    std::memcpy(site.chars, name.data(), site.length);
}

// The entry of the site, taken over when it held another site or another text. The name must
// be at most CachedNameLength characters.
CallSite& site_of(CallSites& sites, const ShortText& name)
{
    CallSite& site = sites[CallSiteEntry<CallSiteEntries>(&name)];
    if (!holds(site, name))
        take_entry(site, name);
    return site;
}

// ShortText::assign without a call, for the short values counters and flags have. Every
// character is read before any is written, so the value may overlap the text it replaces.
[[gnu::always_inline]] inline void assign_value(ShortText& text, std::string_view value)
{
    std::size_t count = value.size();
    const char* from = value.data();
    char* to = text.data();
    if (count > 16) {
        text.assign(value);
        return;
    }
    if (count >= 8) {
        auto first = word_at<std::uint64_t>(from);
        auto last = word_at<std::uint64_t>(from + count - 8);
        put_word(to, first);
        put_word(to + count - 8, last);
    } else if (count >= 4) {
        auto first = word_at<std::uint32_t>(from);
        auto last = word_at<std::uint32_t>(from + count - 4);
        put_word(to, first);
        put_word(to + count - 4, last);
    } else if (count > 0) {
        char first = from[0], middle = from[count / 2], last = from[count - 1];
        to[0] = first;
        to[count / 2] = middle;
        to[count - 1] = last;
    }
    text.set_length(static_cast<int>(count));
}

// Every save but that of a site whose slot is remembered: kept out of line, so that the
// usual save needs no registers saved.
[[gnu::noinline]] void save_by_name(const ShortText& name, std::string_view value)
{
    if (name.length() > CachedNameLength) {
        SaveVariable(name.view(), value);
        return;
    }
    SaveVariable(site_of(save_sites, name).slot, name.view(), value);
}

// Every integer save but that of a site whose slot is remembered.
[[gnu::noinline]] void save_integer_by_name(const ShortText& name, std::int16_t counter)
{
    if (name.length() > CachedNameLength) {
        char digits[12];
        SaveVariable(name.view(),
                     std::string_view(digits, static_cast<std::size_t>(WriteDecimal16(counter, digits))));
        return;
    }
    SaveInteger(site_of(save_sites, name).slot, name.view(), counter);
}

// Every load but that of a site whose slot is remembered.
[[gnu::noinline]] const ShortText& load_by_name(const ShortText& name)
{
    if (name.length() > CachedNameLength)
        return LoadVariable(name.view());
    RememberedSlot& remembered = site_of(load_sites, name).slot;
    if (const ShortText* stored = RememberedValue(remembered))
        return *stored;
    // A name the store does not hold yet may be created by any later save: only a slot found
    // is remembered.
    int slot = FindVariable(name.view());
    if (slot < 0)
        return LoadVariable(name.view());
    remembered = RememberedSlot{static_cast<std::int16_t>(slot), StoreEpoch};
    return VariableValue(slot);
}

} // namespace

void SaveVariableAtSite(const ShortText& name, std::string_view value) noexcept
{
    const CallSite& site = save_sites[CallSiteEntry<CallSiteEntries>(&name)];
    // A site holds only names of at most CachedNameLength characters.
    if (holds(site, name) && HoldsSlot(site.slot)) {
        assign_value(ReplacedValue(static_cast<std::size_t>(site.slot.slot)), value);
        return;
    }
    save_by_name(name, value);
}

void SaveIntegerAtSite(const ShortText& name, std::int16_t counter) noexcept
{
    CallSite& site = save_sites[CallSiteEntry<CallSiteEntries>(&name)];
    if (holds(site, name) && HoldsSlot(site.slot)) {
        SaveInteger(site.slot, name.view(), counter);
        return;
    }
    save_integer_by_name(name, counter);
}

const ShortText& LoadVariableAtSite(const ShortText& name)
{
    const CallSite& site = load_sites[CallSiteEntry<CallSiteEntries>(&name)];
    if (holds(site, name))
        if (const ShortText* stored = RememberedValue(site.slot))
            return *stored;
    return load_by_name(name);
}

void ResetCallSiteSlots()
{
    save_sites.fill(CallSite{});
    load_sites.fill(CallSite{});
}

} // namespace orvan
