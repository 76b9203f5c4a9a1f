/*
 * Walks the words of one statement line in the order the scanner yields them and warns where a
 * word is skipped, swallowed by the statement before it, or used as written instead of being
 * evaluated. The three-argument check keeps the source line for columns and hands over to the
 * two-argument check, whose loop looks each word up in the statement table and passes statements
 * to lint. The handlers share one Scan: each starts behind its keyword and moves the position past
 * the words it takes, so the loop resumes there. Names and expressions met on the way go to read,
 * substituted and the store model. IF feeds its two parts back into check.
 */
#include "statement_lints.h"

#include "isolated_evaluate.h"
#include "nearest_word.h"
#include "runtime/base/numbers.h"
#include "runtime/base/text_rules.h"
#include "runtime/interp/scanner.h"
#include "text_places.h"
#include "trap_checker.h"

#include <algorithm>
#include <array>

namespace orvan::check {
namespace {

// The string functions in the order in which the evaluator looks for them.
constexpr std::array<std::string_view, 7> StringFunctions{"MID$",    "LEFT$",  "RIGHT$", "CHR$",
                                                          "CONCAT$", "UCASE$", "LCASE$"};

// Capitals only: a digit, a "$" or a small letter kept inside quotes does not count as a letter.
bool is_letter(char c)
{
    return c >= 'A' && c <= 'Z';
}

// The words the runtime's scanner makes of a statement line.
std::vector<std::string> words_of(const ShortText& line)
{
    std::vector<std::string> words;
    // The scanner works on a view of prepared, so prepared must outlive the loop. The words are
    // copied into strings because the list is returned after prepared is gone.
    ShortText prepared = PrepareLine(line);
    WordScanner scanner(prepared.view());
    // An empty word marks the end of the line, so no entry of the result is empty.
    for (std::string_view word = scanner.next(); !word.empty(); word = scanner.next())
        words.emplace_back(word);
    return words;
}

} // namespace

// The words of one line and the position shared by the loop in check and all handlers. i is the
// next word not yet taken; i equal to words.size() means the line is used up.
struct StatementLints::Scan {
    std::vector<std::string> words;
    std::size_t i = 0;
    std::int32_t line = 0;

    [[nodiscard]] bool at_end() const { return i >= words.size(); }
    void skip_rest() { i = words.size(); }
    // The words from from to the end, joined.
    [[nodiscard]] std::string join_rest(std::size_t from) const
    {
        // Joined without blanks, so the words A, + and 1 become A+1. Text that has to be scanned
        // again needs its blanks put back, as lint_if does.
        std::string joined;
        for (std::size_t k = from; k < words.size(); ++k)
            joined += words[k];
        return joined;
    }
    // The words up to the word stop (taken) or the end, joined.
    std::string join_up_to(std::string_view stop, bool& stopped)
    {
        // With the words A "," B and the stop ",", this returns A, leaves i at B and sets stopped.
        // Without the stop word everything left is taken, i ends at the end of the line and
        // stopped stays false, which callers use to tell a missing separator.
        std::string joined;
        stopped = false;
        while (i < words.size()) {
            if (words[i] == stop) {
                ++i;
                stopped = true;
                break;
            }
            joined += words[i++];
        }
        return joined;
    }
};

// Hands an expression to the store model, after a warning when an element reference behind the
// first has an index that is not a plain number. In A[I]+B[J] the bracket at 1 is noted as the
// first; the one at 6 has the index J, so the warning names B[J]. In A[I]+B[2] nothing is
// reported.
void StatementLints::substituted(std::string text, std::int32_t line)
{
    if (text.empty())
        return;
    // Only the first element reference of a text has its index evaluated; a later one is read
    // as written, so its index must be a plain number.
    std::size_t first = std::string::npos;
    // A "[" inside a quoted text is no element reference and must not use up the place of the
    // first one.
    bool quoted = false;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '"')
            quoted = !quoted;
        if (text[k] != '[' || quoted)
            continue;
        if (first == std::string::npos) {
            first = k;
            continue;
        }
        std::size_t close = text.find(']', k);
        std::string index =
            text.substr(k + 1, close == std::string::npos ? std::string::npos : close - k - 1);
        // One leading minus still leaves a plain number: -1 passes, while an empty index or a lone
        // "-" is reported.
        if (!index.empty() && index[0] == '-')
            index.erase(0, 1);
        if (index.empty() || index.find_first_not_of("0123456789") != std::string::npos) {
            // Walks back over the name ahead of the bracket so that the message can show the whole
            // reference, not just its index.
            std::size_t begin = k;
            while (begin > 0 && is_name_char(text[begin - 1]))
                --begin;
            warn(line,
                 "only the first index in an expression is evaluated: " +
                     text.substr(begin, close == std::string::npos ? std::string::npos : close + 1 - begin) +
                     " in " + text + " is read as written");
            // One warning per expression is enough, since the message quotes the whole text.
            break;
        }
    }
    // The text is moved here, so nothing below may use it; the warning above needs it intact.
    m_store.substituted(std::move(text), line);
}

