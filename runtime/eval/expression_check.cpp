/*
 * Normalises an expression and counts its brackets in a single pass, and reports scanning errors
 * with an excerpt of the text around them.
 */
#include "expression_check.h"

#include "../base/error_reports.h"
#include "../base/error_state.h"
#include "bracket_balance.h"

#include <array>

namespace orvan {

void ReportErrorAt(const ShortText& expression, int& position)
{
    if (ErrorWindowOn) {
        int first = position - 5 < 1 ? 1 : position - 5;
        // Position 9 shows characters 4 to 13; position 3 starts at character 1 instead of before
        // the text.
        ShortText message = expression.substr(first - 1, 10);
        message.append(" error.");
        ReportInErrorWindow(message.view());
    }
    // Moved even when the error window is off, since the scanning loop has to end either way.
    position = expression.length() + 1;
}

namespace {

// Per character: its upper-case form.
constexpr std::array<char, 256> make_upper_table()
{
    std::array<char, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[static_cast<std::size_t>(c)] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return table;
}
constexpr std::array<char, 256> UpperTable = make_upper_table();

} // namespace

bool CheckBrackets(ShortText& expression)
{
    // One pass, without branches per character: every character is stored, and the output
    // position advances past all but blanks.
    ShortText normal;
    const int length = expression.length();
    const char* in = expression.data();
    char* out = normal.data();
    int kept = 0;
    int balance = 0;
    for (int index = 0; index < length; ++index) {
        auto c = static_cast<unsigned char>(in[index]);
        out[kept] = UpperTable[c];
        // A blank is stored too, but the next character overwrites it because kept stays put.
        kept += c != ' ';
        balance += BracketBalance[c];
    }
    if (balance != 0) {
        ReportInErrorWindow("Missing brackets");
        return false;
    }
    if (kept == 0) {
        expression.assign("0");
    } else {
        // The characters were written through data(), so the length is set separately.
        normal.set_length(kept);
        expression = normal;
    }
    return true;
}

} // namespace orvan
