// The file statements: OPEN, CLOSE, READ and WRITE on the 48 numbered slots.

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
#include "statements.h"

#include <charconv>

namespace orvan {
namespace {

// A file number is evaluated as written: variables in it are not replaced by their values.
std::int32_t FileNumber(const ShortText& words)
{
    return RoundToInt32(Evaluate(words));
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

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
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
    // from_chars accepts no leading "+": the digits are read without the sign, which is
    // applied afterwards.
    double value = 0;
    auto [end, error] = std::from_chars(s.data() + unsigned_start, s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size() || value > MaxReal)
        return 0;
    if (value < MinReal)
        return 0;
    return s[0] == '-' ? -value : value;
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
        SaveVariable(name.view(), StoredNumberText(FileNumberValue(text)).view());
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
        FileSlots[slot].write_line(StoredNumberText(Evaluate(LoadVariable(name.view()))).view());
}

} // namespace orvan
