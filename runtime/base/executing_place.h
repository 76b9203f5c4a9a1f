#pragma once
// The place a run-time error names: the statement being executed and, when the caller knows
// it, its source line. ExecuteCommand records the outermost statement; runners set the line.
// Only the functions here write it.

#include "short_text.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orvan {

struct ExecutingPlace {
    const ShortText* statement = nullptr;
    std::int32_t source_line = 0;
};
extern ExecutingPlace CurrentPlace;

// The name of the program's source, for messages that point into it (FILE:LINE: error: ...);
// empty when it is not known. The text must live as long as the program.
extern std::string_view ProgramSourceName;
void SetProgramSourceName(std::string_view name);

// Finds the source line of a statement text where runners do not set the line (a compiled
// program); 0 when it is not known. Asked only when a message names the place.
using SourceLineResolver = std::int32_t (*)(std::string_view statement);
void SetSourceLineResolver(SourceLineResolver resolver);

// The source line of the place being executed: the one set, else the resolved one, else 0.
[[nodiscard]] std::int32_t ExecutingSourceLine();

// Inline: the runners set the place for every step and every line.
inline void SetExecutingStatement(const ShortText* statement)
{
    CurrentPlace.statement = statement;
}
inline void SetExecutingLine(std::int32_t source_line)
{
    CurrentPlace.source_line = source_line;
}

// Neither a statement nor a line: the place reads as the start-up.
void ResetExecutingPlace();

// How messages on standard error show a statement's characters, which are code page 437 bytes:
// the start-up installs the stream's encoding (UTF-8 unless the bytes themselves were asked
// for); without an encoder the bytes go as they are.
using MessageTextEncoder = void (*)(std::string& out, std::string_view text);
void SetMessageTextEncoder(MessageTextEncoder encoder);
// Appends text as messages show it.
void AppendMessageText(std::string& out, std::string_view text);

} // namespace orvan
