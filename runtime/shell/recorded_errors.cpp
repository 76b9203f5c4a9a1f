#include "recorded_errors.h"

#include "../base/error_reports.h"
#include "../base/executing_place.h"
#include "../base/program_exit.h"
#include "../base/runtime_error.h"
#include "../platform/display.h"

#include <cstdio>
#include <unistd.h>
#include <vector>

namespace orvan {
namespace {

// The messages kept while a terminal display draws on standard error's terminal; a program
// that records errors in a loop keeps the first ones and counts the others.
constexpr std::size_t MostKept = 100;
std::vector<std::string> kept; // not constinit: std::vector has no constant initialiser here
std::size_t dropped = 0;

void write_line(const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void write_at_once(std::string_view message)
{
    // On the stream the program's output goes first, so that the two read in their order.
    if (platform::Display& shown = platform::display(); shown.kind() == platform::DisplayKind::Stream)
        shown.flush();
    write_line(RecordedErrorLine(message));
}

void keep(std::string_view message)
{
    if (kept.size() < MostKept)
        kept.push_back(RecordedErrorLine(message));
    else
        ++dropped;
}

void write_kept()
{
    for (const std::string& line : kept)
        write_line(line);
    if (dropped > 0) {
        char more[80];
        std::snprintf(more, sizeof more, "orvan: %zu more recorded errors are not shown\n", dropped);
        write_line(more);
    }
    kept.clear();
    dropped = 0;
}

} // namespace

std::string RecordedErrorLine(std::string_view message)
{
    char prefix[300];
    std::string line = FormatSourcePrefix(prefix, sizeof prefix) > 0 ? prefix : "orvan: ";
    line += "error: ";
    line += message;
    if (CurrentPlace.statement && !CurrentPlace.statement->view().empty()) {
        line += " (statement: ";
        AppendMessageText(line, CurrentPlace.statement->view());
        line += ")";
    }
    line += "\n";
    return line;
}

void PrepareRecordedErrors()
{
    AddExitHandler(write_kept);
}

void ShowRecordedErrors()
{
    bool drawn_on = platform::display().kind() == platform::DisplayKind::Terminal && isatty(STDERR_FILENO);
    InstallRecordedErrorSink(drawn_on ? keep : write_at_once);
}

} // namespace orvan
