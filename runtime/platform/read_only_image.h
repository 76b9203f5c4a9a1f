#pragma once
// The read-only part of the program's own image: the segments of the executable mapped
// without write permission (its code and its constants). Bytes there cannot change while the
// program runs, so a cache keyed by their address need not look at them again.

#include <cstddef>

namespace orvan::platform {

// True when all `size` bytes from `address` lie in one read-only segment of the executable.
[[nodiscard]] bool in_read_only_image(const void* address, std::size_t size);

} // namespace orvan::platform
