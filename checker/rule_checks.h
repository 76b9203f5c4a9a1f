#pragma once
// The traps of the translator's keyword rules: lines that become labels, jumps or loops
// because a keyword stands inside a word, a quoted text or after other words; jumps that find
// the wrong label or none; loops never closed, closed by the wrong step, or beyond the
// tables. The lines a loop or a backward jump runs again are told to the store model.

#include "line_rules.h"
#include "store_model.h"
#include "warnings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvan::check {

class RuleChecks {
  public:
    RuleChecks(Warnings& warnings, StoreModel& store) : m_warnings(warnings), m_store(store) {}

    // Checks what the rules did with the next line.
    void check(std::int32_t line, const LineOutcome& out);
    // The loops left open and the jumps, once every line is checked.
    void finish();

  private:
    void check_jumps();

    Warnings& m_warnings;
    StoreModel& m_store;

    struct LabelDef {
        std::string name;
        std::int32_t line;
    };
    std::vector<LabelDef> m_labels;
    struct JumpUse {
        std::string target;
        std::int32_t line;
        std::int32_t slot;
    };
    std::vector<JumpUse> m_jumps;
    struct OpenFor {
        std::int32_t line = 0;
        std::int32_t step = 1;
        bool downward = false;
    };
    std::vector<OpenFor> m_open_for;
    std::vector<std::int32_t> m_open_repeat;
    OpenFor m_last_for;
};

} // namespace orvan::check