// A target such as A[I+1] names an element, found at run time; the store gains one entry.
void StatementLints::create_element(const std::string& target, std::int32_t line)
{
    std::size_t bracket = target.find('[');
    if (bracket == std::string::npos) {
        m_store.create(target, line);
        return;
    }
    // For A[I+1] the bracket is at 1 and the "]" at 5, so the three characters I+1 are passed on
    // as an expression of their own. Without a "]" the index runs to the end of the target.
    substituted(target.substr(bracket + 1, target.find(']') == std::string::npos
                                               ? std::string::npos
                                               : target.find(']') - bracket - 1),
                line);
    m_store.create_array(target.substr(0, bracket), 1, line);
}

// Reports the first capital letter found and stops, so a text such as #N gives one warning however
// many letters it has. Digits and signs pass.
void StatementLints::check_file_number(const std::string& text, std::string_view statement, std::int32_t line)
{
    for (char c : text) {
        if (is_letter(c)) {
            warn(line, std::string(statement) + " takes its file number as written: the name in " + text +
                           " is not replaced by its value and counts as 0");
            return;
        }
    }
}

// A statement that takes the rest of the line also takes a ":" and the statements after it:
// looked for among the words from from to to.
void StatementLints::check_swallowed(const Scan& scan, std::size_t from, std::size_t to,
                                     std::string_view keyword)
{
    // Writing the bound as k + 1 < to keeps the look at the next word inside the range and also
    // holds when to is 0. In LET A = 1 : PRINT A the pair ":" and PRINT is reported; a ":"
    // followed by a word that is no statement is left alone.
    for (std::size_t k = from; k + 1 < to; ++k) {
        if (scan.words[k] == ":" && FindStatement(scan.words[k + 1]) && scan.words[k + 1] != ":") {
            warn(scan.line, std::string(keyword) + " takes the rest of the line: the " + scan.words[k + 1] +
                                " after \":\" is part of it and never runs");
            return;
        }
    }
}

// Reports at most one trap per text, in this order: several string functions, text around a single
// one, then a "+" with no function at all. Callers pass texts that IsStringExpression has
// accepted.
void StatementLints::check_string_expression(const std::string& text, std::int32_t line,
                                             std::string_view what)
{
    // Function names outside quoted texts, in the order in which the evaluator looks for them.
    std::string outside;
    // Quoted characters become blanks instead of being removed, so outside keeps the length of
    // text and a position found in one is valid in the other.
    bool in_quotes = false;
    for (char c : text) {
        if (c == '"')
            in_quotes = !in_quotes;
        outside.push_back(in_quotes || c == '"' ? ' ' : c);
    }
    // The list follows the order of StringFunctions, not of the text: LEFT$(A$,1)+MID$(B$,1,1)
    // gives MID$ first, so MID$ is named as the evaluated one. A function used twice is listed
    // once and falls to the next case.
    std::vector<std::string_view> found;
    for (std::string_view function : StringFunctions)
        if (outside.find(function) != std::string::npos)
            found.push_back(function);
    if (found.size() > 1) {
        std::string others;
        for (std::size_t i = 1; i < found.size(); ++i)
            others += (i > 1 ? ", " : "") + std::string(found[i]);
        warn(line, "only one string function is evaluated in " + std::string(what) + ": " +
                       std::string(found[0]) + " is, " + others + " is not");
        return;
    }
    // In CHR$(65)+"A" the function starts at 0 and its ")" is at 7 of 12 characters, so the text
    // after it is reported. With text on both sides the message names the part before.
    if (found.size() == 1) {
        std::size_t at = outside.find(found[0]);
        std::size_t close = text.find(')', at);
        bool before = at > 0;
        bool after = close != std::string::npos && close + 1 < text.size();
        if (before || after)
            warn(line, "only " + std::string(found[0]) + "(...) is evaluated in " + std::string(what) +
                           ": the text " + (before ? "before" : "after") + " it is dropped");
        return;
    }
    if (outside.find('+') != std::string::npos)
        warn(line, "there is no + for texts: in " + std::string(what) +
                       " the + stays in the result; join texts with CONCAT$ or print them as items "
                       "separated by ;");
}

