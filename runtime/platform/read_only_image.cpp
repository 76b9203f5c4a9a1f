/*
 * Decides whether a byte range lies in memory that the executable maps without write permission.
 * The first query walks the program headers once and keeps the ranges in read_only; later queries
 * only scan that table.
 */
#include "read_only_image.h"

#include <array>
#include <cstdint>
#include <link.h>

namespace orvan::platform {
namespace {

struct Segment {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
};

// Executables have two or three read-only segments; more are ignored (treated as writable).
constexpr std::size_t MaxSegments = 8;

struct ReadOnlySegments {
    bool found = false;
    std::size_t count = 0;
    std::array<Segment, MaxSegments> segments{};
};

constinit ReadOnlySegments read_only{};

// The first object dl_iterate_phdr reports is the executable itself.
int collect_segments(dl_phdr_info* info, std::size_t, void* data)
{
    auto& found = *static_cast<ReadOnlySegments*>(data);
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        // Once the table is full, further segments are passed over, so the array is not overrun.
        if (header.p_type != PT_LOAD || (header.p_flags & PF_W) != 0 || found.count == MaxSegments)
            continue;
        // p_vaddr is relative to the load address, so dlpi_addr must be added to get an address in
        // the running process.
        std::uintptr_t start = info->dlpi_addr + header.p_vaddr;
        found.segments[found.count++] = Segment{start, start + header.p_memsz};
    }
    // A nonzero result stops dl_iterate_phdr, so no shared library adds its segments.
    return 1;
}

} // namespace

bool in_read_only_image(const void* address, std::size_t size)
{
    if (!read_only.found) {
        dl_iterate_phdr(collect_segments, &read_only);
        read_only.found = true;
    }
    auto start = reinterpret_cast<std::uintptr_t>(address);
    for (std::size_t i = 0; i < read_only.count; ++i) {
        const Segment& segment = read_only.segments[i];
        // The size is compared with the room left because start + size could wrap around. In a
        // segment from 0x1000 to 0x1800, address 0x17F0 leaves 0x10 bytes, so a size of 0x20 is
        // refused.
        if (start >= segment.start && start <= segment.end && size <= segment.end - start)
            return true;
    }
    return false;
}

} // namespace orvan::platform
