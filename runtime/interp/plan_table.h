#pragma once
// What the plans of LET statements share: one plan for each line the prepared-line cache can
// hold, found by the entry being run, the ScanPos of its LET and the statement's text, and the
// comparison of short texts they are found by.

#include "../base/short_text.h"
#include "../vars/variable_store.h"
#include "execute_command.h"
#include "prepared_lines.h"
#include "scanner.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace orvan {

enum class PlanState : std::uint8_t {
    Empty,
    Usable,   // holds for the store of its epoch while the names added since pass the check
    Declined, // the store's names allow no plan; tried again when they change
    Never,    // the statement's shape allows no plan
};

// Whether the eight characters at a and at b are the same.
[[nodiscard]] inline bool SameEight(const char* a, const char* b)
{
    std::uint64_t x;
    std::uint64_t y;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    return x == y;
}

// Statements and values are short: eight characters at a time, the last eight overlapping the
// ones before, beat a call of memcmp.
[[nodiscard]] inline bool SameChars(const char* a, const char* b, int length)
{
    if (length < 8) {
        for (int at = 0; at < length; ++at)
            if (a[at] != b[at])
                return false;
        return true;
    }
    for (int at = 0; at + 8 < length; at += 8)
        if (!SameEight(a + at, b + at))
            return false;
    return SameEight(a + length - 8, b + length - 8);
}

// What every plan holds to be found again: the entry, the ScanPos LET found and the line from
// there on (the plan is this text's). When CurrentLine was the entry's own prepared text as the
// plan was claimed, fill is the entry's fill then (else 0): while the entry holds that fill and
// CurrentLine is still its text, the statement is the same without comparing it.
struct PlanKey {
    const PreparedEntry* entry = nullptr;
    int start = 0;
    std::uint64_t fill = 0;
    ShortText statement{ShortText::StaticInit{}};
};

// The plans of one kind. The entries of the prepared-line cache are one array, so
// consecutive addresses give each its own plan. A plan is used only for the entry and the
// statement text it was made for, so a line that finds its plan taken by another makes it
// again. Plan has the members `key` (PlanKey), `state` (PlanState) and `epoch` (the StoreEpoch
// it was made for).
template <typename Plan> class PlanTable {
  public:
    // The plan of the statement that begins at start in CurrentLine, or nullptr.
    [[nodiscard]] Plan* find(int start)
    {
        if (!ActiveCall || !ActiveCall->prepared)
            return nullptr;
        const PreparedEntry& entry = *ActiveCall->prepared;
        Plan& plan = of_entry(entry);
        if (plan.key.entry != &entry || plan.key.start != start)
            return nullptr;
        if (plan.key.fill != 0 && plan.key.fill == entry.fill && ScansEntry(entry))
            return &plan;
        int from = std::max(start - 1, 0);
        const ShortText& statement = plan.key.statement;
        if (statement.length() != CurrentLine.length() - from ||
            !SameChars(statement.data(), CurrentLine.data() + from, statement.length()))
            return nullptr;
        return &plan;
    }

    // The plan of the statement that begins at start when it is usable for the store of this
    // epoch (the names added since are the caller's to check), or nullptr.
    [[nodiscard]] Plan* usable(int start)
    {
        Plan* found = find(start);
        return found && found->state == PlanState::Usable && found->epoch == StoreEpoch ? found : nullptr;
    }

    // usable(entry.after_first_word) for the line of the entry, without the line in the
    // scanner: the plan of the statement right after the line's first word, when it was made
    // while the scanner held this fill's text (so the statement is that text from there on,
    // as it is every time the fill runs).
    [[nodiscard]] Plan* usable_after_first_word(const PreparedEntry& entry)
    {
        Plan& plan = of_entry(entry);
        if (plan.key.entry != &entry || plan.key.fill != entry.fill ||
            plan.key.start != entry.after_first_word || plan.state != PlanState::Usable ||
            plan.epoch != StoreEpoch)
            return nullptr;
        return &plan;
    }

    // The plan to make for the statement that begins at start: the one found for it, or the
    // entry's plan claimed for it; nullptr when the one found needs no making (its shape allows
    // none, it holds for this store, or this store declined it and has no name more since).
    // checked_up_to(plan) tells the last slot whose name the plan has checked.
    template <typename CheckedUpTo> [[nodiscard]] Plan* to_make(int start, CheckedUpTo checked_up_to)
    {
        Plan* found = find(start);
        if (!found)
            return &claim(start);
        bool same_store = found->epoch == StoreEpoch;
        if (found->state == PlanState::Never || (found->state == PlanState::Usable && same_store) ||
            (found->state == PlanState::Declined && same_store && checked_up_to(*found) == LastVariable))
            return nullptr;
        return found;
    }

    // The plan of the entry being run, taken for the statement that begins at start.
    Plan& claim(int start)
    {
        const PreparedEntry& entry = *ActiveCall->prepared;
        Plan& plan = of_entry(entry);
        plan.key.entry = &entry;
        plan.key.start = start;
        plan.key.fill = ScansEntry(entry) ? entry.fill : 0;
        std::size_t from =
            std::min(static_cast<std::size_t>(std::max(start - 1, 0)), CurrentLine.view().size());
        plan.key.statement.assign(CurrentLine.view().substr(from));
        return plan;
    }

    // Every plan forgotten: each reset to reset(plan).
    template <typename Reset> void forget_all(Reset reset)
    {
        for (Plan& plan : plans_) {
            plan.key.entry = nullptr;
            reset(plan);
        }
    }

  private:
    Plan& of_entry(const PreparedEntry& entry)
    {
        auto place = reinterpret_cast<std::uintptr_t>(&entry) / sizeof(PreparedEntry);
        return plans_[static_cast<std::size_t>(place % PreparedLineEntries)];
    }

    std::array<Plan, PreparedLineEntries> plans_{};
};

} // namespace orvan