void StatementLints::check(const ShortText& text, std::int32_t line, const ShortText& source)
{
    // Must be set before the words are checked, because column_of searches it. The checks that
    // lint_if starts for its parts use the two-argument form, so their columns still refer to the
    // whole source line.
    m_upper_source = std::string(UpperOutsideQuotes(source).view());
    check(text, line);
}

// Columns count from 1 and belong to the first place where the word occurs. 0 stands for no
// column: the word is empty or does not occur in the source as written, for example because it was
// joined from several words.
std::int32_t StatementLints::column_of(std::string_view word) const
{
    std::size_t at = word.empty() ? std::string::npos : m_upper_source.find(word);
    return at == std::string::npos ? 0 : static_cast<std::int32_t>(at) + 1;
}

// A word in the place of a statement that is one edit away from a keyword is a misspelt
// statement rather than a comment.
void StatementLints::check_misspelt(const std::string& word, std::int32_t line)
{
    // Words of one or two letters, and words holding a digit, "$" or any other sign, are not
    // compared with the keywords.
    if (word.size() < 3 || !std::all_of(word.begin(), word.end(), is_letter))
        return;
    std::vector<std::string_view> keywords;
    // Separators are left out, so a suggestion names a real statement: PRNT is one edit from
    // PRINT.
    for (const StatementRow& row : StatementTable)
        if (row.lint != Lint::Separator)
            keywords.push_back(row.word);
    std::string_view nearest = NearestWord(word, keywords, 1);
    if (!nearest.empty())
        m_warnings.add(line, column_of(word),
                       word + " is no statement and is skipped: did you mean " + std::string(nearest) + "?");
}

// The words behind a statement's last argument, up to a ":" or the next statement, are
// skipped: an argument written with blanks in it loses its end.
void StatementLints::check_extra_words(const StatementRow& row, Scan& scan, const std::string& argument)
{
    // Kept because the loop moves scan.i on, while the column belongs to the first skipped word.
    // With the argument A and the words + and 1 behind it, the extra text is +1 and the advice is
    // to write A+1.
    std::size_t from = scan.i;
    std::string extra;
    while (!scan.at_end() && scan.words[scan.i] != ":" && !FindStatement(scan.words[scan.i]))
        extra += scan.words[scan.i++];
    if (extra.empty())
        return;
    // Safe to index: a non-empty extra means that at least one word was taken at from. The Listed
    // message adds a "," of its own because listed_arguments has already taken the one before the
    // extra words.
    std::int32_t column = column_of(scan.words[from]);
    if (row.arguments == Arguments::Listed)
        m_warnings.add(scan.line, column,
                       std::string(row.word) + " takes " + std::to_string(row.count) + " arguments: ," +
                           extra + " after them is skipped");
    else
        m_warnings.add(scan.line, column,
                       std::string(row.word) + " takes one word: " + extra + " after " + argument +
                           " is skipped; write " + argument + extra + " without blanks");
}

