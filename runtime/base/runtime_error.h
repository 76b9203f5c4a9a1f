#pragma once
// The one way out of a program besides its end and STOP/END: a run-time error. It restores
// the display, flushes output and open files, writes "Runtime error CODE at PLACE." to
// standard error, behind the source's name and line and with the code's meaning
// ("PROG.BAS:12: error: Runtime error 200 at line 12: PRINT 1/0: division by zero."), and
// exits with CODE.

#include "executing_place.h"

#include <cstdint>
#include <string_view>

namespace orvan {

enum class RuntimeErrorCode : int {
    DivisionByZero = 200,
    Overflow = 205,
    InvalidOperation = 207,
    // An input/output failure of the runtime's own files (the error window's screen file):
    // the platform's code for a file that cannot be created, read or written.
    FileAccess = 5,
    // The platform's codes for a file that was opened but could not be read or written
    // completely.
    DiskRead = 100,
    DiskWrite = 101,
};

[[noreturn]] void RuntimeError(RuntimeErrorCode code);
// With a detail added after the place, for failures whose cause the user must see.
[[noreturn]] void RuntimeError(RuntimeErrorCode code, std::string_view detail);

// The place as messages name it: "line N: " and the statement (AppendMessageText), or
// "start-up" before the first statement. Gives the length written; a place cut short at the
// end of the buffer ends where a character begins.
int FormatExecutingPlace(char* buffer, int size);
// Room for any place: the line and a statement of 255 characters of up to 3 bytes each.
inline constexpr int PlaceTextSize = 800;

// "FILE:LINE: " for the place being executed, "FILE: " before the first line, nothing when
// the source's name is not known. Gives the length written.
int FormatSourcePrefix(char* buffer, int size);

// What a run-time error's code means: "division by zero", ...; empty for an unknown code.
[[nodiscard]] std::string_view RuntimeErrorMeaning(int code);

// The text of the message, without the line end (for tests and for the error path).
int FormatRuntimeError(int code, std::string_view detail, char* buffer, int size);

} // namespace orvan
