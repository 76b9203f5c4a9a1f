#pragma once
// `orvan repl`: a prompt where each line typed runs at once on one runtime, whose store lasts
// the whole session. Lines that open a loop or a label are gathered until the construct
// closes (entry_lines.h) and then translated and run as a program would be. Commands begin
// with a point, which no statement does: .load, .run, .list, .vars, .save, .new, .help, .quit.
// The entries typed make the session's program, which .list shows and .save writes.
//
// A way out that would end a program (END, STOP, a run-time error, Ctrl-C) ends only the entry;
// its message is written and the prompt comes back. Ctrl-D, .quit or the end of the input
// leave the session.

#include "runtime/shell/program_startup.h"

namespace orvan {

// The help of the commands, as .help writes it.
[[nodiscard]] const char* PromptCommandsHelp();

// Runs the session on the display that start names (the stream when it names none); returns
// the exit code: 0, or 1 when the final screenshot or screen text could not be written.
int RunPromptSession(StartOptions start);

} // namespace orvan
