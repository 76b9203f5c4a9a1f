/*
 * Defines the shared error state. Recording sets the flag and the message before the sink is
 * called, so a sink that reads them sees the new error.
 */
#include "error_state.h"

#include "error_reports.h"

namespace orvan {

constinit bool ErrorFlag = false;
constinit ShortText ErrorMessage{ShortText::StaticInit{}};
constinit std::int32_t ErrorLine = 0;
constinit bool ErrorWindowOn = false;

void RecordError(std::string_view message)
{
    ErrorFlag = true;
    ErrorMessage.assign(message);
    ReportRecordedError(message);
}

void ResetErrorState()
{
    ErrorFlag = false;
    ErrorMessage.clear();
    ErrorLine = 0;
    ErrorWindowOn = false;
}

} // namespace orvan
