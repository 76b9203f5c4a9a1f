#pragma once
// The traps of the statements that reach the runtime: words skipped as no statement, an
// assignment without LET, statements swallowed by one that takes the rest of the line, and
// the traps of each statement (PRINT's items, IF's condition and parts, file numbers taken as
// written, string expressions of which one function only is evaluated, ...). Each keyword's
// check comes from its row of the statement table: the shape of its arguments, or the lint the
// row names. The names statements create and the texts they substitute go to the store model.

#include "store_model.h"
#include "unassigned_reads.h"
#include "warnings.h"

#include "runtime/base/short_text.h"
#include "runtime/interp/statement_table.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvan::check {

class StatementLints {
  public:
    StatementLints(Warnings& warnings, StoreModel& store, UnassignedReads& reads)
        : m_warnings(warnings), m_store(store), m_reads(reads)
    {
    }

    // Checks a statement line (the text handed to ExecuteCommand) of the source line line,
    // whose text as the source holds it is source (columns are counted in it).
    void check(const ShortText& text, std::int32_t line, const ShortText& source);

  private:
    // The words of the statement line and the place of the next one.
    struct Scan;

    void check(const ShortText& text, std::int32_t line);
    void warn(std::int32_t line, std::string text) { m_warnings.add(line, std::move(text)); }
    // The column of word in the source line; 0 when it is not found there.
    [[nodiscard]] std::int32_t column_of(std::string_view word) const;
    void read(const std::string& text, std::int32_t line) { m_reads.read(text, line, m_upper_source); }
    void check_misspelt(const std::string& word, std::int32_t line);
    void check_extra_words(const StatementRow& row, Scan& scan, const std::string& argument);
    void lint(const StatementRow& row, Scan& scan, std::string& current);
    void lint_arguments(const StatementRow& row, Scan& scan, std::string& current);
    // True when the last argument ended at a ",": words follow it.
    bool listed_arguments(Scan& scan, int count, std::string_view keyword);
    std::string file_number_and_word(Scan& scan, std::string_view keyword);
    void lint_open(Scan& scan);
    void lint_read(Scan& scan);
    void lint_shell(Scan& scan);
    void lint_dim(Scan& scan);
    void lint_print(Scan& scan);
    void lint_let(Scan& scan);
    void lint_input(Scan& scan);
    void lint_if(Scan& scan);

    void check_swallowed(const Scan& scan, std::size_t from, std::size_t to, std::string_view keyword);
    void check_file_number(const std::string& text, std::string_view statement, std::int32_t line);
    void check_string_expression(const std::string& text, std::int32_t line, std::string_view what);
    void substituted(std::string text, std::int32_t line);
    void create_element(const std::string& target, std::int32_t line);

    Warnings& m_warnings;
    StoreModel& m_store;
    UnassignedReads& m_reads;
    std::string m_upper_source;
};

} // namespace orvan::check
