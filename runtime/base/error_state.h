#pragma once
// The error state. A statement that detects an error sets ErrorFlag and ErrorMessage and
// ends its line; nothing in the system reads them back. The error window reads ErrorLine and
// is gated by ErrorWindowOn, which nothing sets.

#include "short_text.h"

#include <cstdint>
#include <string_view>

namespace orvan {

extern bool ErrorFlag;
extern ShortText ErrorMessage;
extern std::int32_t ErrorLine;
extern bool ErrorWindowOn;

// Sets ErrorFlag and replaces ErrorMessage, and hands the message to the recorded errors'
// sink (error_reports.h).
void RecordError(std::string_view message);

// The module start-up of the error state: all four to their start values.
void ResetErrorState();

} // namespace orvan
