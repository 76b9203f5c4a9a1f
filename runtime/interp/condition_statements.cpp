// Conditions and the end of the program: IF, and STOP/END.

#include "../base/program_exit.h"
#include "../console/screen_save.h"
#include "../eval/evaluate.h"
#include "../eval/string_expression.h"
#include "../vars/substitution.h"
#include "execute_command.h"
#include "scanner.h"
#include "statements.h"

#include <array>

namespace orvan {

namespace {

enum class Relation { GreaterOrEqual, LessOrEqual, NotEqual, Equal, Greater, Less };

struct Comparison {
    std::string_view text;
    Relation relation;
};

// Tried in this order, so a two-character operator is never split into its halves.
constexpr std::array Comparisons{
    Comparison{">=", Relation::GreaterOrEqual}, Comparison{"<=", Relation::LessOrEqual},
    Comparison{"<>", Relation::NotEqual},       Comparison{"=", Relation::Equal},
    Comparison{">", Relation::Greater},         Comparison{"<", Relation::Less},
};

template <typename T> bool holds(Relation relation, const T& left, const T& right)
{
    switch (relation) {
    case Relation::GreaterOrEqual:
        return left >= right;
    case Relation::LessOrEqual:
        return left <= right;
    case Relation::NotEqual:
        return left != right;
    case Relation::Equal:
        return left == right;
    case Relation::Greater:
        return left > right;
    case Relation::Less:
        return left < right;
    }
    return false;
}

} // namespace

void IfStatement()
{
    bool has_then = false;
    ShortText condition = JoinWordsUpTo("THEN", has_then);
    if (!has_then) {
        StatementError("THEN expected in IF construction");
        return;
    }
    // The cut is at the first THEN in the joined text, also inside a name or a literal.
    int then_at = condition.find("THEN");
    if (then_at >= 0)
        condition.truncate(then_at);

    // An ELSE belongs to the outermost IF of the line.
    bool has_else = false;
    ShortText then_part = JoinWordsWithBlanksUpTo("ELSE", has_else);
    ShortText else_part;
    else_part.clear();
    if (has_else) {
        int else_at = then_part.find("ELSE");
        if (else_at >= 0)
            then_part.truncate(else_at);
        bool ended = false;
        else_part = JoinWordsWithBlanksUpTo({}, ended); // every word that is left
    }

    UpperOutsideQuotesInPlace(condition);
    RemoveBlanks(condition);
    condition = SubstituteVariables(condition);

    const Comparison* chosen = nullptr;
    int at = -1;
    for (const Comparison& comparison : Comparisons) {
        at = condition.find(comparison.text);
        if (at >= 0) {
            chosen = &comparison;
            break;
        }
    }
    if (!chosen)
        return; // no comparison: neither part runs
    ShortText left = condition.left(at);
    ShortText right = condition.substr(at + static_cast<int>(chosen->text.size()));

    bool result;
    if (IsStringExpression(left)) {
        ShortText left_text = EvaluateString(left);
        ShortText right_text = EvaluateString(right);
        // Character codes compared as unsigned; a proper beginning is the smaller.
        result = holds(chosen->relation, left_text.view(), right_text.view());
    } else {
        Real right_value = Evaluate(right); // the right side first
        Real left_value = Evaluate(left);
        result = holds(chosen->relation, left_value, right_value);
    }
    ExecuteCommand(result ? then_part : else_part);
}

void StopStatement()
{
    RestoreScreen();
    ExitProgram(0); // the exit handlers flush the output and restore the display
}

} // namespace orvan
