#pragma once
// ExecuteCommand: the one entry point for statements. It prepares the line, then takes one
// word at a time; every pass records the cursor, polls the keyboard into INKEY$ and
// KEYPRESSED, and dispatches the word through the two keyword groups.

#include "../base/short_text.h"

#include <cstdint>
#include <string_view>

namespace orvan {

// How deep ExecuteCommand may nest through IF and RUN. A nested line beyond it is not run;
// the error state records why. Deep enough for any line that fits in 255 characters, and far
// below what the stack holds.
inline constexpr int MaxCommandDepth = 1000;

struct PreparedEntry;

// The state of one call of ExecuteCommand.
struct CommandCall {
    ShortText current_word;
    const PreparedEntry* prepared = nullptr; // the line's entry in the prepared-line cache
    char last_key = '\0';                    // before the first key of a call: the character 0
    bool key_was_read = false;
    bool line_ended = false;
};

// The innermost running call; nullptr between statements.
extern CommandCall* ActiveCall;
extern int CommandDepth;

// No call running. (The remembered slots of INKEY$ and KEYPRESSED hold only for the store
// they were found in, so emptying the store forgets them.)
void ResetStatementNesting();

void ExecuteCommand(const ShortText& line);
inline void ExecuteCommand(const char* line)
{
    ExecuteCommand(ShortText(line));
}

// ExecuteCommand of a line whose entry in the prepared-line cache the caller keeps a link to
// (prepared_lines.h): the same call in every respect, without the look-up by the line's text
// while the link holds. For the nested lines of a running statement and the statements of a
// loaded program. Below the outermost call the line is read only until its entry is found (a
// look-up by its text copies it first), so it may lie in a plan that the nested statements
// replace.
struct PreparedLink;
void ExecuteLinkedLine(const ShortText& line, PreparedLink& link);

// The statement ends its line: the call returns after it.
void EndLine();
// Records the error (ErrorFlag, ErrorMessage) and ends the line.
void StatementError(std::string_view message);

} // namespace orvan
