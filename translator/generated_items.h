#pragma once
// The generated items of a translated source: what one BASIC line becomes, before it is
// written as Pascal text or run in-process. Each item is one piece of control flow or one
// call of the runtime; the Pascal writer renders every kind as its fixed text, and the runner
// lowers the same items into steps.

#include "runtime/base/runtime_error.h"
#include "runtime/base/short_text.h"

#include <cstdint>
#include <string_view>

namespace orvan {

enum class ItemKind : std::uint8_t {
    // ExecuteCommand('DIM QUIT[23]'), written once before the program's own lines.
    FirstStatement,
    // A statement line handed to ExecuteCommand; indent is 2 or 4 blanks.
    StatementCall,
    // A label definition: the slot and its name.
    Label,
    // goto the label in slot.
    Jump,
    // FOR ForLoopIndex[depth]:= start TO|DOWNTO limit DO BEGIN
    LoopHead,
    // str (ForLoopIndex[depth], ForLoopIndexStr);
    CounterText,
    // SaveVariable ('name', ForLoopIndexStr); for the loop variable and for INDEX
    CounterSave,
    // inc|dec (ForLoopIndex[depth], amount); then END;
    LoopEnd,
    // SaveVariable ('REPINDEX', 'value'); with value a depth, -1 after the outermost loop
    RepeatIndexSave,
    // SaveVariable ('QUIT[depth]', '0');
    QuitFlagClear,
    // REPEAT
    RepeatHead,
    // UNTIL Evaluate (LoadVariable ('QUIT[depth]')) = 1;
    RepeatEnd,
};

struct GeneratedItem {
    ItemKind kind = ItemKind::StatementCall;
    // The depth of a loop, the slot of a label or jump, the indent of a statement call, the
    // value of a REPINDEX save.
    std::int32_t number = 0;
    // LoopHead: start and limit; LoopEnd: the amount in limit (the step minus 1, which may
    // pass the 32-bit range).
    std::int64_t start = 0;
    std::int64_t limit = 0;
    // LoopHead: DOWNTO; LoopEnd: dec.
    bool downward = false;
    // StatementCall: the statement; Label: the name; CounterSave: the variable name.
    ShortText text;
};

// The keyword rules of line translation, in the order in which they are tried.
enum class LineRule : std::uint8_t { Label, Jump, CountedLoop, LoopEnd, RepeatLoop, RepeatEnd };

// A rule whose keyword condition held on a line: sent before the rule's items, also when the
// rule cannot fire because its table is full or no loop is open.
struct RuleMet {
    LineRule rule = LineRule::Label;
    bool fires = false;
    // The line as the rules before this one left it.
    ShortText seen;
    // What the rule took from the line: the label's name, the jump's target.
    ShortText taken;
};

// The cut the counted-loop rule made of its line, sent before the bounds are evaluated.
struct LoopCut {
    ShortText variable; // upper-cased, empty without "="
    bool has_to = false;
    ShortText start;
    ShortText limit;
    ShortText step;
};

// Receives the items of a translation in order.
class ItemSink {
  public:
    virtual ~ItemSink() = default;
    virtual void put(const GeneratedItem& item) = 0;
    // The rules met on a line and the counted loop's cut, for a sink that reports on them.
    virtual void rule_met(const RuleMet& /*met*/) {}
    virtual void loop_cut(const LoopCut& /*cut*/) {}
    // A label line found the label table full; nothing was generated for it.
    virtual void label_refused(const ShortText& /*name*/) {}
    // The evaluation of a FOR bound (bound is "step", "start" or "limit", text the expression)
    // faulted. By default that is the run-time error it is in a program, at the place the
    // caller has set. A sink that returns has the bound taken as 0 and the translation goes on.
    virtual void bound_faulted(std::string_view /*bound*/, const ShortText& /*text*/, RuntimeErrorCode code)
    {
        RuntimeError(code);
    }
};

} // namespace orvan
