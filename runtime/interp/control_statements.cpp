// The word loop's own statements: the separator, RANDOMISE, RUN, BREAK/EXIT and the words
// that have no effect at run time.

#include "../eval/random_generator.h"
#include "../platform/clock.h"
#include "../vars/variable_store.h"
#include "execute_command.h"
#include "scanner.h"
#include "statement_table.h"

namespace orvan {

void SeparatorStatement() {}

// FOR, NEXT, GOSUB and RETURN: translated programs turn FOR and NEXT lines into loops before
// they reach the runtime; here only the keyword is taken.
void NoEffectStatement() {}

void RandomiseStatement()
{
    platform::TimeOfDay now = platform::time_of_day();
    auto high = static_cast<std::uint32_t>(now.seconds * 256 + now.hundredths);
    auto low = static_cast<std::uint32_t>(now.hours * 256 + now.minutes);
    SeedRandom((high << 16) | (low & 0xFFFFu));
}

void RunStatement()
{
    ShortText name = JoinRemainingWords();
    if (!IsStringExpression(name))
        return;
    RemoveBlanks(name);
    // The name is used as written: an index in brackets is not evaluated.
    ShortText line = LoadVariable(name.view());
    ExecuteCommand(line);
}

void BreakStatement()
{
    ShortText element("QUIT[");
    element.append(LoadVariable("REPINDEX"));
    element.append(']');
    SaveVariable(element.view(), "1");
}

} // namespace orvan
