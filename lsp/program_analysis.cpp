#include "program_analysis.h"

#include "checker/check_command.h"
#include "checker/source_text_checks.h"
#include "checker/text_places.h"
#include "runtime/platform/code_page_437.h"
#include "translator/source_characters.h"
#include "translator/text_files.h"

#include <algorithm>

namespace orvan::lsp {
namespace {

std::string as_utf8(std::string_view cp437)
{
    std::string text;
    platform::append_as_utf8(text, cp437);
    return text;
}

} // namespace

void WarningStretch(std::string_view line, std::int32_t column, std::int32_t& start, std::int32_t& end)
{
    auto length = static_cast<std::int32_t>(line.size());
    if (column <= 0 || column > length) {
        start = 0;
        while (start < length && line[static_cast<std::size_t>(start)] == ' ')
            ++start;
        end = length;
        if (start == end)
            start = 0;
        return;
    }
    start = column - 1;
    auto at = static_cast<std::size_t>(start);
    char first = line[at];
    if (first == '"') {
        std::size_t close = line.find('"', at + 1);
        end = close == std::string_view::npos ? length : static_cast<std::int32_t>(close) + 1;
    } else if (check::is_name_char(static_cast<char>(first >= 'a' && first <= 'z' ? first - 32 : first))) {
        std::size_t stop = at;
        while (stop < line.size() &&
               check::is_name_char(
                   static_cast<char>(line[stop] >= 'a' && line[stop] <= 'z' ? line[stop] - 32 : line[stop])))
            ++stop;
        end = static_cast<std::int32_t>(stop);
    } else {
        std::size_t blank = line.find(' ', at);
        end = blank == std::string_view::npos ? length : static_cast<std::int32_t>(blank);
        end = std::max(end, start + 1);
    }
}

ProgramAnalysis AnalyseProgram(std::string_view text)
{
    ProgramAnalysis analysis;
    std::string source(text);
    std::vector<MissingCharacter> missing;
    DecodeSource(source, &missing);
    bool mark_dropped = text.starts_with(check::ByteOrderMark) && !source.starts_with(check::ByteOrderMark);

    OutlineBuilder outline;
    check::CheckResult checked = check::CheckReadSource(source, missing, mark_dropped, &outline);
    analysis.outline = outline.finish();
    if (checked.too_long) {
        analysis.diagnostics.push_back({1, 0, 0, true, TooManyLinesMessage(checked.line_count)});
        return analysis;
    }
    // The refusals of orvan run that the checker leaves to it, merged in line order.
    std::vector<check::Warning> warnings = std::move(checked.warnings);
    std::size_t checker_count = warnings.size();
    for (const Refusal& refusal : analysis.outline.refusals)
        warnings.push_back({refusal.line, refusal.text, 0, true});
    std::inplace_merge(warnings.begin(), warnings.begin() + static_cast<std::ptrdiff_t>(checker_count),
                       warnings.end(),
                       [](const check::Warning& a, const check::Warning& b) { return a.line < b.line; });

    // The lines as read, where the warnings' columns count, found as the warnings come.
    check::SourceReader reader(source);
    check::SourceLine line;
    std::int32_t read = 0;
    analysis.diagnostics.reserve(warnings.size());
    for (const check::Warning& warning : warnings) {
        while (read < warning.line && reader.next(line))
            ++read;
        Diagnostic diagnostic;
        diagnostic.line = warning.line;
        WarningStretch(read == warning.line ? line.text.view() : std::string_view(), warning.column,
                       diagnostic.start, diagnostic.end);
        diagnostic.error = warning.refused;
        diagnostic.message = as_utf8(warning.text);
        analysis.diagnostics.push_back(std::move(diagnostic));
    }
    return analysis;
}

} // namespace orvan::lsp
