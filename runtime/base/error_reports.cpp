#include "error_reports.h"

namespace orvan {
namespace {

constinit ReportSinks Sinks{};
constinit RecordedErrorSink RecordedErrors = nullptr;

} // namespace

void InstallReportSinks(ReportSinks sinks)
{
    Sinks = sinks;
}

void InstallRecordedErrorSink(RecordedErrorSink sink)
{
    RecordedErrors = sink;
}

void ReportRecordedError(std::string_view message)
{
    if (RecordedErrors)
        RecordedErrors(message);
}

void ReportInErrorWindow(std::string_view message)
{
    if (Sinks.error_window)
        Sinks.error_window(message);
}

void ReportOnScreen(std::string_view message)
{
    if (Sinks.screen_message)
        Sinks.screen_message(message);
}

} // namespace orvan
