#pragma once
// The correctly rounded reading of a decimal text (digits, a point, an exponent; no sign, no
// blanks) into a double, on every standard library: where std::from_chars reads doubles it
// does, elsewhere (the WebAssembly build's library does not) the C library's strtod does.

#include <string_view>

namespace orvan {

// False when the text is not read whole or its value is out of the double's range.
[[nodiscard]] bool ReadDecimal(std::string_view text, double& value);

} // namespace orvan
