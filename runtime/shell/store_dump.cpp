/*
 * Turns the variable store and the error state into lines of escaped text, built whole in memory
 * before the file is written.
 */
#include "store_dump.h"

#include "../base/error_state.h"
#include "../platform/atomic_file.h"
#include "../vars/variable_store.h"

#include <cstdio>
#include <string_view>

namespace orvan {
namespace {

// The backslash is escaped too, to keep the text unambiguous: a real tab gives \x09, while those
// four characters stored as text give \x5Cx09.
void append_escaped(std::string& out, std::string_view text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    for (char c : text) {
        // Unsigned, so that bytes from 128 up still index the digits within 0 to 15: E9 gives 14
        // and 9.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 32 && byte <= 126 && byte != '\\') {
            out.push_back(c);
        } else {
            out += "\\x";
            out.push_back(hex[byte >> 4]);
            out.push_back(hex[byte & 15]);
        }
    }
}

void append_line(std::string& out, std::string_view name, std::string_view value)
{
    append_escaped(out, name);
    out.push_back('\t');
    append_escaped(out, value);
    out.push_back('\n');
}

} // namespace

std::string StoreDumpText()
{
    std::string out;
    for (int slot = 0; slot <= LastVariable; ++slot) {
        const auto i = static_cast<std::size_t>(slot);
        append_line(out, VariableNames[i].view(), VariableValue(i).view());
    }
    append_line(out, "ErrorFlag", ErrorFlag ? "1" : "0");
    append_line(out, "ErrorMessage", ErrorMessage.view());
    return out;
}

bool WriteStoreDump(const std::string& path)
{
    std::string error;
    // The reason left in error goes into the message only; the caller just gets false.
    if (platform::write_file_atomically(path, StoreDumpText(), platform::FileKind::Data, error))
        return true;
    std::fprintf(stderr, "orvan: cannot write the store dump to %s: %s\n", path.c_str(), error.c_str());
    return false;
}

} // namespace orvan
