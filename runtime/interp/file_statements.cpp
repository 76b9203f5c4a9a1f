// The file statements: OPEN, CLOSE, READ and WRITE on the 48 numbered slots.

#include "../base/decimal_reading.h"
#include "../base/numbers.h"
#include "../eval/evaluate.h"
#include "../eval/number_text.h"
#include "../eval/string_expression.h"
#include "../platform/console.h"
#include "../platform/ended_input.h"
#include "../vars/substitution.h"
#include "../vars/variable_store.h"
#include "execute_command.h"
#include "file_slots.h"
#include "scanner.h"
#include "statement_plans.h"
#include "statement_table.h"

namespace orvan {
namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The value of a text of 1 to 9 digits and nothing else, or -1 for any other text.
std::int32_t PlainDigitsValue(std::string_view text)
{
    if (text.empty() || text.size() > 9)
        return -1;
    std::int32_t value = 0;
    for (char c : text) {
        if (!IsDigit(c))
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// A file number is evaluated as written: variables in it are not replaced by their values.
// A number written in digits alone evaluates to itself, so with plans on it is read directly.
std::int32_t FileNumber(const ShortText& words)
{
    if (StatementPlansOn) {
        std::int32_t digits = PlainDigitsValue(words.view());
        if (digits >= 0)
            return digits;
    }
    return RoundToInt32(Evaluate(words));
}

// Whether the text is a stored number form that the evaluation reads back to a number whose
// stored form is the same text: a first digit of 1 to 9 and an exponent of at most 30 either
// way. Eleven significant digits read into a double and rounded to eleven again give the same
// digits, and such an exponent lies far inside the number range.
bool IsRoundTripStoredForm(std::string_view text)
{
    if (text.size() != static_cast<std::size_t>(StoredNumberLength))
        return false;
    if ((text[0] != ' ' && text[0] != '-') || text[1] < '1' || text[1] > '9' || text[2] != '.')
        return false;
    for (int i = 3; i < 13; ++i)
        if (!IsDigit(text[static_cast<std::size_t>(i)]))
            return false;
    if (text[13] != 'E' || (text[14] != '+' && text[14] != '-') || !IsDigit(text[15]) || !IsDigit(text[16]))
        return false;
    return (text[15] - '0') * 10 + (text[16] - '0') <= 30;
}

// What WRITE writes for a numeric variable's value: the stored number form of its evaluation.
// With plans on, a value already in a stored form that reads back to itself is written as it
// is, and a whole number in digits (with a "-" before a first digit that is not 0: a FOR
// counter's text) goes to the stored form without the evaluation.
ShortText WrittenNumber(const ShortText& value)
{
    if (StatementPlansOn) {
        std::string_view text = value.view();
        if (IsRoundTripStoredForm(text))
            return value;
        bool negative = !text.empty() && text[0] == '-';
        std::string_view digits = text.substr(negative ? 1 : 0);
        std::int32_t whole = PlainDigitsValue(digits);
        if (whole >= 0 && (digits.size() == 1 || digits[0] != '0') && !(negative && whole == 0))
            return StoredNumberText(negative ? -whole : whole);
    }
    return StoredNumberText(Evaluate(value));
}

bool InSlotRange(std::int32_t n)
{
    return n >= 0 && n < FileSlotCount;
}

// "File with number N" followed by the rest of the message.
void SlotStateError(std::int32_t n, std::string_view rest)
{
    ShortText message("File with number ");
    char digits[12];
    message.append(std::string_view(digits, static_cast<std::size_t>(WriteDecimal(n, digits))));
    message.append(rest);
    StatementError(message.view());
}

// A decimal number as the whole text: an optional sign, digits, an optional point with a
// fraction, an optional E with an optional sign and digits. Anything else, and a value beyond
// the number range, reads as 0.
Real FileNumberValue(const ShortText& text)
{
    std::string_view s = text.view();
    std::size_t i = 0;
    auto digits = [&] {
        std::size_t start = i;
        while (i < s.size() && IsDigit(s[i]))
            ++i;
        return i > start;
    };
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t unsigned_start = i;
    if (!digits())
        return 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        if (!digits())
            return 0;
    }
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        if (!digits())
            return 0;
    }
    if (i != s.size())
        return 0;
    // The reading accepts no leading "+": the digits are read without the sign, which is
    // applied afterwards.
    double value = 0;
    if (!ReadDecimal(s.substr(unsigned_start), value) || value > MaxReal)
        return 0;
    if (value < MinReal)
        return 0;
    return s[0] == '-' ? -value : value;
}

// What READ stores for the number word it read: the stored number form of its value. With
// plans on, a word that is a stored number form without its leading blank (as WRITE writes
// numbers) and reads back to itself is stored as it stands, with the blank put back.
ShortText StoredReadNumber(const ShortText& word)
{
    if (StatementPlansOn) {
        if (word.length() == StoredNumberLength && word[0] == '-' && IsRoundTripStoredForm(word.view()))
            return word;
        if (word.length() == StoredNumberLength - 1) {
            ShortText stored(" ");
            stored.append(word);
            if (IsRoundTripStoredForm(stored.view()))
                return stored;
        }
    }
    return StoredNumberText(FileNumberValue(word));
}

} // namespace

