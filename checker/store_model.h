#pragma once
// The variable store as the checker follows it: the names a program creates, in the order of
// its source, and the texts that statements pass through the substitution. From them it finds
// the names that the substitution replaces inside longer names, function names and quoted
// texts, and the limits of the store.
//
// A name is found in the others through an index of the names by their text and a search of
// only the lengths that names have, so the cost grows with the source, not with the square of
// its names. A name replaced in many places is reported once for each kind of place, at the
// first, with the number of the others: "(and N more)".

#include "trap_checker.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvan::check {

// Who created a store entry: the runtime's set-up (predefined names), the runtime's own
// variables, or the program.
enum class NameKind : std::uint8_t { Predefined, Runtime, Program };

class StoreModel {
  public:
    // A scalar, or an array of the given number of entries, created on a line.
    void create(std::string name, std::int32_t line, NameKind kind = NameKind::Program);
    void create_array(std::string name, std::int32_t elements, std::int32_t line,
                      NameKind kind = NameKind::Program);
    // A text that a statement on the line passes through the substitution.
    void substituted(std::string text, std::int32_t line);
    // The lines first to last run more than once (a loop body or a backward jump): a name
    // created anywhere in them exists on each of them.
    void repeats(std::int32_t first, std::int32_t last);

    // The scalar and array names created so far, in their order: all of them, or only those
    // of the program's lines.
    [[nodiscard]] std::vector<std::string_view> created_names(bool program_only) const;

    // The warnings about the store, in the order in which they were found; once, after the
    // last line.
    [[nodiscard]] std::vector<Warning> check();

    struct Creation {
        std::string name; // a scalar name, or an array's name
        bool array = false;
        std::int32_t elements = 1; // store entries it takes
        NameKind kind = NameKind::Program;
        std::int32_t line = 0;
        std::int32_t seq = 0;
    };
    struct Substituted {
        std::string text;
        std::int32_t line = 0;
        std::int32_t seq = 0;
    };
    struct Region {
        std::int32_t first = 0;
        std::int32_t last = 0;
    };

  private:
    std::vector<Creation> m_creations;
    std::vector<Substituted> m_texts;
    std::vector<Region> m_regions;
    // Orders creations and texts of one line.
    std::int32_t m_seq = 0;
};

} // namespace orvan::check
