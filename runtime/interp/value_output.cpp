#include "value_output.h"

#include "../console/console_state.h"
#include "../eval/evaluate.h"
#include "../eval/string_expression.h"
#include "../platform/console.h"
#include "../vars/substitution.h"
#include "scanner.h"

#include <cmath>
#include <cstdint>

namespace orvan {

namespace {

constexpr int FieldWidth = 7;
constexpr int Decimals = 5;
constexpr int SignificantDigits = 11;
// Digits formed before rounding at the last digit shown: enough to take a decimal half such as
// 0.000005 for the half it was written as, not for the binary value just below it.
constexpr int FormedDigits = 15;

struct Digits {
    char digit[FormedDigits];
    int exponent; // the power of ten of the first digit
};

// The first FormedDigits decimal digits of a positive magnitude, rounded at the last of them.
Digits leading_digits(Real magnitude)
{
    int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
    long double scaled = 0;
    std::uint64_t integer = 0;
    constexpr std::uint64_t Low = 100000000000000ull; // 10^14
    constexpr std::uint64_t High = Low * 10;
    // log10 may miss by one next to a power of ten; the scaled integer must have 15 digits.
    for (int attempt = 0; attempt < 3; ++attempt) {
        scaled = static_cast<long double>(magnitude) * std::pow(10.0L, FormedDigits - 1 - exponent);
        integer = static_cast<std::uint64_t>(std::llroundl(scaled));
        if (integer >= High)
            ++exponent;
        else if (integer < Low)
            --exponent;
        else
            break;
    }
    if (integer >= High) { // 9.99...95 rounded up to the next power of ten
        integer /= 10;
        ++exponent;
    }
    Digits result{};
    result.exponent = exponent;
    for (int i = FormedDigits - 1; i >= 0; --i) {
        result.digit[i] = static_cast<char>('0' + integer % 10);
        integer /= 10;
    }
    return result;
}

// |value| in fixed notation with `decimals` decimals and at most 11 significant digits.
void append_fixed(Real magnitude, int decimals, ShortText& out)
{
    // The shown value is kept * 10^last_power.
    std::uint64_t kept = 0;
    int last_power = -decimals;
    if (magnitude > 0) {
        Digits digits = leading_digits(magnitude);
        int count = std::min(SignificantDigits, digits.exponent + 1 + decimals);
        if (count >= 0) {
            last_power = digits.exponent + 1 - count;
            for (int i = 0; i < count; ++i)
                kept = kept * 10 + static_cast<std::uint64_t>(digits.digit[i] - '0');
            if (digits.digit[count] >= '5')
                ++kept; // halves away from zero; a carry just lengthens the digits
        }
        // With no digit kept, the value is below half the last position shown: zero.
    }
    char digits[24];
    int length = WriteDecimal(static_cast<std::int64_t>(kept), digits);
    if (last_power >= 0) {
        out.append(std::string_view(digits, static_cast<std::size_t>(length)));
        if (kept != 0)
            for (int i = 0; i < last_power; ++i)
                out.append('0');
        if (decimals > 0)
            out.append('.');
        for (int i = 0; i < decimals; ++i)
            out.append('0');
        return;
    }
    int fraction = -last_power;
    int integer_digits = length - fraction;
    if (integer_digits <= 0)
        out.append('0');
    else
        out.append(std::string_view(digits, static_cast<std::size_t>(integer_digits)));
    out.append('.');
    for (int i = integer_digits; i < 0; ++i)
        out.append('0');
    out.append(std::string_view(digits + std::max(integer_digits, 0),
                                static_cast<std::size_t>(length - std::max(integer_digits, 0))));
    for (int i = fraction; i < decimals; ++i)
        out.append('0');
}

// Direct writing into screen memory off, so the characters go through the BIOS output and
// also reach the graphics screen; in text mode the ink colour, without touching the paper.
void prepare_console()
{
    platform::set_direct_video(false);
    if (TextModeFlag == 1)
        platform::set_text_colour(static_cast<std::uint8_t>(InkColour));
}

} // namespace

ShortText NumberLayout(Real value)
{
    ShortText number;
    number.clear();
    if (value < 0)
        number.append('-'); // also when every digit shown is 0
    std::int32_t rounded = RoundToInt32(value);
    if (static_cast<Real>(rounded) == value) {
        char digits[16];
        std::int64_t magnitude = rounded < 0 ? -static_cast<std::int64_t>(rounded) : rounded;
        number.append(std::string_view(digits, static_cast<std::size_t>(WriteDecimal(magnitude, digits))));
    } else {
        append_fixed(std::fabs(value), Decimals, number);
    }
    if (number.length() >= FieldWidth)
        return number;
    ShortText padded;
    padded.clear();
    for (int i = number.length(); i < FieldWidth; ++i)
        padded.append(' ');
    padded.append(number);
    return padded;
}

void PrintValue(const ShortText& item)
{
    if (IsStringExpression(item)) {
        // Decided on the item as written; the line was upper-cased outside quotes already.
        ShortText value = EvaluateString(SubstituteVariables(item));
        prepare_console();
        RecordCursor();
        platform::goto_xy(CursorX, CursorY);
        platform::write_text(value.view());
    } else {
        Real value = Evaluate(SubstituteVariables(UpperOutsideQuotes(item)));
        prepare_console();
        // The number goes where the item began, wherever an error report moved the cursor.
        platform::goto_xy(CursorX, CursorY);
        platform::write_text(NumberLayout(value).view());
    }
    platform::write_text(" ");
    RecordCursor();
}

} // namespace orvan
