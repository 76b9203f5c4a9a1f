#include "runtime_error.h"

#include "program_exit.h"

#include <cstdio>
#include <unistd.h>

namespace orvan {

int FormatExecutingPlace(char* buffer, int size)
{
    char line_text[24] = "";
    if (std::int32_t line = ExecutingSourceLine(); line > 0)
        std::snprintf(line_text, sizeof line_text, "line %d: ", static_cast<int>(line));
    std::string_view statement = CurrentPlace.statement ? CurrentPlace.statement->view() : std::string_view();
    if (statement.empty() && line_text[0] == '\0')
        statement = "start-up";
    int length = std::snprintf(buffer, static_cast<std::size_t>(size), "%s%.*s", line_text,
                               static_cast<int>(statement.size()), statement.data());
    return length < size ? length : size - 1;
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
    return {};
}

int FormatRuntimeError(int code, std::string_view detail, char* buffer, int size)
{
    char prefix[300];
    FormatSourcePrefix(prefix, sizeof prefix);
    char place[300];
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
    char message[640];
    int length = FormatRuntimeError(static_cast<int>(code), detail, message, sizeof message);
    // The display is restored first, so the message lands on a normal terminal.
    RequestExitCode(static_cast<int>(code));
    RunExitHandlers();
    message[length++] = '\n';
    ssize_t written = write(STDERR_FILENO, message, static_cast<std::size_t>(length));
    (void)written;
    ExitProgram(static_cast<int>(code));
}

} // namespace orvan
