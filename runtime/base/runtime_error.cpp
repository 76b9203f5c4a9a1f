/*
 * Builds the message of a run-time error and ends the entry or the process with it.
 * FormatRuntimeError joins the source prefix, the place, the code's meaning and an optional
 * detail; the formatters cut their text to the buffer and return the length stored. RuntimeError
 * formats first, then either throws through EndEntry or runs the exit handlers, writes the message
 * and leaves through ExitProgram.
 */
#include "runtime_error.h"

#include "entry_end.h"
#include "program_exit.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace orvan {

int FormatExecutingPlace(char* buffer, int size)
{
    char line_text[24] = "";
    if (std::int32_t line = ExecutingSourceLine(); line > 0)
        std::snprintf(line_text, sizeof line_text, "line %d", static_cast<int>(line));
    std::string place = line_text;
    // Between statements (a loop's jump) the line stands alone.
    if (CurrentPlace.statement) {
        if (!place.empty())
            place += ": ";
        AppendMessageText(place, CurrentPlace.statement->view());
    }
    if (place.empty())
        place = "start-up";
    std::size_t length = place.size();
    if (length >= static_cast<std::size_t>(size)) {
        // Cut where a character begins, so that the text stays valid UTF-8.
        length = static_cast<std::size_t>(size) - 1;
        // If the first byte left out is a continuation byte, its character is split, so the cut
        // moves back to the lead byte and drops that as well.
        while (length > 0 && (static_cast<unsigned char>(place[length]) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy(buffer, place.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

int FormatSourcePrefix(char* buffer, int size)
{
    buffer[0] = '\0';
    if (ProgramSourceName.empty())
        return 0;
    std::int32_t line = ExecutingSourceLine();
    int length = line > 0 ? std::snprintf(buffer, static_cast<std::size_t>(size),
                                          "%.*s:%d: ", static_cast<int>(ProgramSourceName.size()),
                                          ProgramSourceName.data(), static_cast<int>(line))
                          : std::snprintf(buffer, static_cast<std::size_t>(size),
                                          "%.*s: ", static_cast<int>(ProgramSourceName.size()),
                                          ProgramSourceName.data());
    // snprintf returns the length the whole text would have had, so a cut text is reported as size
    // - 1.
    return length < size ? length : size - 1;
}

std::string_view RuntimeErrorMeaning(int code)
{
    switch (static_cast<RuntimeErrorCode>(code)) {
    case RuntimeErrorCode::DivisionByZero:
        return "division by zero";
    case RuntimeErrorCode::Overflow:
        return "overflow";
    case RuntimeErrorCode::InvalidOperation:
        return "invalid operation";
    case RuntimeErrorCode::FileAccess:
        return "file access denied";
    case RuntimeErrorCode::DiskRead:
        return "disk read error";
    case RuntimeErrorCode::DiskWrite:
        return "disk write error";
    }
    // Other codes give an empty text, and FormatRuntimeError then omits the colon before it.
    return {};
}

int FormatRuntimeError(int code, std::string_view detail, char* buffer, int size)
{
    char prefix[300];
    FormatSourcePrefix(prefix, sizeof prefix);
    char place[PlaceTextSize];
    FormatExecutingPlace(place, sizeof place);
    std::string_view meaning = RuntimeErrorMeaning(code);
    int length =
        std::snprintf(buffer, static_cast<std::size_t>(size), "%s%sRuntime error %d at %s%s%.*s%s%.*s.",
                      prefix, prefix[0] ? "error: " : "", code, place, meaning.empty() ? "" : ": ",
                      static_cast<int>(meaning.size()), meaning.data(), detail.empty() ? "" : ": ",
                      static_cast<int>(detail.size()), detail.data());
    return length < size ? length : size - 1;
}

void RuntimeError(RuntimeErrorCode code)
{
    RuntimeError(code, {});
}

void RuntimeError(RuntimeErrorCode code, std::string_view detail)
{
    char message[PlaceTextSize + 600];
    int length = FormatRuntimeError(static_cast<int>(code), detail, message, sizeof message);
    // Tested before the handlers run, because an ended entry must leave them registered and the
    // display as it is.
    if (InsideEntry())
        EndEntry(static_cast<int>(code), std::string_view(message, static_cast<std::size_t>(length)));
    // The display is restored first, so the message lands on a normal terminal.
    RequestExitCode(static_cast<int>(code));
    RunExitHandlers();
    // The line end overwrites the terminating null, so it fits even after a cut; write takes the
    // length and needs no null.
    message[length++] = '\n';
    ssize_t written = write(STDERR_FILENO, message, static_cast<std::size_t>(length));
    (void)written;
    // The handlers have been taken off the list by now, so ExitProgram does not run them again.
    ExitProgram(static_cast<int>(code));
}

} // namespace orvan
