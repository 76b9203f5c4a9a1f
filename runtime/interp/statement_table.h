#pragma once
// The statement table: every keyword of the word loop, with its group, the statement it runs,
// the words it takes and the check `orvan check` makes of it. The dispatch's two keyword
// groups are drawn from it at compile time; the checker reads the same rows. A new statement
// is its handler's declaration and one row here, and the handler itself.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orvan {

// The statements that ExecuteCommand dispatches. Each takes its words from the scanner, with
// its keyword already the current word, and leaves its effects in globals, the store and the
// screen.

// The word loop's own statements.
void SeparatorStatement();
void RandomiseStatement();
void RunStatement();
void BreakStatement();
void NoEffectStatement();

// Assignment.
void LetStatement();
void DimStatement();

// A line whose first word is LET or IF, run in the word loop's first pass from the plans made
// for it while the scanner held its text, without putting it there again; false when no plan
// holds now and the line must take the word loop (having changed nothing). LET's plan leaves
// the scanner used up, as LET leaves its own line; IF's leaves it where the nested line left it.
struct PreparedEntry;
[[nodiscard]] bool LetLineFromPlans(const PreparedEntry& entry);
[[nodiscard]] bool IfLineFromPlans(const PreparedEntry& entry);

// Files.
void OpenStatement();
void CloseStatement();
void ReadStatement();
void WriteStatement();

// Graphics.
void ScreenStatement();
void LineStatement();
void RectangleStatement();
void CircleStatement();
void PointStatement();

// Conditions and program end.
void IfStatement();
void StopStatement();

// Console.
void PrintStatement();
void InputStatement();
void ClsStatement();
void InkStatement();
void PaperStatement();
void GotoxyStatement();
void BeepStatement();
void ShellStatement();

// First: tried in table order, and at most one runs per pass. Second: each is tested in table
// order on the current word as the statements before it left it.
enum class StatementGroup : std::uint8_t { First, Second };

// The words a statement takes after its keyword.
enum class Arguments : std::uint8_t {
    None,              // the keyword alone
    OneWord,           // one word
    OneCurrentWord,    // one word, read into the current word, which the second group then tests
    ArrayWord,         // the array word, its size up to "]"
    FileNumberAndWord, // the words up to the first "," (a file number), then one word
    FileNumber,        // the rest of the line, a file number
    Listed,            // up to `count` comma-separated arguments, the last up to the next ","
    ListedToEnd,       // the same, the last one taking the rest of the line
    RestOfLine,        // every remaining word, ":" and the statements behind it included
};

// Whether the statement takes the rest of its line, and with it any ":" and the statements
// behind it.
constexpr bool TakesRestOfLine(Arguments arguments)
{
    return arguments == Arguments::FileNumber || arguments == Arguments::ListedToEnd ||
           arguments == Arguments::RestOfLine;
}

// What `orvan check` looks at in the statement. ByArguments: only what its arguments' shape
// says (a swallowed statement, file numbers, substituted arguments, the array's size); the
// others add the traps of one statement.
enum class Lint : std::uint8_t {
    ByArguments,
    Separator,     // does not end a run of skipped words
    NoSubroutines, // does nothing: there are no subroutines
    Open,
    Read,
    Shell,
    Print,
    Let,
    Input,
    If,
};

struct StatementRow {
    std::string_view word;
    StatementGroup group;
    void (*run)();
    Arguments arguments;
    std::uint8_t count; // Listed, ListedToEnd: how many arguments
    Lint lint;
};