void StatementLints::check(const ShortText& text, std::int32_t line)
{
    // i refers to the position inside scan, so whatever a handler takes is skipped by this loop as
    // well.
    Scan scan{words_of(text), 0, line};
    const std::vector<std::string>& words = scan.words;
    std::size_t& i = scan.i;
    // The skipped words since the last statement, for the message when a keyword follows.
    std::string skipped;
    // Whether the word stands where a statement is expected: first, or behind a ":" or a
    // statement.
    bool statement_place = true;
    while (i < words.size()) {
        std::string word = words[i++];
        const StatementRow* row = FindStatement(word);
        // An assignment without LET is recognised in two shapes: a word followed by a separate
        // "=", or one word with the "=" inside it behind a name that starts with a capital letter.
        // Other unknown words are remembered in skipped until a statement follows.
        if (!row) {
            // No statement: the word is skipped.
            bool assignment =
                (i < words.size() && words[i] == "=") ||
                (word.find('=') != std::string::npos && word.find('=') > 0 && is_letter(word[0]) &&
                 std::all_of(word.begin(), word.begin() + static_cast<long>(word.find('=')),
                             [](char c) { return is_name_char(c) || c == '[' || c == ']'; }));
            if (assignment) {
                // When "=" is a word of its own, find returns npos and substr keeps the whole
                // word, so both shapes give the name.
                std::string name = word.substr(0, word.find('='));
                m_warnings.add(line, column_of(name),
                               name + " = ... without LET is skipped and assigns nothing: write LET " + name +
                                   " = ...");
                // The rest of the assignment is skipped with it.
                while (i < words.size() && words[i] != ":")
                    ++i;
                skipped.clear();
                continue;
            }
            // Tested for the first of a run of skipped words only; later ones are more likely the
            // rest of a remark than a statement.
            if (statement_place && skipped.empty())
                check_misspelt(word, line);
            statement_place = false;
            if (skipped.empty())
                skipped = word;
            continue;
        }
        // A ":" restores the statement place but leaves skipped as it is. In FOO : PRINT A the
        // word FOO is therefore still reported when PRINT is reached.
        statement_place = true;
        // A ":" between skipped words and a statement does not make them a comment.
        if (row->lint == Lint::Separator)
            continue;
        if (!skipped.empty())
            m_warnings.add(line, column_of(skipped),
                           skipped + " is no statement and is skipped: the " + word + " after it runs");
        skipped.clear();

        // A first-group statement with a OneCurrentWord argument replaces current by that
        // argument. If the argument is itself a second-group keyword, that row is checked too,
        // starting at the word behind it. For other statements current is still the word looked up
        // above, so a second-group keyword gets its check here.
        std::string current = word;
        if (row->group == StatementGroup::First)
            lint(*row, scan, current);
        // The second group tests the word as the first group left it.
        if (const StatementRow* second = FindStatement(current);
            second && second->group == StatementGroup::Second)
            lint(*second, scan, current);
    }
}

// Sends a statement to its handler. current is passed to lint_arguments alone, so no other handler
// can change which second-group row is looked up afterwards.
void StatementLints::lint(const StatementRow& row, Scan& scan, std::string& current)
{
    switch (row.lint) {
    case Lint::ByArguments:
        lint_arguments(row, scan, current);
        return;
    case Lint::Separator:
        return;
    // No word is taken here: the words behind the keyword go back to the loop in check, which
    // examines them as statements.
    case Lint::NoSubroutines:
        warn(scan.line,
             std::string(row.word) +
                 " does nothing: there are no subroutines, and the words after it run as statements");
        return;
    case Lint::Open:
        lint_open(scan);
        return;
    case Lint::Read:
        lint_read(scan);
        return;
    case Lint::Shell:
        lint_shell(scan);
        return;
    case Lint::Print:
        lint_print(scan);
        return;
    case Lint::Let:
        lint_let(scan);
        return;
    case Lint::Input:
        lint_input(scan);
        return;
    case Lint::If:
        lint_if(scan);
        return;
    }
}

