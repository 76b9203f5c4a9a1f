#pragma once
// The errors statements record, shown to the user: each as "FILE:LINE: error: MESSAGE
// (statement: TEXT)" on standard error as it happens, without changing what the program does
// or shows. A terminal display draws on the terminal that standard error usually is: there
// the messages are kept and written after the program's screen is gone.

#include <string>
#include <string_view>

namespace orvan {

// Registers the exit handler that writes kept messages; before the display's own handler, so
// that it runs after the display is shut down.
void PrepareRecordedErrors();

// Installs the sink, once the display is chosen: it decides whether messages are written at
// once or kept.
void ShowRecordedErrors();

// The message for a recorded error at the place being executed (for tests).
[[nodiscard]] std::string RecordedErrorLine(std::string_view message);

} // namespace orvan
