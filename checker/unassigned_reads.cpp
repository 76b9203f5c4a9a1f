#include "unassigned_reads.h"

#include "nearest_word.h"
#include "runtime/interp/statement_table.h"
#include "runtime/vars/predefined_names.h"
#include "text_places.h"

#include <algorithm>
#include <array>

namespace orvan::check {
namespace {

// The words of expressions that are no variables: the evaluators' functions, operators and
// constants, and the runtime's own variables.
constexpr std::array<std::string_view, 34> ExpressionWords{
    "SIN",    "COS",        "TAN",    "COT",      "ATAN",    "ASIN",   "ACOS",   "SQRT", "ABS",
    "LN",     "LOG",        "EXP",    "NOT",      "PI",      "LEN",    "ASC",    "AND",  "OR",
    "MID$",   "LEFT$",      "RIGHT$", "CHR$",     "CONCAT$", "UCASE$", "LCASE$", "EVAL", "RANDOM",
    "INKEY$", "KEYPRESSED", "INDEX",  "REPINDEX", "QUIT",    "THEN",   "ELSE"};

// A name's characters; bytes beyond ASCII belong to names as the store keeps them.
bool in_name(char c)
{
    return is_name_char(c) || static_cast<unsigned char>(c) >= 128;
}

bool is_expression_word(std::string_view word)
{
    if (std::find(ExpressionWords.begin(), ExpressionWords.end(), word) != ExpressionWords.end())
        return true;
    if (FindStatement(word))
        return true;
    return std::any_of(PredefinedNames.begin(), PredefinedNames.end(),
                       [&](const PredefinedName& p) { return p.name == word; });
}

// The column of word in the upper-cased source line, as a whole word; 0 when it is not there.
std::int32_t column_of(std::string_view upper_source, std::string_view word)
{
    for (std::size_t at = upper_source.find(word); at != std::string_view::npos;
         at = upper_source.find(word, at + 1)) {
        bool starts = at == 0 || !in_name(upper_source[at - 1]);
        bool ends = at + word.size() == upper_source.size() || !in_name(upper_source[at + word.size()]);
        if (starts && ends && !inside_quotes(upper_source, at))
            return static_cast<std::int32_t>(at) + 1;
    }
    return 0;
}

} // namespace

void UnassignedReads::read(std::string_view text, std::int32_t line, std::string_view upper_source)
{
    bool quoted = false;
    for (std::size_t at = 0; at < text.size();) {
        char c = text[at];
        if (c == ':' && !quoted)
            break; // the evaluation stops there: the rest is a swallowed statement
        if (c == '"') {
            quoted = !quoted;
            ++at;
            continue;
        }
        if (quoted || !in_name(c)) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && in_name(text[end]))
            ++end;
        std::string_view word = text.substr(at, end - at);
        at = end;
        // Numbers (1E6 included) and the words of the evaluators are no names.
        if (word[0] < 'A' || word[0] > 'Z' || is_expression_word(word))
            continue;
        if (!m_seen.insert(std::string(word)).second)
            continue;
        m_reads.push_back({std::string(word), line, column_of(upper_source, word)});
    }
}

std::vector<Warning> UnassignedReads::check(const StoreModel& store) const
{
    std::vector<std::string_view> all = store.created_names(false);
    std::unordered_set<std::string_view> created(all.begin(), all.end());
    // The suggestions come from the first distinct names the program creates: the store holds
    // no more than MaxVariables names, and the search stays short on any source.
    std::vector<std::string_view> assigned;
    std::unordered_set<std::string_view> taken;
    for (std::string_view name : store.created_names(true))
        if (assigned.size() < static_cast<std::size_t>(MaxVariables) && taken.insert(name).second)
            assigned.push_back(name);
    std::vector<Warning> warnings;
    for (const Read& r : m_reads) {
        if (created.contains(r.name))
            continue;
        std::string text = r.name + " is read but never assigned anywhere: no value replaces it";
        std::size_t most = r.name.size() < 5 ? 1 : 2;
        if (std::string_view nearest = NearestWord(r.name, assigned, most); !nearest.empty())
            text += "; did you mean " + std::string(nearest) + "?";
        warnings.push_back({r.line, std::move(text), r.column});
    }
    return warnings;
}

} // namespace orvan::check