// Handles the statements described fully by their table row. On return scan.i stands at the first
// word the statement does not take, or at the end of the line for the kinds that use up the rest.
void StatementLints::lint_arguments(const StatementRow& row, Scan& scan, std::string& current)
{
    switch (row.arguments) {
    case Arguments::None:
        return;
    case Arguments::OneWord:
        if (!scan.at_end()) {
            std::string argument = scan.words[scan.i++];
            read(argument, scan.line);
            substituted(argument, scan.line);
            check_extra_words(row, scan, argument);
        }
        return;
    case Arguments::OneCurrentWord:
        if (!scan.at_end()) {
            std::string argument = scan.words[scan.i++];
            read(argument, scan.line);
            substituted(argument, scan.line);
            // Tells check which word the second group has to test.
            current = argument;
            check_extra_words(row, scan, argument);
        }
        return;
    case Arguments::ArrayWord:
        lint_dim(scan);
        return;
    case Arguments::FileNumberAndWord:
        // An empty word means that the comma or the word behind it is missing; then there is
        // nothing to note as read.
        if (std::string word = file_number_and_word(scan, row.word); !word.empty()) {
            read(word, scan.line);
            check_extra_words(row, scan, word);
        }
        return;
    case Arguments::FileNumber:
        // Both checks look at the words from scan.i on, so skip_rest has to come last.
        check_file_number(scan.join_rest(scan.i), row.word, scan.line);
        check_swallowed(scan, scan.i, scan.words.size(), row.word);
        scan.skip_rest();
        return;
    case Arguments::Listed:
        // True means that a "," followed the last argument, so the words behind it are surplus. On
        // false the last argument ran to the end of the line and nothing is left to report.
        if (listed_arguments(scan, row.count, row.word))
            check_extra_words(row, scan, {});
        return;
    case Arguments::ListedToEnd:
        listed_arguments(scan, row.count, row.word);
        scan.skip_rest();
        return;
    case Arguments::RestOfLine:
        check_swallowed(scan, scan.i, scan.words.size(), row.word);
        scan.skip_rest();
        return;
    }
}

// Comma-separated arguments, each substituted; the last runs to the next "," or the end of
// the line.
bool StatementLints::listed_arguments(Scan& scan, int count, std::string_view keyword)
{
    // With a count of 2 and the words 1 , 2 , 3 the arguments are 1 and 2, the result is true and
    // scan.i stands at 3. With fewer arguments the loop ends early and the result is false.
    std::size_t from = scan.i;
    bool stopped = false;
    for (int k = 0; k < count; ++k) {
        std::string argument = scan.join_up_to(",", stopped);
        read(argument, scan.line);
        substituted(std::move(argument), scan.line);
        if (!stopped)
            break;
    }
    // A ":" does not end an argument, so statements may have been joined into one. The search
    // stops at scan.i because the words beyond it were not taken.
    check_swallowed(scan, from, scan.i, keyword);
    return stopped;
}

// The file number up to the first ",", then the word after it (empty when there is none).
std::string StatementLints::file_number_and_word(Scan& scan, std::string_view keyword)
{
    // Without a "," the whole rest of the line counts as the file number and the returned word is
    // empty.
    bool stopped = false;
    check_file_number(scan.join_up_to(",", stopped), keyword, scan.line);
    return scan.at_end() ? std::string() : scan.words[scan.i++];
}

void StatementLints::lint_open(Scan& scan)
{
    bool stopped = false;
    // Kept for the search for swallowed statements, which covers the name as well as the file
    // number. If FOR is missing, the name takes the whole line and the steps below find nothing
    // left.
    std::size_t from = scan.i;
    std::string name = scan.join_up_to("FOR", stopped);
    read(name, scan.line);
    substituted(std::move(name), scan.line);
    if (!scan.at_end())
        ++scan.i; // the mode word
    if (!scan.at_end() && scan.words[scan.i] == "AS")
        ++scan.i;
    check_file_number(scan.join_rest(scan.i), "OPEN", scan.line);
    check_swallowed(scan, from, scan.words.size(), "OPEN");
    scan.skip_rest();
}

void StatementLints::lint_read(Scan& scan)
{
    std::string target = file_number_and_word(scan, "READ");
    if (target.empty())
        return;
    // The row is used without a test, so READ must stay in the statement table.
    check_extra_words(*FindStatement("READ"), scan, target);
    if (target.find('[') != std::string::npos)
        warn(scan.line, "READ stores under the name " + target + " as written: the index is not evaluated");
    // The name is entered as written, brackets included, unlike create_element, which evaluates
    // the index and enters an array.
    m_store.create(target, scan.line);
}

void StatementLints::lint_shell(Scan& scan)
{
    // A blank goes before each word and one after the last: the words A and B give " A B ".
    // Joining them as elsewhere would run the command's words together.
    std::string command;
    for (std::size_t k = scan.i; k < scan.words.size(); ++k)
        command += " " + scan.words[k];
    check_swallowed(scan, scan.i, scan.words.size(), "SHELL");
    substituted(command + " ", scan.line);
    scan.skip_rest();
}

