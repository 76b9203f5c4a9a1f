#include "program_outline.h"

#include "checker/text_places.h"
#include "runtime/base/text_rules.h"
#include "runtime/interp/scanner.h"
#include "runtime/interp/statement_table.h"

namespace orvan::lsp {
namespace {

// The column of the first character after keyword and the blanks behind it; 0 when nothing
// follows.
std::int32_t column_after(std::string_view upper_line, std::string_view keyword, std::int32_t blanks)
{
    std::size_t at = upper_line.find(keyword);
    if (at == std::string_view::npos)
        return 0;
    at += keyword.size();
    while (at < upper_line.size() && upper_line[at] == ' ')
        ++at;
    return at < upper_line.size() ? static_cast<std::int32_t>(at) + 1 + blanks : 0;
}

std::int32_t leading_blanks(const ShortText& text)
{
    std::int32_t blanks = 0;
    while (blanks < text.length() && text[blanks] == ' ')
        ++blanks;
    return blanks;
}

} // namespace

const VariablePlace* ProgramOutline::find_variable(std::string_view name) const
{
    for (const VariablePlace& variable : variables)
        if (variable.name == name)
            return &variable;
    return nullptr;
}

std::int32_t ColumnOfName(std::string_view upper_line, std::string_view word, std::size_t from)
{
    if (word.empty())
        return 0;
    for (std::size_t at = upper_line.find(word, from); at != std::string_view::npos;
         at = upper_line.find(word, at + 1)) {
        bool starts = at == 0 || !check::is_name_char(upper_line[at - 1]);
        std::size_t end = at + word.size();
        bool ends = end >= upper_line.size() || !check::is_name_char(upper_line[end]) || word.back() == '$';
        if (starts && ends)
            return static_cast<std::int32_t>(at) + 1;
    }
    return 0;
}

void OutlineBuilder::assigned(std::string_view target, std::string_view by, std::int32_t line,
                              std::string_view upper_line, std::int32_t blanks)
{
    std::string name(target);
    bool array = false;
    if (std::size_t bracket = name.find('['); bracket != std::string::npos) {
        name.erase(bracket);
        array = true;
    }
    if (name.empty() || name.front() == '"')
        return;
    auto [found, added] = m_variable_index.try_emplace(name, m_outline.variables.size());
    if (!added) {
        m_outline.variables[found->second].array |= array;
        return;
    }
    VariablePlace place;
    place.name = name;
    place.kind = name.find('$') == std::string::npos ? VariableKind::Number : VariableKind::Text;
    place.array = array || by == "DIM";
    place.assigned_by = by;
    place.line = line;
    std::int32_t column = ColumnOfName(upper_line, name);
    place.column = column > 0 ? column + blanks : 0;
    m_outline.variables.push_back(std::move(place));
}

// The names a statement line assigns: the targets of LET, INPUT, READ and DIM, also in the
// parts of IF, but not in the text of a statement that takes the rest of the line.
void OutlineBuilder::statement_line(const ShortText& text, std::int32_t line, std::string_view upper_line,
                                    std::int32_t blanks)
{
    std::string_view statement = text.view();
    if (statement.find("LET") == std::string_view::npos && statement.find("DIM") == std::string_view::npos &&
        statement.find("READ") == std::string_view::npos && statement.find("INPUT") == std::string_view::npos)
        return;
    ShortText prepared = PrepareLine(text);
    std::vector<std::string_view> words;
    WordScanner scanner(prepared.view());
    for (std::string_view word = scanner.next(); !word.empty(); word = scanner.next())
        words.push_back(word);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const StatementRow* row = FindStatement(words[i]);
        if (!row)
            continue;
        std::string_view word = row->word;
        if (word == "IF") {
            while (i + 1 < words.size() && words[i + 1] != "THEN")
                ++i;
            continue;
        }
        if (word == "LET" || word == "DIM") {
            if (i + 1 < words.size())
                assigned(words[i + 1], word, line, upper_line, blanks);
        } else if (word == "READ") {
            std::size_t k = i + 1;
            while (k < words.size() && words[k] != ",")
                ++k;
            if (k + 1 < words.size())
                assigned(words[k + 1], word, line, upper_line, blanks);
        } else if (word == "INPUT") {
            std::string joined;
            for (std::size_t k = i + 1; k < words.size(); ++k)
                joined += words[k];
            std::size_t comma = joined.find(',');
            ShortText target(comma == std::string::npos ? joined : joined.substr(comma + 1));
            TrimSpaces(target);
            assigned(target.view(), word, line, upper_line, blanks);
        }
        if (TakesRestOfLine(row->arguments))
            return;
    }
}

void OutlineBuilder::close_loop(bool counted, std::string_view closer, std::int32_t line)
{
    if (m_open.empty())
        return;
    const LoopPlace& innermost = m_outline.loops[m_open.back()];
    if (innermost.counted != counted)
        m_outline.refusals.push_back(
            {line, std::string(closer) + " closes the " + (innermost.counted ? "FOR" : "REPEAT") +
                       " loop of line " + std::to_string(innermost.head_line) +
                       ", which is not its kind of loop: orvan run refuses the program"});
    // The translator closes the innermost loop of the closer's kind.
    for (std::size_t k = m_open.size(); k-- > 0;) {
        LoopPlace& loop = m_outline.loops[m_open[k]];
        if (loop.counted == counted) {
            loop.end_line = line;
            m_open.erase(m_open.begin() + static_cast<std::ptrdiff_t>(k));
            return;
        }
    }
}

void OutlineBuilder::line_read(std::int32_t line, const check::SourceLine& source,
                               const check::LineOutcome& out)
{
    m_outline.depth.push_back(static_cast<std::int32_t>(m_open.size()));
    if (out.blank)
        return;
    std::string_view upper_line = out.prepared.view();
    std::int32_t blanks = leading_blanks(source.text);

    if (out.label) {
        std::int32_t column = out.label_name.empty() ? 0 : column_after(upper_line, "LABEL", blanks);
        m_outline.labels.push_back({std::string(out.label_name.view()), line, column});
    }
    if (out.jump) {
        std::int32_t label = -1;
        if (out.jump_slot >= 0 && out.jump_slot < static_cast<std::int32_t>(m_outline.labels.size()))
            label = out.jump_slot;
        m_outline.jumps.push_back(
            {std::string(out.jump_target.view()), line, column_after(upper_line, "GOTO", blanks), label});
    }
    // A line may close a loop and open another, in the translator's order of rules.
    if (out.loop_head) {
        ShortText name = out.loop_variable;
        RemoveBlanks(name);
        m_outline.loops.push_back({true, std::string(name.view()), line, 0});
        m_open.push_back(m_outline.loops.size() - 1);
        if (!name.empty())
            assigned(name.view(), "FOR", line, upper_line, blanks);
    }
    if (out.loop_end)
        close_loop(true, "NEXT", line);
    if (out.repeat_head) {
        m_outline.loops.push_back({false, {}, line, 0});
        m_open.push_back(m_outline.loops.size() - 1);
    }
    if (out.repeat_end)
        close_loop(false, "END REPEAT", line);
    if (out.statement)
        statement_line(out.statement_text, line, upper_line, blanks);
    // A line that closes a loop stands outside it.
    m_outline.depth.back() = std::min(m_outline.depth.back(), static_cast<std::int32_t>(m_open.size()));
}

} // namespace orvan::lsp
