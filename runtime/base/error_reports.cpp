/*
 * Holds the installed sinks in file-wide variables and forwards each report to its own sink,
 * dropping it when that pointer is null. Installing swaps in the new value and returns the old
 * one, so installations can be nested and undone.
 */
#include "error_reports.h"

namespace orvan {
namespace {

constinit ReportSinks Sinks{};
constinit RecordedErrorSink RecordedErrors = nullptr;

} // namespace

ReportSinks InstallReportSinks(ReportSinks sinks)
{
    ReportSinks replaced = Sinks;
    Sinks = sinks;
    return replaced;
}

RecordedErrorSink InstallRecordedErrorSink(RecordedErrorSink sink)
{
    RecordedErrorSink replaced = RecordedErrors;
    RecordedErrors = sink;
    return replaced;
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