void StatementLints::lint_dim(Scan& scan)
{
    const std::vector<std::string>& words = scan.words;
    std::size_t& i = scan.i;
    std::int32_t line = scan.line;
    if (i < words.size()) {
        std::string w = words[i++];
        std::string name;
        std::string size;
        // The bracket may be part of the first word or stand as the next one. From the words A[N +
        // 1] the name is A, the size starts as N and the loop below adds + and 1], which leaves
        // N+1 once the "]" is removed.
        if (std::size_t bracket = w.find('['); bracket != std::string::npos) {
            name = w.substr(0, bracket);
            size = w.substr(bracket + 1);
        } else {
            name = w;
            if (i < words.size() && words[i] == "[")
                ++i;
        }
        // Without a closing "]" the size takes all words left on the line.
        while ((size.empty() || size.back() != ']') && i < words.size())
            size += words[i++];
        if (!size.empty() && size.back() == ']')
            size.pop_back();
        // Stays 0 when the size holds a name, so the array is still entered in the store, with no
        // elements. A runtime error or a negative size also gives 0.
        std::int32_t elements = 0;
        if (std::string bad = NonConstantWord(ShortText(size)); !bad.empty()) {
            warn(line, "DIM takes its size as written: " + bad +
                           " is not replaced by its value; write the size as a number");
        } else {
            BoundValue value = EvaluateBoundIsolated(ShortText(size));
            elements = value.runtime_error ? 0 : std::max<std::int32_t>(0, Low16(value.value));
        }
        m_store.create_array(name, elements, line);
    }
}

void StatementLints::lint_print(Scan& scan)
{
    const std::vector<std::string>& words = scan.words;
    std::size_t& i = scan.i;
    std::int32_t line = scan.line;
    std::size_t start = i;
    std::vector<std::string> items;
    bool more = true;
    // more says that the last item ended in ";" and another is due. The loop body runs at least
    // once, so items has a first entry even for a bare PRINT.
    while (more && items.size() < MaxPrintItems) {
        std::string item;
        more = false;
        while (i < words.size()) {
            if (words[i] == ";") {
                ++i;
                more = true;
                break;
            }
            item += words[i++];
        }
        items.push_back(item);
    }
    check_swallowed(scan, start, i, "PRINT");
    // Still set only if the last permitted item was followed by ";". For A;B;C;D;E;F the loop
    // stops with i at F, which is reported. i is not moved on, so check goes on with F itself.
    if (more) {
        std::string rest;
        for (std::size_t k = i; k < words.size(); ++k)
            rest += words[k];
        warn(line, "PRINT prints at most five items: " + (rest.empty() ? std::string("the rest") : rest) +
                       " is not printed");
    }
    // A bare PRINT passes silently; the warning needs a later item with text, as in PRINT ;A.
    // Either way the items are not noted as read, because none is printed.
    if (items.front().empty()) {
        for (std::size_t k = 1; k < items.size(); ++k) {
            if (!items[k].empty()) {
                warn(line, "the first PRINT item is empty: PRINT writes an empty line and nothing else");
                return;
            }
        }
        return;
    }
    for (const std::string& item : items) {
        if (item.empty())
            continue;
        if (IsStringExpression(std::string_view(item)))
            check_string_expression(item, line, "a PRINT item");
        read(item, line);
        substituted(item, line);
    }
}

