/*
 * Moves a leading line number out of the message and into the place before the severity.
 */
#include "source_messages.h"

namespace orvan {

std::string SourceMessage(std::string_view file, std::string_view severity, std::string_view message)
{
    std::string place(file);
    constexpr std::string_view LineWord = "line ";
    if (message.starts_with(LineWord)) {
        std::size_t digits = message.find_first_not_of("0123456789", LineWord.size());
        if (digits != std::string_view::npos && digits > LineWord.size() &&
            message.substr(digits, 2) == ": ") {
            place += ":" + std::string(message.substr(LineWord.size(), digits - LineWord.size()));
            message.remove_prefix(digits + 2);
        }
    }
    return place + ": " + std::string(severity) + ": " + std::string(message);
}

} // namespace orvan
