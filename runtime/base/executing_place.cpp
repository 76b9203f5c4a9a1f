/*
 * Holds the current place, the source name and two optional hooks, one finding lines and one
 * encoding text; each hook is tested for null before its call.
 */
#include "executing_place.h"

namespace orvan {

constinit ExecutingPlace CurrentPlace{};
constinit std::string_view ProgramSourceName;

constinit SourceLineResolver Resolver = nullptr;
constinit MessageTextEncoder Encoder = nullptr;

void SetProgramSourceName(std::string_view name)
{
    ProgramSourceName = name;
}

void SetSourceLineResolver(SourceLineResolver resolver)
{
    Resolver = resolver;
}

std::int32_t ExecutingSourceLine()
{
    // A line set by a runner wins; the resolver needs a statement text to search for, so without
    // one the unset line is returned.
    if (CurrentPlace.source_line > 0 || !Resolver || !CurrentPlace.statement)
        return CurrentPlace.source_line;
    return Resolver(CurrentPlace.statement->view());
}

void ResetExecutingPlace()
{
    CurrentPlace = ExecutingPlace{};
}

void SetMessageTextEncoder(MessageTextEncoder encoder)
{
    Encoder = encoder;
}

void AppendMessageText(std::string& out, std::string_view text)
{
    if (Encoder)
        Encoder(out, text);
    else
        out += text;
}

} // namespace orvan