void StatementLints::lint_let(Scan& scan)
{
    const std::vector<std::string>& words = scan.words;
    std::size_t& i = scan.i;
    std::int32_t line = scan.line;
    std::size_t from = i;
    std::string target = i < words.size() ? words[i++] : std::string();
    // The target is one word and "=" must be the next. Otherwise the statement stores nothing, so
    // no name is entered.
    if (i >= words.size() || words[i] != "=") {
        warn(line, "LET " + target + " without = assigns nothing");
        i = words.size();
        return;
    }
    ++i;
    std::string expression = scan.join_rest(i);
    check_swallowed(scan, from, words.size(), "LET");
    i = words.size();
    // INKEY$ and RANDOM are special only as the whole expression; RANDOM(N) is treated as an
    // ordinary expression below. The special cases note no reads, but the target is still created.
    if (expression.find("EVAL") != std::string::npos) {
        // Evaluated without substitution.
    } else if (expression == "INKEY$") {
    } else if (expression == "RANDOM") {
        warn(line, "LET " + target +
                       " = RANDOM always stores 1: write RANDOM(N) for a number from 0 "
                       "to N-1");
    } else {
        if (target.find('$') != std::string::npos && IsStringExpression(std::string_view(expression)))
            check_string_expression(expression, line, "the assigned text");
        read(expression, line);
        substituted(expression, line);
    }
    // Comes after the expression, so in LET A = A + 1 the use of A is noted before A is entered.
    create_element(target, line);
}

void StatementLints::lint_input(Scan& scan)
{
    const std::vector<std::string>& words = scan.words;
    std::size_t& i = scan.i;
    std::int32_t line = scan.line;
    std::string all = scan.join_rest(i);
    check_swallowed(scan, i, words.size(), "INPUT");
    i = words.size();
    std::size_t comma = all.find(',');
    if (all.find('"') != std::string::npos && comma == std::string::npos) {
        warn(line, "INPUT needs a comma between the prompt and the variable: " + all +
                       " is taken as the variable's name");
    }
    // With a comma, the text behind the first one is the target; without one, the whole text is.
    // create_element then sees to an index, as in INPUT A[I].
    std::string target = comma == std::string::npos ? all : all.substr(comma + 1);
    create_element(target, line);
}

void StatementLints::lint_if(Scan& scan)
{
    const std::vector<std::string>& words = scan.words;
    std::size_t& i = scan.i;
    std::int32_t line = scan.line;
    bool has_then = false;
    std::string condition = scan.join_up_to("THEN", has_then);
    if (!has_then) {
        warn(line, "IF without THEN runs neither part");
        i = words.size();
        return;
    }
    // THEN as a word of its own has been taken already, so this finds the letters inside another
    // word. LENGTHEN=1 is cut to LENG, which then also draws the warning about a missing
    // comparison.
    if (std::size_t cut = condition.find("THEN"); cut != std::string::npos) {
        warn(line, "the condition " + condition + " holds the letters THEN: it is cut there");
        condition.resize(cut);
    }
    // Each word gets a blank behind it because the parts are scanned again and would otherwise run
    // together. The first ELSE divides them; a later one stays in the else-part.
    std::string then_part;
    std::string else_part;
    bool in_else = false;
    for (; i < words.size(); ++i) {
        if (!in_else && words[i] == "ELSE") {
            in_else = true;
            continue;
        }
        (in_else ? else_part : then_part) += words[i] + " ";
    }
    // Finding the letters means that then_part is not empty, so removing its final blank cannot
    // underflow.
    if (in_else && then_part.find("ELSE") != std::string::npos)
        warn(line, "the then-part " + then_part.substr(0, then_part.size() - 1) +
                       " holds the letters ELSE before its ELSE: it is cut there");
    int operators = 0;
    // A sign directly behind another comparison sign belongs to the same operator: A<=5 counts
    // one, A=1ANDB=2 counts two. Signs inside quotes are left out.
    for (std::size_t k = 0; k < condition.size(); ++k) {
        char c = condition[k];
        if ((c == '=' || c == '<' || c == '>') && !inside_quotes(condition, k) &&
            (k == 0 || (condition[k - 1] != '=' && condition[k - 1] != '<' && condition[k - 1] != '>')))
            ++operators;
    }
    if (operators == 0)
        warn(line, "the condition " + condition + " has no comparison: neither part of the IF runs");
    else if (operators > 1)
        warn(line, "IF compares once: the condition " + condition +
                       " is split at its first comparison (AND and OR combine numbers bit by bit, "
                       "not comparisons)");
    read(condition, line);
    substituted(condition, line);
    // Both parts are checked, whichever would run, and the store is told about both in written
    // order. All words of this line are used up by now, so the outer loop ends after the IF.
    if (!then_part.empty())
        check(ShortText(then_part), line);
    if (!else_part.empty())
        check(ShortText(else_part), line);
}

} // namespace orvan::check
