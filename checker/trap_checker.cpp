/*
 * Reads a source line by line, runs the translator's line rules on each, and hands the outcome to
 * checks that share a warning list and a store model. Names, reads and texts are gathered in
 * source order; whether a read name is ever assigned, and what the store replaces, is judged in
 * finish, once the whole source is known. A source with too many lines is counted to its end but
 * yields no warnings.
 */
#include "trap_checker.h"

#include "rule_checks.h"
#include "runtime/base/text_rules.h"
#include "runtime/interp/scanner.h"
#include "runtime/interp/statement_table.h"
#include "source_text_checks.h"
#include "statement_lints.h"
#include "store_model.h"
#include "translator/text_files.h"
#include "unassigned_reads.h"

namespace orvan::check {
namespace {

// Whether the statement line's first word is a statement: a line of skipped words is a comment.
bool starts_with_statement(const ShortText& text)
{
    ShortText prepared = PrepareLine(text);
    WordScanner scanner(prepared.view());
    return FindStatement(scanner.next()) != nullptr;
}

class Checker {
  public:
    explicit Checker(LineObserver* observer) : m_observer(observer) {}
    // Checks the source's next line, numbered from 1.
    void check_line(std::int32_t line, const SourceLine& source_line);
    // The warnings, ordered by line, once every line is checked.
    std::vector<Warning> finish();

  private:
    LineObserver* m_observer;
    RuleState m_rules;
    Warnings m_warnings;
    StoreModel m_store;
    RuleChecks m_rule_checks{m_warnings, m_store};
    UnassignedReads m_reads;
    // Holds references to the members above, so a copied Checker would still write to the first
    // one's lists.
    StatementLints m_statement_lints{m_warnings, m_store, m_reads};
};

void Checker::check_line(std::int32_t line, const SourceLine& source_line)
{
    if (source_line.length > static_cast<std::size_t>(ShortText::Capacity))
        m_warnings.add(line, "the line is " + std::to_string(source_line.length) +
                                 " characters long: only the first 255 are read");
    LineOutcome out = RunLineRules(m_rules, source_line.text);
    if (m_observer)
        m_observer->line_read(line, source_line, out);
    // The observer is told of blank lines too, so this return stands after it.
    if (out.blank)
        return;
    CheckSourceText(source_line.text, line, out.statement && starts_with_statement(out.statement_text),
                    m_warnings);
    m_rule_checks.check(line, out);
    // Older names are replaced first, so the loop's names enter the store before those of a
    // statement on the same line.
    if (out.loop_head) {
        if (!out.loop_variable.empty()) {
            ShortText name = out.loop_variable;
            RemoveBlanks(name);
            m_store.create(std::string(name.view()), line);
        }
        m_store.create("INDEX", line, NameKind::Runtime);
    }
    if (out.repeat_head) {
        m_store.create("REPINDEX", line, NameKind::Runtime);
        if (out.repeat_depth == 0)
            m_store.create("QUIT[0]", line, NameKind::Runtime);
    }
    if (out.statement)
        m_statement_lints.check(out.statement_text, line, source_line.text);
}

std::vector<Warning> Checker::finish()
{
    m_rule_checks.finish();
    // Must run before the store's own check, which clears the creations: after it, each name read
    // would look unassigned.
    m_warnings.add(m_reads.check(m_store));
    m_warnings.add(m_store.check());
    return m_warnings.take_ordered();
}

} // namespace

CheckResult CheckSource(SourceReader& reader, LineObserver* observer)
{
    CheckResult result;
    Checker checker(observer);
    SourceLine line;
    while (reader.next(line)) {
        if (result.line_count == INT32_MAX)
            continue; // counts beyond the 32-bit range are refused all the same
        if (++result.line_count > MaxSourceLines)
            result.too_long = true;
        else
            checker.check_line(result.line_count, line);
    }
    if (!result.too_long)
        result.warnings = checker.finish();
    return result;
}

// A source with too many lines gives an empty list here, just like one without warnings.
std::vector<Warning> CheckSource(std::string_view source)
{
    SourceReader reader(source);
    return CheckSource(reader).warnings;
}

} // namespace orvan::check
