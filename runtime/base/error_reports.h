#pragma once
// Where the evaluators' reports to the user go. The evaluators sit below the screen, so they
// hand each report to a sink that the runtime's set-up installs: the error window for its
// messages ("Missing brackets", the text around a fault), and the screen at the cursor for
// the string evaluator's messages. Until sinks are installed (the translator, the checker),
// reports are dropped.

#include <string_view>

namespace orvan {

struct ReportSinks {
    void (*error_window)(std::string_view message) = nullptr;
    void (*screen_message)(std::string_view message) = nullptr;
};

// Each installer gives back the sinks it replaced, for a caller that puts them back.
ReportSinks InstallReportSinks(ReportSinks sinks);

// Where the errors that statements record (RecordError) are shown as they happen: the shell
// installs a sink when the user asked to see them (orvan run --errors, ORVAN_ERRORS=1); without
// one they stay in the error state only, as the dialect has it.
using RecordedErrorSink = void (*)(std::string_view message);
RecordedErrorSink InstallRecordedErrorSink(RecordedErrorSink sink);
void ReportRecordedError(std::string_view message);

void ReportInErrorWindow(std::string_view message);
void ReportOnScreen(std::string_view message);

} // namespace orvan
