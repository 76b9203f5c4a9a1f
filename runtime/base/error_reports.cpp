#include "error_reports.h"

namespace orvan {
namespace {

constinit ReportSinks Sinks{};

} // namespace

void InstallReportSinks(ReportSinks sinks)
{
    Sinks = sinks;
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
