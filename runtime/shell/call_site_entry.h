#pragma once
// Where a call site stands in a table of call sites: the sites are the addresses of the
// program's literals, which lie side by side a few bytes apart, so the address is multiplied
// to spread neighbours over the table.

#include <bit>
#include <cstddef>
#include <cstdint>

namespace orvan {

// The entry of the site at in a table of Entries entries (a power of two).
template <int Entries> std::size_t CallSiteEntry(const void* at)
{
    static_assert(std::has_single_bit(static_cast<unsigned>(Entries)));
    constexpr int Shift = 64 - std::countr_zero(static_cast<unsigned>(Entries));
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(at) * 0x9E3779B97F4A7C15ull) >> Shift);
}

} // namespace orvan
