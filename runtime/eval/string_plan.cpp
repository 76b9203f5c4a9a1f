#include "string_plan.h"

#include "../base/numbers.h"
#include "evaluate.h"

#include <algorithm>

namespace orvan {

namespace {

struct ShapeName {
    std::string_view name; // with its "("
    StringShape shape;
    int numbers;
};

constexpr std::array Shapes{
    ShapeName{"CONCAT$(", StringShape::Concat, 0},
    ShapeName{"LEFT$(", StringShape::Left, 1},
    ShapeName{"RIGHT$(", StringShape::Right, 1},
    ShapeName{"MID$(", StringShape::Mid, 2},
};

bool name_char(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// An operand at `at`: a string name or a literal; `at` is left after it.
bool read_operand(std::string_view text, std::size_t& at, StringOperand& operand)
{
    operand.at = static_cast<int>(at);
    if (at < text.size() && text[at] == '"') {
        std::size_t close = text.find('"', at + 1);
        if (close == std::string_view::npos)
            return false;
        std::string_view inside = text.substr(at + 1, close - at - 1);
        if (inside.find_first_of("\",()$") != std::string_view::npos)
            return false;
        operand.is_name = false;
        operand.text = inside;
        at = close + 1;
        return true;
    }
    std::size_t end = at;
    if (end >= text.size() || text[end] < 'A' || text[end] > 'Z')
        return false;
    while (end < text.size() && name_char(text[end]))
        ++end;
    if (end >= text.size() || text[end] != '$')
        return false;
    ++end;
    operand.is_name = true;
    operand.text = text.substr(at, end - at);
    at = end;
    return true;
}

// A whole number of at most five digits, with an optional "-", read as the string functions
// read their numbers.
bool read_number(std::string_view text, std::size_t& at, int& value)
{
    std::size_t end = at + (at < text.size() && text[at] == '-');
    std::size_t digits = end;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    if (end == digits || end - digits > 5)
        return false;
    value = Low16(RoundToInt32(Evaluate(ShortText(text.substr(at, end - at)))));
    at = end;
    return true;
}

bool expect(std::string_view text, std::size_t& at, char c)
{
    if (at >= text.size() || text[at] != c)
        return false;
    ++at;
    return true;
}

// The characters of text from a 1-based start, count of them, as the string functions cut.
std::string_view characters(std::string_view text, int start, int count)
{
    start = std::max(start, 1);
    if (start > static_cast<int>(text.size()) || count <= 0)
        return text.substr(0, 0); // empty, where the text stands: never a null pointer to copy from
    return text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(count));
}

} // namespace

bool MakeStringPlan(std::string_view expression, StringPlan& plan)
{
    plan = StringPlan{};
    std::size_t at = 0;
    const ShapeName* shape = nullptr;
    for (const ShapeName& candidate : Shapes)
        if (expression.starts_with(candidate.name))
            shape = &candidate;
    if (!shape) {
        plan.operand_count = 1;
        return read_operand(expression, at, plan.operands[0]) && at == expression.size();
    }
    plan.shape = shape->shape;
    at = shape->name.size();
    if (!read_operand(expression, at, plan.operands[0]) || !expect(expression, at, ','))
        return false;
    plan.operand_count = 1;
    if (shape->shape == StringShape::Concat) {
        if (!read_operand(expression, at, plan.operands[1]))
            return false;
        plan.operand_count = 2;
    } else {
        if (!read_number(expression, at, plan.first_number))
            return false;
        if (shape->numbers == 2 &&
            (!expect(expression, at, ',') || !read_number(expression, at, plan.second_number)))
            return false;
    }
    return expect(expression, at, ')') && at == expression.size();
}

void RunStringPlan(const StringPlan& plan, std::string_view first, std::string_view second, ShortText& result)
{
    switch (plan.shape) {
    case StringShape::Operand:
        result.assign(first);
        return;
    case StringShape::Concat:
        result.assign(first);
        result.append(second);
        return;
    case StringShape::Left:
        result.assign(characters(first, 1, plan.first_number));
        return;
    case StringShape::Right:
        result.assign(
            characters(first, static_cast<int>(first.size()) - plan.first_number + 1, plan.first_number));
        return;
    case StringShape::Mid:
        result.assign(characters(first, plan.first_number, plan.second_number));
        return;
    }
}

} // namespace orvan
