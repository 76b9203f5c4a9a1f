#pragma once
// What an editor shows of a program's structure, read the way the translator reads it: the
// labels and the label each jump really finds, the counted and repeat loops from their head
// to the line that closes them, the variables with the line that first assigns each, the
// loop depth of every line, and the loops that `orvan run` would refuse because a line closes
// a loop of the other kind. Lines and columns count from 1; columns are characters of the
// line as read (code page 437, one character per source character).

#include "checker/trap_checker.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvan::lsp {

struct LabelPlace {
    std::string name;
    std::int32_t line = 0;
    std::int32_t column = 0; // where the name stands; 0 for a label without a name
};

struct JumpPlace {
    std::string target;
    std::int32_t line = 0;
    std::int32_t column = 0;
    std::int32_t label = -1; // index into labels of the label the jump finds; -1: dropped
};

struct LoopPlace {
    bool counted = false; // FOR ... NEXT, else REPEAT ... END REPEAT
    std::string variable; // a counted loop's variable, when it has one
    std::int32_t head_line = 0;
    std::int32_t end_line = 0; // 0 when no line closes it
};

enum class VariableKind : std::uint8_t { Number, Text };

struct VariablePlace {
    std::string name; // an array's name without its index
    VariableKind kind = VariableKind::Number;
    bool array = false;
    std::string_view assigned_by; // LET, INPUT, READ, DIM or FOR, a word of static storage
    std::int32_t line = 0;
    std::int32_t column = 0;
};

struct Refusal {
    std::int32_t line = 0;
    std::string text;
};

struct ProgramOutline {
    std::vector<LabelPlace> labels; // in the order of definition: the label table's slots
    std::vector<JumpPlace> jumps;
    std::vector<LoopPlace> loops;         // in the order of their heads
    std::vector<VariablePlace> variables; // in the order of their first assignment
    // For each line (index line - 1): the loops open around it; a head and its closing line
    // stand at the depth outside the loop.
    std::vector<std::int32_t> depth;
    std::vector<Refusal> refusals;

    [[nodiscard]] const VariablePlace* find_variable(std::string_view name) const;
};

// Builds the outline from what the translator's rules make of each line, as the checker
// reads the lines and tells them.
class OutlineBuilder : public check::LineObserver {
  public:
    void line_read(std::int32_t line, const check::SourceLine& source,
                   const check::LineOutcome& out) override;
    // The outline, once every line is read.
    [[nodiscard]] ProgramOutline finish() { return std::move(m_outline); }

  private:
    // upper_line is the line upper-cased without its leading blanks, of which it has blanks.
    void assigned(std::string_view target, std::string_view by, std::int32_t line,
                  std::string_view upper_line, std::int32_t blanks);
    void statement_line(const ShortText& text, std::int32_t line, std::string_view upper_line,
                        std::int32_t blanks);
    void close_loop(bool counted, std::string_view closer, std::int32_t line);

    ProgramOutline m_outline;
    std::unordered_map<std::string, std::size_t> m_variable_index;
    // The open loops, innermost last, as indexes into the outline's loops.
    std::vector<std::size_t> m_open;
};

// The 1-based column of the first occurrence of word in line as a whole name (not inside a
// longer name), upper-cased outside quotes; 0 when it does not stand there.
[[nodiscard]] std::int32_t ColumnOfName(std::string_view upper_line, std::string_view word,
                                        std::size_t from = 0);

} // namespace orvan::lsp
