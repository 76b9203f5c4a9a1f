#pragma once
// The names an expression reads that no line assigns: such a name is never replaced by a
// value, which is what a misspelt variable looks like (PRINT SCORR where SCORE was meant
// prints 0). Each is reported once, at its first read, with the nearest assigned name.

#include "store_model.h"
#include "warnings.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace orvan::check {

class UnassignedReads {
  public:
    // The names read in an expression text of the line; upper_source is the source line
    // upper-cased, in which each name's column is found.
    void read(std::string_view text, std::int32_t line, std::string_view upper_source);

    // The warnings for the names that the store model never creates; before its check.
    [[nodiscard]] std::vector<Warning> check(const StoreModel& store) const;

  private:
    struct Read {
        std::string name;
        std::int32_t line = 0;
        std::int32_t column = 0;
    };
    std::vector<Read> m_reads; // the first read of each name
    std::unordered_set<std::string> m_seen;
};

} // namespace orvan::check