// Each group in its order of tests.
constexpr std::array StatementTable{
    // clang-format off
    StatementRow{":",         StatementGroup::First,  SeparatorStatement, Arguments::None,              0, Lint::Separator},
    StatementRow{"RANDOMISE", StatementGroup::First,  RandomiseStatement, Arguments::None,              0, Lint::ByArguments},
    StatementRow{"RANDOMIZE", StatementGroup::First,  RandomiseStatement, Arguments::None,              0, Lint::ByArguments},
    StatementRow{"RUN",       StatementGroup::First,  RunStatement,       Arguments::RestOfLine,        0, Lint::ByArguments},
    StatementRow{"BREAK",     StatementGroup::First,  BreakStatement,     Arguments::None,              0, Lint::ByArguments},
    StatementRow{"EXIT",      StatementGroup::First,  BreakStatement,     Arguments::None,              0, Lint::ByArguments},
    StatementRow{"OPEN",      StatementGroup::First,  OpenStatement,      Arguments::RestOfLine,        0, Lint::Open},
    StatementRow{"CLOSE",     StatementGroup::First,  CloseStatement,     Arguments::FileNumber,        0, Lint::ByArguments},
    StatementRow{"READ",      StatementGroup::First,  ReadStatement,      Arguments::FileNumberAndWord, 0, Lint::Read},
    StatementRow{"WRITE",     StatementGroup::First,  WriteStatement,     Arguments::FileNumberAndWord, 0, Lint::ByArguments},
    StatementRow{"SHELL",     StatementGroup::First,  ShellStatement,     Arguments::RestOfLine,        0, Lint::Shell},
    StatementRow{"CLS",       StatementGroup::First,  ClsStatement,       Arguments::None,              0, Lint::ByArguments},
    StatementRow{"INK",       StatementGroup::First,  InkStatement,       Arguments::OneCurrentWord,    0, Lint::ByArguments},
    StatementRow{"PAPER",     StatementGroup::First,  PaperStatement,     Arguments::OneCurrentWord,    0, Lint::ByArguments},
    StatementRow{"DIM",       StatementGroup::First,  DimStatement,       Arguments::ArrayWord,         0, Lint::ByArguments},
    StatementRow{"PRINT",     StatementGroup::First,  PrintStatement,     Arguments::RestOfLine,        0, Lint::Print},
    StatementRow{"LET",       StatementGroup::First,  LetStatement,       Arguments::RestOfLine,        0, Lint::Let},
    StatementRow{"INPUT",     StatementGroup::First,  InputStatement,     Arguments::RestOfLine,        0, Lint::Input},
    StatementRow{"IF",        StatementGroup::First,  IfStatement,        Arguments::RestOfLine,        0, Lint::If},
    StatementRow{"SCREEN",    StatementGroup::First,  ScreenStatement,    Arguments::OneWord,           0, Lint::ByArguments},
    StatementRow{"BEEP",      StatementGroup::First,  BeepStatement,      Arguments::ListedToEnd,       2, Lint::ByArguments},
    StatementRow{"FOR",       StatementGroup::First,  NoEffectStatement,  Arguments::None,              0, Lint::ByArguments},
    StatementRow{"NEXT",      StatementGroup::First,  NoEffectStatement,  Arguments::None,              0, Lint::ByArguments},
    StatementRow{"GOSUB",     StatementGroup::First,  NoEffectStatement,  Arguments::None,              0, Lint::NoSubroutines},
    StatementRow{"RETURN",    StatementGroup::First,  NoEffectStatement,  Arguments::None,              0, Lint::NoSubroutines},
    StatementRow{"LINE",      StatementGroup::First,  LineStatement,      Arguments::Listed,            4, Lint::ByArguments},
    StatementRow{"RECTANGLE", StatementGroup::Second, RectangleStatement, Arguments::Listed,            4, Lint::ByArguments},
    StatementRow{"CIRCLE",    StatementGroup::Second, CircleStatement,    Arguments::Listed,            3, Lint::ByArguments},
    StatementRow{"POINT",     StatementGroup::Second, PointStatement,     Arguments::Listed,            2, Lint::ByArguments},
    StatementRow{"PIXEL",     StatementGroup::Second, PointStatement,     Arguments::Listed,            2, Lint::ByArguments},
    StatementRow{"GOTOXY",    StatementGroup::Second, GotoxyStatement,    Arguments::Listed,            2, Lint::ByArguments},
    StatementRow{"STOP",      StatementGroup::Second, StopStatement,      Arguments::None,              0, Lint::ByArguments},
    StatementRow{"END",       StatementGroup::Second, StopStatement,      Arguments::None,              0, Lint::ByArguments},
    // clang-format on
};

// The row of a keyword; nullptr for a word that is no keyword.
constexpr const StatementRow* FindStatement(std::string_view word)
{
    for (const StatementRow& row : StatementTable)
        if (row.word == word)
            return &row;
    return nullptr;
}

namespace statement_table_checks {

// A keyword is compared with the whole word, so every keyword must be unique: then which one
// matches does not depend on the order of tests within the first group.
constexpr bool keywords_unique()
{
    for (std::size_t i = 0; i < StatementTable.size(); ++i)
        for (std::size_t j = i + 1; j < StatementTable.size(); ++j)
            if (StatementTable[i].word == StatementTable[j].word)
                return false;
    return true;
}

constexpr bool rows_complete()
{
    for (const StatementRow& row : StatementTable) {
        if (row.word.empty())
            return false;
        bool listed = row.arguments == Arguments::Listed || row.arguments == Arguments::ListedToEnd;
        if (listed != (row.count > 0))
            return false;
    }
    return true;
}

static_assert(keywords_unique(), "a keyword stands twice in the statement table");
static_assert(rows_complete(), "a statement row lacks its word, or its argument count is wrong");

} // namespace statement_table_checks

} // namespace orvan
