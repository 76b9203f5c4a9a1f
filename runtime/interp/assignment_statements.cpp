// Assignment: LET with its forms, and DIM.

#include "../base/numbers.h"
#include "../eval/evaluate.h"
#include "../eval/number_text.h"
#include "../eval/random_generator.h"
#include "../eval/string_expression.h"
#include "../platform/keyboard.h"
#include "../vars/substitution.h"
#include "../vars/variable_store.h"
#include "assignment_plan.h"
#include "execute_command.h"
#include "scanner.h"
#include "statement_table.h"
#include "string_assignment_plan.h"

namespace orvan {

namespace {

// The stored number form written where the save reads it, without a text in between.
void save_number(const ShortText& name, Real value)
{
    char stored[StoredNumberLength];
    WriteStoredNumberText(value, stored);
    SaveVariable(name.view(), std::string_view(stored, StoredNumberLength));
}

// LET X = EVAL "text": the text after the first EVAL, without its quotes, evaluated as it
// stands; without a quote or "$" in it nothing is stored.
void evaluate_text(const ShortText& name, const ShortText& expression)
{
    int at = expression.find("EVAL");
    ShortText rest = expression.substr(at + 4);
    if (!IsStringExpression(rest))
        return;
    ShortText unquoted;
    unquoted.clear();
    for (char c : rest.view())
        if (c != '"')
            unquoted.append(c);
    save_number(name, Evaluate(unquoted));
}

} // namespace

void LetStatement()
{
    if (RunAssignmentPlan() || RunStringAssignmentPlan())
        return;
    const int start = ScanPos;
    ShortText target = GetWord();
    int bracket = target.find('[');
    if (bracket >= 0) {
        ShortText element = target.left(bracket);
        element.append(EvaluateIndex(target.substr(bracket)));
        target = element;
    }
    if (!ExpectWord("=")) {
        EndLine();
        return;
    }
    // The target and the expression are words of the prepared line, which is upper-case
    // outside quotes already: every word but the last holds an even number of quotes, so the
    // quote state at each character of joined words is the one it had in the line, and
    // upper-casing them again would change nothing.
    RemoveBlanks(target);
    ShortText expression = JoinRemainingWords();

    if (expression.contains("EVAL")) {
        evaluate_text(target, expression);
    } else if (expression.view() == "INKEY$") {
        // Waits for a key; an extended key gives the character 0 and leaves its scan code for
        // the next poll. The line ends here.
        auto key = static_cast<char>(platform::read_key());
        if (ActiveCall)
            ActiveCall->last_key = key;
        SaveVariable(target.view(), std::string_view(&key, 1));
        EndLine();
    } else if (expression.view() == "RANDOM") {
        // RANDOM without an argument draws with range 0: one step of the generator, value 0.
        int value = IndexBase + DrawRandom(0);
        char digits[16];
        SaveVariable(target.view(),
                     std::string_view(digits, static_cast<std::size_t>(WriteDecimal(value, digits))));
    } else if (target.contains('$')) {
        SaveVariable(target.view(), EvaluateString(SubstituteVariables(expression)).view());
        PlanStringAssignment(start, target, expression);
    } else {
        save_number(target, Evaluate(SubstituteVariables(expression)));
        PlanAssignment(start, target, expression);
    }
}

bool LetLineFromPlans(const PreparedEntry& entry)
{
    return RunAssignmentLine(entry) || RunStringAssignmentLine(entry);
}

void DimStatement()
{
    ShortText word = UpperOutsideQuotes(GetWord());
    ShortText name;
    ShortText size;
    size.clear();
    int bracket = word.find('[');
    if (bracket >= 0) {
        name = word.left(bracket);
        size = word.substr(bracket + 1);
    } else {
        name = word;
        if (!ExpectWord("[")) {
            EndLine();
            return;
        }
    }
    while (size.back() != ']') {
        ShortText next = GetWord();
        if (next.empty())
            break;
        size.append(next);
    }
    if (size.back() == ']')
        size.truncate(size.length() - 1);
    // The size is evaluated without substitution: variables in it are not replaced.
    std::int16_t last = Low16(RoundToInt32(Evaluate(size)));
    DimArray(name.view(), last);
}

} // namespace orvan
