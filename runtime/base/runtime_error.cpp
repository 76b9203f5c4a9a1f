#include "runtime_error.h"

#include "program_exit.h"

#include <cstdio>
#include <unistd.h>

namespace orvan {

int FormatExecutingPlace(char* buffer, int size)
{
    char line_text[24] = "";
    if (CurrentPlace.source_line > 0)
        std::snprintf(line_text, sizeof line_text, "line %d: ", static_cast<int>(CurrentPlace.source_line));
    std::string_view statement = CurrentPlace.statement ? CurrentPlace.statement->view() : std::string_view();
    if (statement.empty() && line_text[0] == '\0')
        statement = "start-up";
    int length = std::snprintf(buffer, static_cast<std::size_t>(size), "%s%.*s", line_text,
                               static_cast<int>(statement.size()), statement.data());
    return length < size ? length : size - 1;
}

int FormatRuntimeError(int code, std::string_view detail, char* buffer, int size)
{
    char place[300];
    FormatExecutingPlace(place, sizeof place);
    int length =
        std::snprintf(buffer, static_cast<std::size_t>(size), "Runtime error %d at %s%s%.*s.", code, place,
                      detail.empty() ? "" : ": ", static_cast<int>(detail.size()), detail.data());
    return length < size ? length : size - 1;
}

void RuntimeError(RuntimeErrorCode code)
{
    RuntimeError(code, {});
}

void RuntimeError(RuntimeErrorCode code, std::string_view detail)
{
    char message[640];
    int length = FormatRuntimeError(static_cast<int>(code), detail, message, sizeof message);
    // The display is restored first, so the message lands on a normal terminal.
    RunExitHandlers();
    message[length++] = '\n';
    ssize_t written = write(STDERR_FILENO, message, static_cast<std::size_t>(length));
    (void)written;
    ExitProgram(static_cast<int>(code));
}

} // namespace orvan
