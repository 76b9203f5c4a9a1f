#pragma once
// A text as a compiled program passes it: a length byte and the characters, no more, in the
// program's constants (the read-only part of the image).

#include "runtime/base/short_text.h"

#include <cstddef>

namespace orvan::testing {

template <std::size_t Size> struct PascalLiteral {
    unsigned char bytes[Size];
};

template <std::size_t Size> constexpr PascalLiteral<Size> literal(const char (&text)[Size])
{
    PascalLiteral<Size> made{};
    made.bytes[0] = static_cast<unsigned char>(Size - 1);
    for (std::size_t i = 0; i + 1 < Size; ++i)
        made.bytes[i + 1] = static_cast<unsigned char>(text[i]);
    return made;
}

template <std::size_t Size> const ShortText& as_text(const PascalLiteral<Size>& made)
{
    return *reinterpret_cast<const ShortText*>(made.bytes);
}

} // namespace orvan::testing
