// The console and machine statements: INPUT, CLS, INK, PAPER, GOTOXY, BEEP and SHELL.

#include "../base/numbers.h"
#include "../console/console_state.h"
#include "../console/line_editor.h"
#include "../console/screen_save.h"
#include "../eval/evaluate.h"
#include "../eval/number_text.h"
#include "../eval/string_expression.h"
#include "../platform/clock.h"
#include "../platform/console.h"
#include "../platform/display.h"
#include "../platform/dos_services.h"
#include "../platform/graphics_frame.h"
#include "../platform/screen_memory.h"
#include "../platform/speaker.h"
#include "../vars/substitution.h"
#include "../vars/variable_store.h"
#include "execute_command.h"
#include "file_slots.h"
#include "scanner.h"
#include "statement_table.h"

#include <cstdio>
#include <string>
#include <vector>

namespace orvan {
namespace {

std::int32_t RoundedValue(const ShortText& expression)
{
    return RoundToInt32(Evaluate(SubstituteVariables(expression)));
}

// The colour argument of INK and PAPER, read into the loop's current word: a following
// keyword of the second group (INK END) then runs as well.
std::int32_t ColourArgument()
{
    ShortText word = GetWord();
    if (ActiveCall)
        ActiveCall->current_word = word;
    return RoundToInt32(Evaluate(SubstituteVariables(UpperOutsideQuotes(word))));
}

// The target of INPUT: the name after the first ",", upper-cased.
ShortText InputTarget(const ShortText& names)
{
    int comma = names.find(',');
    ShortText target = comma >= 0 ? names.substr(comma + 1) : names;
    TrimSpaces(target);
    return UpperOutsideQuotes(target);
}

// An array element's index evaluated, once the line has been read: A[I+1] becomes A[3].
ShortText IndexedTarget(ShortText target)
{
    int open = target.find('[');
    if (open < 0)
        return target;
    int close = target.find(']');
    ShortText index_text = close > open ? target.substr(open + 1, close - open - 1) : ShortText();
    std::int32_t index = RoundedValue(index_text);
    char digits[12];
    target.truncate(open + 1);
    target.append(std::string_view(digits, static_cast<std::size_t>(WriteDecimal(index, digits))));
    target.append(']');
    return target;
}

void ShellFailed(const std::string& why)
{
    // On the screen of the terminal or the window the failure stays invisible; in a pipeline
    // a line on standard error tells the user why nothing happened, and a web page shows
    // standard error under its screen.
    if (platform::Display& shown = platform::display();
        shown.reads_standard_input() || shown.kind() == platform::DisplayKind::Web)
        std::fprintf(stderr, "orvan: SHELL could not start the command interpreter: %s\n", why.c_str());
}

} // namespace

void InputStatement()
{
    ShortText words = JoinRemainingWords();
    int quote = words.find('"');
    if (quote >= 0) {
        int closing = words.find('"', quote + 1);
        ShortText prompt = closing >= 0 ? words.substr(quote + 1, closing - quote - 1) : ShortText();
        platform::set_direct_video(false);
        platform::write_text(prompt.view());
        platform::write_char(' ');
    }
    ShortText target = InputTarget(words);

    ShortText typed;
    platform::set_direct_video(false);
    platform::Display& shown = platform::display();
    bool from_stream = shown.reads_standard_input();
    int x = platform::where_x();
    if (from_stream) {
        // No echo: the line end stands for the typed line. At the end of input the line is
        // empty. Nobody sees a field, so a line longer than the editor's field is kept in the
        // order it was typed (the field's last cell would take every character past it).
        (void)EditStreamLine(typed, ShortText::Capacity);
        platform::write_line_end();
    } else {
        EditLine(x, platform::where_y(), typed, platform::ScreenColumns - x);
    }
    // The index is evaluated after the answer (which may end with an error) has been read.
    target = IndexedTarget(target);

    if (!target.contains('$'))
        SaveVariable(target.view(), StoredNumberText(Evaluate(typed)).view());
    else
        SaveVariable(target.view(), EvaluateString(typed).view());

    // Column 1 of the next row; on the last row the cursor stays where it is.
    if (!from_stream && platform::where_y() < platform::ScreenRows)
        platform::goto_xy(1, platform::where_y() + 1);
}

void ClsStatement()
{
    ClearScreen();
}

void InkStatement()
{
    std::int32_t n = ColourArgument();
    SetInkColour(static_cast<std::int16_t>(n % 16));
    if (TextModeFlag == 1)
        platform::set_text_colour(static_cast<std::uint8_t>(n & 0xFF));
    else
        platform::set_drawing_colour(LowUnsigned16(n));
}

void PaperStatement()
{
    std::int32_t n = ColourArgument();
    SetPaperColour(static_cast<std::int16_t>(n % 16));
    if (TextModeFlag == 1)
        platform::set_text_background(static_cast<std::uint8_t>(n & 0xFF));
    else
        platform::set_background_colour(LowUnsigned16(n));
}

void GotoxyStatement()
{
    bool comma = false;
    ShortText x_text = JoinWordsUpTo(",", comma);
    ShortText y_text;
    if (comma)
        y_text = JoinWordsUpTo(",", comma); // a "," after the row is dropped
    x_text = SubstituteVariables(x_text);
    y_text = SubstituteVariables(y_text);
    std::int16_t x = Low16(RoundToInt32(Evaluate(x_text)));
    std::int16_t y = Low16(RoundToInt32(Evaluate(y_text)));
    platform::set_direct_video(false);
    RecordCursorAt(x, y);
    // Each taken modulo 256; a position off the screen leaves the cursor where it is.
    platform::goto_xy(x & 0xFF, y & 0xFF);
}

void BeepStatement()
{
    bool comma = false;
    ShortText frequency_text = JoinWordsUpTo(",", comma);
    ShortText duration_text = JoinRemainingWords();
    std::uint16_t frequency = LowUnsigned16(RoundedValue(frequency_text));
    std::uint16_t duration = LowUnsigned16(RoundedValue(duration_text));
    // Programs use BEEP for timing, so every display waits the duration, silent or not. A
    // frequency of 0 has no tone to make.
    if (frequency > 0)
        platform::sound(frequency);
    platform::delay(duration);
    platform::no_sound();
}

void ShellStatement()
{
    // Every remaining word after a blank, and a blank at the end.
    ShortText command;
    for (ShortText word = GetWord(); !word.empty(); word = GetWord()) {
        command.append(' ');
        command.append(word);
    }
    command.append(' ');
    command = SubstituteVariables(command);

    // A child may read what the program has written so far.
    FlushFileSlots();
    std::vector<std::string> arguments;
    std::string interpreter;
    if (platform::get_environment("COMSPEC", interpreter) && !interpreter.empty())
        arguments = {interpreter, "/C", std::string(command.view())};
    else
        arguments = {"/bin/sh", "-c", std::string(command.view())};
    platform::ChildResult result = platform::run_child(arguments);
    if (!result.started)
        ShellFailed(result.failure);
}

} // namespace orvan
