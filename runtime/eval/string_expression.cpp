#include "string_expression.h"

#include "../base/error_reports.h"
#include "../base/numbers.h"
#include "../base/text_rules.h"
#include "evaluate.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace orvan {

namespace {

enum class StringFunction { Mid, Left, Right, Chr, Concat, Upper, Lower };

struct FunctionName {
    std::string_view name;
    StringFunction function;
};

// Tried in this order: the first that occurs anywhere in the text is the one evaluated.
constexpr std::array Functions{
    FunctionName{"MID$", StringFunction::Mid},       FunctionName{"LEFT$", StringFunction::Left},
    FunctionName{"RIGHT$", StringFunction::Right},   FunctionName{"CHR$", StringFunction::Chr},
    FunctionName{"CONCAT$", StringFunction::Concat}, FunctionName{"UCASE$", StringFunction::Upper},
    FunctionName{"LCASE$", StringFunction::Lower},
};

ShortText without_quotes(const ShortText& text)
{
    ShortText result;
    result.clear();
    for (char c : text.view())
        if (c != '"')
            result.append(c);
    return result;
}

// The message goes to the screen at the cursor in the current colours; the program goes on.
ShortText report(std::string_view message)
{
    ReportOnScreen(message);
    return ShortText("");
}

constexpr std::string_view MissingBracket = "Error: \"(\" -expected in string expression.";
constexpr std::string_view MissingComma = "Error: \",\" -expected in string expression.";

// A numeric argument: evaluated, rounded, used as a signed 16-bit number.
int number_argument(const ShortText& expression)
{
    return Low16(RoundToInt32(Evaluate(expression)));
}

// The characters of text from a 1-based start, count of them: a start below 1 counts as 1,
// a start past the end or a count of 0 or less gives the empty text, and a count past the end
// stops at the end.
ShortText characters(const ShortText& text, int start, int count)
{
    if (start < 1)
        start = 1;
    if (start > text.length() || count <= 0)
        return ShortText("");
    return text.substr(start - 1, count);
}

// The text from after the first double quote at or after `from` up to the next double quote,
// or to the end when there is no second one; empty without a first one.
ShortText quoted_from(const ShortText& text, int from)
{
    int open = text.find('"', from);
    if (open < 0)
        return ShortText("");
    int close = text.find('"', open + 1);
    int end = close < 0 ? text.length() : close;
    return text.substr(open + 1, end - open - 1);
}

ShortText character_function(const ShortText& text, int after_name)
{
    ShortText rest = text.substr(after_name);
    int open = rest.find('(');
    if (open >= 0)
        rest = rest.substr(open + 1);
    int close = rest.find(')');
    // Without a ")" nothing is kept, and the empty expression is 0.
    ShortText argument = close < 0 ? ShortText("") : rest.left(close);
    auto code = static_cast<char>(static_cast<std::uint8_t>(RoundToInt32(Evaluate(argument)) & 0xFF));
    ShortText result;
    result.clear();
    result.append(code);
    return result;
}

} // namespace

ShortText LowerCaseText(const ShortText& text)
{
    ShortText result = text;
    char* chars = result.data();
    for (int i = 0; i < result.length(); ++i)
        if (chars[i] >= 'A' && chars[i] <= 'Z')
            chars[i] = static_cast<char>(chars[i] + 32);
    return result;
}

ShortText ApplyStringFunction(const ShortText& text)
{
    if (text.empty() || !text.contains('$'))
        return without_quotes(text);

    const FunctionName* found = nullptr;
    int position = -1;
    for (const FunctionName& candidate : Functions) {
        position = text.find(candidate.name);
        if (position >= 0) {
            found = &candidate;
            break;
        }
    }
    if (!found)
        return without_quotes(text); // a "$" without a function: taken as a plain literal
    const int after_name = position + static_cast<int>(found->name.size());
    if (found->function == StringFunction::Chr)
        return character_function(text, after_name);

    // The argument text runs to the first ")" of the whole text; a ")" inside a literal ends it.
    int close = text.find(')');
    ShortText arguments = close >= after_name ? text.substr(after_name, close - after_name) : ShortText("");
    int open = arguments.find('(');
    if (open < 0)
        return report(MissingBracket);
    ShortText string_argument = quoted_from(arguments, open);

    if (found->function == StringFunction::Upper)
        return UpperOutsideQuotes(string_argument);
    if (found->function == StringFunction::Lower)
        return LowerCaseText(string_argument);

    // The split is at the first comma of the argument text, wherever it stands, also inside
    // the literal.
    int comma = arguments.find(',');
    if (comma < 0)
        return report(MissingComma);
    ShortText rest = arguments.substr(comma + 1);

    switch (found->function) {
    case StringFunction::Mid: {
        int second = rest.find(',');
        ShortText start = second < 0 ? ShortText("") : rest.left(second);
        ShortText count = second < 0 ? rest : rest.substr(second + 1);
        int start_value = number_argument(start);
        int count_value = number_argument(count);
        return characters(string_argument, start_value, count_value);
    }
    case StringFunction::Left:
        return characters(string_argument, 1, number_argument(rest));
    case StringFunction::Right: {
        int count = number_argument(rest);
        return characters(string_argument, string_argument.length() - count + 1, count);
    }
    case StringFunction::Concat: {
        ShortText joined = string_argument;
        joined.append(quoted_from(rest, 0));
        return joined;
    }
    default:
        return ShortText("");
    }
}

ShortText EvaluateString(const ShortText& text)
{
    return ApplyStringFunction(UpperOutsideQuotes(text));
}

} // namespace orvan
