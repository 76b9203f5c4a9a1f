// Number scanning and number text: the readers the evaluator's layers share, the 9-decimal
// number text and the stored number form, checked against tables and against an independent
// reference built on the C library's exact decimal expansion.

#include "runtime/eval/number_reading.h"
#include "runtime/eval/number_text.h"

#include "decimal_reference.h"
#include "tests/support/number_reading_reference.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace orvan {
namespace {

using testing::Decimal;
using testing::increment_at;
using testing::reference_number_text;

// Two limits apply together: eleven significant digits and nine decimals, with zeros filling the
// places past the eleventh digit. 123.456789012 keeps 123.45678901 and is written as
// 123.456789010, while 12345678901.7 has no digit left for a decimal and becomes
// 12345678902.000000000.
TEST(NumberTextTest, WritesNineDecimalsAndElevenDigits)
{
    struct Case {
        Real value;
        std::string_view text;
    };
    // The minus follows the value being below zero, not the digits written: -1e-12 keeps it
    // although its digits are all 0, but -0.0 gets none.
    const Case cases[] = {
        {0.0, "0.000000000"},
        {-0.0, "0.000000000"},
        {1.0, "1.000000000"},
        {-2.5, "-2.500000000"},
        {1.0 / 3.0, "0.333333333"},
        {2.0 / 3.0, "0.666666667"},
        {123.456789012, "123.456789010"},
        {12345678901.7, "12345678902.000000000"},
        {1e15, "1000000000000000.000000000"},
        {0.0000000006, "0.000000001"},
        {0.0000000004, "0.000000000"},
        {-1e-12, "-0.000000000"},
        {-4.1e-10, "-0.000000000"},
        // Carries through every kept digit, also out of the first one.
        {9.9999999996, "10.000000000"},
        {9.9999999994, "9.999999999"},
        {99.9999999996, "100.000000000"},
        {999.999999999996, "1000.000000000"},
        {99999999999.5, "100000000000.000000000"},
        {0.9999999995000001, "1.000000000"},
        {0.9999999995, "0.999999999"}, // its double lies just below the half
        {-0.0000000009999, "-0.000000001"},
        // Exact halves of the last kept digit round up.
        {0.5, "0.500000000"},
        {123456789012.5, "123456789010.000000000"},
        {12345678902.5, "12345678903.000000000"},
        {0.0000000025, "0.000000003"},
        {0.0000000035, "0.000000003"}, // its double lies just below the half
        // Values at the ends of the range.
        {MaxReal, "170141183460000000000000000000000000000.000000000"},
        {-MaxReal, "-170141183460000000000000000000000000000.000000000"},
        {MinReal, "0.000000000"},
        {-MinReal, "-0.000000000"},
        {1e38, "100000000000000000000000000000000000000.000000000"},
        {4294967296.0, "4294967296.000000000"},
        {-2147483648.0, "-2147483648.000000000"},
        {3.14159265358979, "3.141592654"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(NumberText(c.value).view(), c.text);
    }
}

// The stored form has a fixed width of 17 characters: a minus or a blank, one digit, the point,
// ten decimals, E, the exponent's sign and two exponent digits. Zero takes the blank and the
// exponent +00, for -0.0 as well.
TEST(NumberTextTest, WritesTheStoredForm)
{
    struct Case {
        Real value;
        std::string_view text;
    };
    const Case cases[] = {
        {1.0, " 1.0000000000E+00"},
        {2.0, " 2.0000000000E+00"},
        {0.0, " 0.0000000000E+00"},
        {-0.0, " 0.0000000000E+00"},
        {-1.5, "-1.5000000000E+00"},
        {0.1, " 1.0000000000E-01"},
        {1.0 / 3.0, " 3.3333333333E-01"},
        {2.0 / 3.0, " 6.6666666667E-01"},
        {123456789012.0, " 1.2345678901E+11"},
        {123456789015.0, " 1.2345678902E+11"}, // an exact half rounds up
        {9.99999999996, " 1.0000000000E+01"},  // the carry raises the exponent
        {-99999999999.7, "-1.0000000000E+11"},
        {1e-10, " 1.0000000000E-10"},
        {MaxReal, " 1.7014118346E+38"},
        {MinReal, " 2.9387358771E-39"},
        {-MinReal, "-2.9387358771E-39"},
        {MinReal / 2, " 0.0000000000E+00"}, // below the range: zero
        {1e38, " 1.0000000000E+38"},
        {65535.0, " 6.5535000000E+04"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(StoredNumberText(c.value).view(), c.text);
    }
}

// Takes the digits from the C library's long expansion and rounds them by hand, half up at the
// eleventh digit, so that it shares no arithmetic with StoredNumberText.
std::string reference_stored_text(double value)
{
    // One digit, the point, 250 decimals, e, a sign and two exponent digits make 256 characters
    // and a terminating null. The sign is taken off here and put back from the value at the end,
    // so the digit positions are the same for both signs.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.250e", std::fabs(value)); // exact in the range
    std::string text = buffer;
    std::size_t e = text.find('e');
    int exponent = std::atoi(text.c_str() + e + 1);
    // Drops the point to leave bare digits: in a text such as 3.25e+02 the e is at index 4, so the
    // pieces are "3" and the two characters from index 2, giving 325.
    Decimal number{text.substr(0, 1) + text.substr(2, e - 2), 1};
    // Index 11 is the twelfth digit and must be read before the cut to eleven. Because the
    // expansion is exact, this one digit decides: 5 or more means at least half. 123456789015 has
    // a 5 there, so its last kept digit goes from 1 to 2.
    bool up = number.digits[11] >= '5';
    number.digits.resize(11);
    if (up)
        increment_at(number, 10);
    // A carry out of the first digit leaves twelve digits. For 9.99999999996 the eleven nines
    // become 100000000000; dropping the last zero and raising the exponent from 0 to 1 gives
    // 1.0000000000E+01.
    if (number.digits.size() > 11) {
        number.digits.resize(11);
        ++exponent;
    }
    char result[32];
    // The exponent's sign is written separately from its absolute value so that zero and positive
    // exponents show a plus, and %02d pads 5 to 05.
    std::snprintf(result, sizeof result, "%c%c.%sE%c%02d", value < 0 ? '-' : ' ', number.digits[0],
                  number.digits.substr(1).c_str(), exponent < 0 ? '-' : '+', std::abs(exponent));
    return result;
}

// Doubles spread over the whole range, with many exact halves and long runs of nines.
double random_value(std::mt19937_64& random)
{
    // Each branch gives a positive value, so a caller that wants negative numbers has to turn the
    // sign itself.
    switch (random() % 4) {
    case 0: { // any magnitude in the range
        // The shift keeps 53 random bits, which times 2^-53 make a fraction from 0 up to 1. With 1
        // added it serves as the mantissa, scaled by a power of two from -127 to 125.
        double value = std::ldexp(1.0 + static_cast<double>(random() >> 11) * 0x1p-53,
                                  static_cast<int>(random() % 253) - 127);
        return value > MaxReal ? MaxReal : value;
    }
    case 1: // around the magnitudes where the number text changes its rule
        // Powers from -40 to 39 run from about 9E-13 to 1E12, which covers both the ninth decimal
        // and the eleventh whole digit.
        return std::ldexp(1.0 + static_cast<double>(random() >> 11) * 0x1p-53,
                          static_cast<int>(random() % 80) - 40);
    case 2: { // an exact half of a decimal digit: n + 0.5, scaled by a power of two
        // n stays below 2^48, so the added 0.5 is held exactly, and dividing by a power of two up
        // to 2^11 loses nothing. The decimal expansion therefore ends in a 5, which makes exact
        // ties common.
        double n = static_cast<double>(random() % 200000000000000ull) + 0.5;
        return std::ldexp(n, -static_cast<int>(random() % 12));
    }
    default: { // digits then a run of nines close to rounding up
        double base = static_cast<double>(random() % 100000) + 1;
        int places = static_cast<int>(random() % 14);
        // The factor runs from 0.5 to 0.9995, so the result lies just under a whole number: base
        // 10 with 5 places and factor 0.5 gives 9.999995.
        return base - std::pow(10.0, -places) * (0.5 + static_cast<double>(random() % 1000) / 2000.0);
    }
    }
}

TEST(NumberTextTest, MatchesTheExactDecimalReference)
{
    // The seed is fixed so that a failure comes back on the next run.
    std::mt19937_64 random(20261231);
    for (int n = 0; n < 40000; ++n) {
        double value = random_value(random);
        if (random() & 1)
            value = -value;
        // hexfloat prints the double without rounding, so the failing value can be copied into a
        // table case.
        ASSERT_EQ(NumberText(value).view(), reference_number_text(value)) << std::hexfloat << value;
        // Below MinReal the stored form is zero, a rule the reference does not have: it would
        // still write the digits. The two can be compared only from MinReal up.
        if (std::fabs(value) >= MinReal) {
            ASSERT_EQ(StoredNumberText(value).view(), reference_stored_text(value)) << std::hexfloat << value;
        }
    }
}

// Whole numbers of up to 11 digits are written without scaling: every digit count, its ends,
// and random numbers of each length, against the exact decimal reference.
TEST(NumberTextTest, StoresWholeNumbersAsTheReferenceDoes)
{
    std::mt19937_64 random(11);
    // The last three values lie just outside the whole numbers of eleven digits: two have a
    // fraction, and 100000000000 has twelve digits. 99999999999.5 also carries through all eleven
    // nines to 1.0000000000E+11.
    std::vector<double> values = {1,
                                  9,
                                  10,
                                  99,
                                  100,
                                  32767,
                                  32768,
                                  65535,
                                  99999999999.0,
                                  10000000000.0,
                                  99999999998.0,
                                  12345678901.0,
                                  0.5,
                                  99999999999.5,
                                  100000000000.0};
    // For 3 digits, low is 100 and low * 10 - 1 is 999. There are low * 9 = 900 numbers of that
    // length, so the random offset of 0 to 899 never leaves it.
    for (int digits = 1; digits <= 11; ++digits) {
        double low = std::pow(10.0, digits - 1);
        values.push_back(low);
        values.push_back(low * 10 - 1);
        for (int n = 0; n < 200; ++n)
            values.push_back(low + static_cast<double>(random() % static_cast<std::uint64_t>(low * 9)));
    }
    for (double value : values) {
        ASSERT_EQ(StoredNumberText(value).view(), reference_stored_text(value)) << std::fixed << value;
        ASSERT_EQ(StoredNumberText(-value).view(), reference_stored_text(-value)) << std::fixed << -value;
    }
}

TEST(NumberTextTest, TheStoredFormReadsBackAsItsDigits)
{
    std::mt19937_64 random(7);
    for (int n = 0; n < 20000; ++n) {
        double value = random_value(random);
        ShortText stored = StoredNumberText(value);
        std::string text(stored.view());
        // The comparison is with the stored text, not with the value it came from, because digits
        // past the eleventh are gone: 1/3 comes back as 0.33333333333.
        EXPECT_EQ(TextToNumber(stored.view()), std::strtod(text.c_str(), nullptr)) << text;
    }
}

// Blanks are accepted before the number but not after it, and one character that does not fit
// turns the whole result into 0 instead of ending the number there.
TEST(TextToNumberTest, ReadsTheWholeTextOrGivesZero)
{
    struct Case {
        std::string_view text;
        Real value;
    };
    // Two limits give 0 independently: an exponent beyond 63 either way, and a value outside
    // MinReal to MaxReal. 1E0063 passes the first and fails the second; 1E0038 passes both, so
    // leading zeros in the exponent do no harm.
    const Case cases[] = {
        {"1.2.3", 0},
        {".", 0},
        {"5.", 5},
        {".5", 0.5},
        {"", 0},
        {"1E", 0},
        {"1E5E3", 0},
        {"E5", 0},
        {"-", 0},
        {"+", 0},
        {"1E+", 0},
        {" 12", 12},
        {"12 ", 0},
        {"  -3.5e2", -350},
        {"+7", 7},
        {"1e-3", 0.001},
        {"2E+2", 200},
        {"1E63", 1e63 > MaxReal ? 0 : 1e63},
        {"1E64", 0},     // exponent beyond 63
        {"1E-64", 0},    // exponent beyond -63
        {"0.01E-63", 0}, // below the range
        {"1E-39", 0},
        {"3E-39", 3e-39},
        {"2E38", 0}, // beyond the range
        {"1.7E38", 1.7e38},
        {"1E0063", 0},
        {"1E0038", 1e38},
        {" 1.0000000000E+00", 1},
        {"-2.5000000000E-01", -0.25},
        {"1000000000000000.000000000", 1e15},
        {"000000000000000000000000000012.5", 12.5},
        {"123456789012345678901234567890", 123456789012345678901234567890.0},
        {"0.1234567890123456789012345", 0.1234567890123456789012345},
        {"1,5", 0},
        {"0x10", 0},
        {"1e5", 1e5},
        {"--1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        // The comparison is exact, with no tolerance, so a reading that is off by one bit fails.
        // It does take 0.0 and -0.0 as equal; the differential tests below tell them apart.
        EXPECT_EQ(TextToNumber(c.text), c.value);
    }
}

TEST(TextToNumberTest, RoundsLikeTheCLibrary)
{
    std::mt19937_64 random(99);
    for (int n = 0; n < 100000; ++n) {
        std::string text;
        int digits = 1 + static_cast<int>(random() % 25);
        // With 3 digits the point is -1 to 3: 0 gives .123, 2 gives 12.3, and 3 is never reached
        // by the loop, so it leaves the point out just as -1 does.
        int point = static_cast<int>(random() % (digits + 2)) - 1; // -1: no point
        for (int d = 0; d < digits; ++d) {
            if (d == point)
                text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        if (random() % 2) {
            text += random() % 2 ? 'E' : 'e';
            // Exponents stay within -40 to 40, clear of the limit of 63, which strtod does not
            // share.
            int exponent = static_cast<int>(random() % 81) - 40;
            text += exponent < 0 ? "-" : (random() % 2 ? "+" : "");
            text += std::to_string(std::abs(exponent));
        }
        double expected = std::strtod(text.c_str(), nullptr);
        // strtod covers a wider range than Real's limits here, so its results outside MinReal to
        // MaxReal are set to the 0 that TextToNumber gives.
        if (!(expected <= MaxReal) || expected < MinReal)
            expected = 0;
        ASSERT_EQ(TextToNumber(text), expected) << text;
    }
}

// The stored form and texts one character away from it, where the direct path must either
// decline or read exactly what the general reading reads, its sign and zero included.
TEST(NumberReadingDifferential, TheStoredFormPathAgreesWithTheGeneralReading)
{
    // The colon and the slash are the ASCII neighbours of 9 and 0, so a digit check that is one
    // too wide at either end shows up here.
    const std::string_view fixed[] = {
        "-0.0000000000E+00", " 0.0000000000E+99",  " 9.9999999999E+63", " 1.0000000000E-39",
        " 2.9387358771E-39", " 1.7014118346E+38",  " 1.0000000000E+12", "-1.0000000000E-12",
        "1.0000000000E+00",  "--1.0000000000E+00", " 1.0000000000e+00", " 1.00000000000E+0",
        " 1.0000000000E+0",  " 1.0000000000E+005", " 1:0000000000E+00", " 1.000000/000E+00",
        " 1.2345678901E+05", "-9.8765432109E-07",  " 5.0000000009E+10", " 1.000000000:E+00",
    };
    // The bits are compared because == would let 0.0 pass for -0.0.
    for (std::string_view text : fixed)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(TextToNumber(text)),
                  std::bit_cast<std::uint64_t>(TextToNumberReference(text)))
            << text;

    static constexpr std::string_view alphabet = "0123456789.Ee+- /:";
    std::mt19937_64 random(20261231);
    for (int n = 0; n < 300000; ++n) {
        char buffer[StoredNumberLength];
        WriteStoredNumberText(random_value(random) * (random() & 1 ? -1.0 : 1.0), buffer);
        // The buffer has exactly the length of the form and no room for a terminating null, so the
        // length has to be passed.
        std::string text(buffer, StoredNumberLength);
        // A quarter of the texts stay whole, a quarter lose their first character, which shifts
        // every later one, and half get one character replaced, now and then by the same one.
        switch (random() % 4) {
        case 0:
            break;
        case 1:
            text.erase(0, 1); // the sign or blank taken off
            break;
        default:
            text[random() % text.size()] = alphabet[random() % alphabet.size()];
            break;
        }
        Real fast = TextToNumber(text);
        Real reference = TextToNumberReference(text);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(fast), std::bit_cast<std::uint64_t>(reference))
            << text << ": " << fast << " against " << reference;
    }
}

TEST(NumberReadingDifferential, NumberEndAgreesWithTheWalkOverEveryCharacter)
{
    // Stored forms next to each other, cut short, with a character changed (a letter, a
    // second E, a sign or a point where a digit belongs), or followed by more number
    // characters, from every position.
    std::mt19937 random(20261231);
    // Both bounds are included, which is why the index picks below end at size - 1.
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    static constexpr std::string_view Pieces[] = {" 1.0000000000E+00",
                                                  "-2.5000000000E-03",
                                                  "9.9999999999E+37",
                                                  "E",
                                                  "E+",
                                                  "+",
                                                  "-",
                                                  ".",
                                                  "5",
                                                  "0",
                                                  "A",
                                                  "/",
                                                  " ",
                                                  "*2"};
    // '\x80' is negative where char is signed, so code that uses a plain char as an index or in a
    // range check is tried as well.
    static constexpr char Changes[] = {'E', '+', '-', '.', 'A', '/', ' ', '9', ':', '\x80'};
    for (int i = 0; i < 100000; ++i) {
        std::string line;
        for (int n = pick(1, 8); n > 0; --n)
            line += Pieces[pick(0, static_cast<int>(std::size(Pieces)) - 1)];
        for (int n = pick(0, 2); n > 0 && !line.empty(); --n)
            line[static_cast<std::size_t>(pick(0, static_cast<int>(line.size()) - 1))] =
                Changes[pick(0, static_cast<int>(std::size(Changes)) - 1)];
        if (line.size() > 255)
            line.resize(255);
        ShortText text(line);
        // Positions count from 1, so -1 and 0 lie before the text and the last two past its end.
        // Both functions must agree there too.
        for (int position = -1; position <= text.length() + 2; ++position)
            ASSERT_EQ(NumberEnd(text, position), NumberEndReference(text, position))
                << "text [" << line << "] position " << position;
    }
}

TEST(NumberScanTest, ReadSignsCountsTheMinuses)
{
    struct Case {
        std::string_view text;
        int position;
        int sign;
        int after;
    };
    // An odd number of minuses gives -1 and an even number, none included, gives 1; a plus is only
    // passed over. "--+-5" has three, so the sign is -1 and the position stops at the 5. Starting
    // past the end, as with "+-" at 3, reads nothing and moves nothing.
    const Case cases[] = {
        {"--+-5", 1, -1, 5}, {"5", 1, 1, 1}, {"2*--3", 3, 1, 5}, {"-", 1, -1, 2}, {"+-", 3, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        int position = c.position;
        EXPECT_EQ(ReadSigns(ShortText(c.text), position), c.sign);
        EXPECT_EQ(position, c.after);
    }
}

TEST(NumberScanTest, ReadNumberTakesTheExponentSign)
{
    struct Case {
        std::string_view text;
        int position;
        Real value;
        int after;
    };
    // A sign after the digits belongs to the number only directly behind an E: "2E+2" is read to
    // its end as 200, while "2+3" stops at position 2, in front of the operator. Signs in front of
    // the number are taken with it, as in "--4*".
    const Case cases[] = {
        {"-1.5E-3", 1, -0.0015, 8},
        {"2E+2", 1, 200, 5},
        {"2+3", 1, 2, 2},
        {"2+3", 2, 3, 4},
        {"--4*", 1, 4, 4},
        {"+", 1, 0, 2},
        {"1E+2E-1", 1, 0, 8},
        {"", 1, 0, 1},
        {"3.5)", 1, 3.5, 4},
        {"7E", 1, 0, 3},
        // A run of number characters that is no number reads as 0 and is passed over whole.
        {"1E+5E3+1", 1, 0, 7},
        {"1.5.5*2", 1, 0, 6},
        {"1E+*", 1, 0, 4},
        {"E5", 1, 0, 3},
        // Only the capital E belongs to a number text here.
        {"1e5", 1, 1, 2},
        {"5.E3", 1, 5000, 5},
        {"-.5", 1, -0.5, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        int position = c.position;
        EXPECT_EQ(ReadNumber(ShortText(c.text), position), c.value);
        EXPECT_EQ(position, c.after);
    }
}

// The number is read from the end of the text and cut off it, so the call returns the value and
// leaves what stood before.
TEST(NumberScanTest, TakeTrailingNumberKeepsTheBinaryMinus)
{
    struct Case {
        std::string_view accumulated;
        Real value;
        std::string_view left;
    };
    // A minus behind a digit is the operator and stays: "2-3" gives 3 and leaves "2-". Behind
    // another operator or at the start it is the number's sign: "2--3" gives -3 and also leaves
    // "2-". With no number after the operator, "2+" gives 0 and is left whole.
    const Case cases[] = {
        {"2+-3", -3, "2+"},     {"2-3", 3, "2-"},       {"-3", -3, ""},
        {"1E-5", 0.00001, ""},  {"2+", 0, "2+"},        {"", 0, ""},
        {"2--3", -3, "2-"},     {"4*-2.5", -2.5, "4*"}, {"+", 0, ""},
        {"1+2E+3", 2000, "1+"}, {"5&+1", 1, "5&"},      {"2-1.000000000", 1, "2-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.accumulated));
        // The text needs a variable of its own because the call shortens it, and the remainder is
        // checked afterwards.
        ShortText accumulated(c.accumulated);
        EXPECT_EQ(TakeTrailingNumber(accumulated), c.value);
        EXPECT_EQ(accumulated.view(), c.left);
    }
}

TEST(NumberScanTest, BracketContentsFindsTheMatchingBracket)
{
    struct Case {
        std::string_view text;
        int position;
        std::string_view contents;
        int after;
    };
    // The position names the opening bracket and ends one past its partner, with inner pairs
    // counted on the way. In "(1+(2*3))+4" the bracket at 8 closes the inner pair and the one at 9
    // the group, so the position becomes 10. The contents come back without the outer brackets,
    // and may be empty.
    const Case cases[] = {
        {"(1+(2*3))+4", 1, "1+(2*3)", 10},
        {"2*(3)", 3, "3", 6},
        {"()", 1, "", 3},
        {"((()))", 2, "()", 6},
        // Without its ")" the group runs to the end, and the position is left past the end.
        {"2*(3+4", 3, "3+4", 7},
        {"(", 1, "", 2},
        {"((1)", 1, "(1)", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        int position = c.position;
        EXPECT_EQ(BracketContents(ShortText(c.text), position).view(), c.contents);
        EXPECT_EQ(position, c.after);
    }
}

} // namespace
} // namespace orvan