void OpenStatement()
{
    bool found_for = false;
    ShortText name_text = JoinWordsUpTo("FOR", found_for);
    if (!found_for) {
        StatementError("FOR INPUT or FOR OUTPUT expected in file open statement");
        return;
    }
    ShortText file_name = EvaluateString(SubstituteVariables(name_text));
    ShortText mode = GetWord();
    if (!ExpectWord("AS")) {
        StatementError("Error: open file as what number (  0 ---> 47  )?");
        return;
    }
    std::int32_t n = FileNumber(JoinRemainingWords());
    if (!InSlotRange(n)) {
        StatementError("File number for opening files must be in the range 0 ---> 47");
        return;
    }
    auto slot = static_cast<std::size_t>(n);
    if (FileState[slot] == 'R' || FileState[slot] == 'W') {
        ShortText message("file ");
        message.append(file_name);
        message.append(FileState[slot] == 'R' ? " already open for reading" : " already open for writing");
        StatementError(message.view());
        return;
    }
    bool reading = mode.view() == "INPUT"; // every other mode word means writing
    bool opened = reading ? FileSlots[slot].open_for_reading(file_name.view())
                          : FileSlots[slot].open_for_writing(file_name.view());
    if (!opened) {
        platform::write_text("Error opening file");
        platform::write_line_end();
        EndLine();
        return;
    }
    FileState[slot] = reading ? 'R' : 'W';
    platform::made_progress();
}

void CloseStatement()
{
    std::int32_t n = FileNumber(JoinRemainingWords());
    if (!InSlotRange(n)) {
        StatementError("File number for closing files must be in the range 0 ---> 47");
        return;
    }
    auto slot = static_cast<std::size_t>(n);
    FileSlots[slot].close();
    FileState[slot] = 'C';
    platform::made_progress();
}

void ReadStatement()
{
    bool comma = false;
    std::int32_t n = FileNumber(JoinWordsUpTo(",", comma));
    if (!InSlotRange(n)) {
        StatementError("File number for reading a file must be in the range 0 ---> 47");
        return;
    }
    auto slot = static_cast<std::size_t>(n);
    if (FileState[slot] != 'R') {
        SlotStateError(n, " not open for reading");
        return;
    }
    platform::made_progress();
    // The name as written: an index in brackets is not evaluated.
    ShortText name = GetWord();
    ShortText text;
    if (name.contains('$')) {
        FileSlots[slot].read_line(text);
        SaveVariable(name.view(), text.view());
    } else {
        FileSlots[slot].read_word_and_skip_line(text);
        SaveVariable(name.view(), StoredReadNumber(text).view());
    }
}

void WriteStatement()
{
    bool comma = false;
    std::int32_t n = FileNumber(JoinWordsUpTo(",", comma));
    if (!InSlotRange(n)) {
        StatementError("File number for writing to a file must be in the range 0 ---> 47");
        return;
    }
    auto slot = static_cast<std::size_t>(n);
    if (FileState[slot] != 'W') {
        SlotStateError(n, " not open for writing to");
        return;
    }
    platform::made_progress();
    ShortText name = GetWord();
    if (name.contains('$'))
        FileSlots[slot].write_line(LoadVariable(name.view()).view());
    else
        FileSlots[slot].write_line(WrittenNumber(LoadVariable(name.view())).view());
}

} // namespace orvan
