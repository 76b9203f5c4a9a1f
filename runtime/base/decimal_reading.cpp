#include "decimal_reading.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace orvan {

bool ReadDecimal(std::string_view text, double& value)
{
#if defined(__cpp_lib_to_chars)
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
#else
    // The texts are a statement's words: a copy on the stack ends them for strtod.
    char copy[320];
    if (text.size() >= sizeof copy)
        return false;
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    char* end = nullptr;
    errno = 0;
    value = std::strtod(copy, &end);
    return errno == 0 && end == copy + text.size();
#endif
}

} // namespace orvan
