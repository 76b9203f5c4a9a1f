/*
 * Two counters measure how long a program goes on asking after its input has ended; when either
 * passes its limit, end_waiting_program ends the prompt's entry or the whole process. Progress
 * clears only the polling count; answered reads add up until reset_ended_input.
 */
#include "ended_input.h"

#include "../base/entry_end.h"
#include "../base/program_exit.h"
#include "../base/runtime_error.h"
#include "display.h"
#include "keyboard.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace orvan::platform {
namespace {

constinit int answers_after_end = 0;
constinit int quiet_key_lines = 0;

[[noreturn]] void end_waiting_program()
{
    char place[PlaceTextSize];
    FormatExecutingPlace(place, sizeof place);
    char message[PlaceTextSize + 100];
    int length = std::snprintf(
        message, sizeof message,
        "orvan: ended at %s: the program keeps asking for input after its input has ended\n", place);
    // snprintf returns the length the uncut text would have, so it is clamped to the characters
    // the buffer holds before its zero.
    if (length >= static_cast<int>(sizeof message))
        length = static_cast<int>(sizeof message) - 1;
    if (InsideEntry()) {
        std::string_view text(message, static_cast<std::size_t>(length));
        if (text.ends_with('\n'))
            text.remove_suffix(1);
        EndEntry(EndedInputStatus, text);
    }
    // Files closed and the output flushed first, as at the program's end; then the message.
    RequestExitCode(EndedInputStatus);
    RunExitHandlers();
    ssize_t written = write(STDERR_FILENO, message, static_cast<std::size_t>(length));
    (void)written;
    ExitProgram(EndedInputStatus);
}

} // namespace

void answered_at_end()
{
    // The count rises before the test: read 1000 is still answered, read 1001 ends the program.
    if (++answers_after_end > AnswersAfterEnd)
        end_waiting_program();
}

void key_line_ran()
{
    // A waiting key leaves the count as it stands, neither raised nor cleared.
    if (key_waiting() || !display().input_ended())
        return;
    if (++quiet_key_lines > QuietKeyLinesAfterEnd)
        end_waiting_program();
}

void made_progress()
{
    quiet_key_lines = 0;
}

void reset_ended_input()
{
    answers_after_end = 0;
    quiet_key_lines = 0;
}

} // namespace orvan::platform
