#pragma once
// Start-up and end of a program: the platform, the error state, the title banner, the saved
// screen, the text mode and InitRuntime, in that order; then the generated main block runs.

#include "../base/short_text.h"
#include "../platform/display_selection.h"
#include "../platform/stream_encoding.h"

#include <array>
#include <cstdint>
#include <string>

namespace orvan {

inline constexpr int ForLoopLevels = 52;

// Exported, with the entry points of pascal_binding.cpp: ORVRT.PAS names both by their symbols.
// The counters of translated FOR loops, indexed by nesting depth; -1 at start.
[[gnu::visibility("default")]] extern std::array<std::int16_t, ForLoopLevels> ForLoopIndex;
// A counter converted to decimal text by generated code.
[[gnu::visibility("default")]] extern ShortText ForLoopIndexStr;

// The start values: every counter -1, the text empty. (Generated code and the runner of
// programs write the two directly: they are the loops' own variables.)
void ResetForLoopCounters();

struct StartOptions {
    platform::DisplayRequest display;
    // Key codes typed by a stand-in for a person (platform/typed_keys.h), and the pace between
    // them in milliseconds; when empty, ORVAN_KEYS (in --keys' notation) and ORVAN_KEYS_DELAY.
    std::string keys;
    int keys_delay_ms = 0;
    // A PNG file that receives the final screen when the program ends; when empty, the
    // environment variable ORVAN_SCREENSHOT names it (empty or unset: none).
    std::string screenshot;
    // A file that receives the final text screen as UTF-8 lines; empty: ORVAN_SCREEN_TEXT, if set.
    std::string screen_text;
    // The text path alone, without statement plans (also ORVAN_PLANS=0).
    bool no_plans = false;
    // How the stream display writes and reads the characters above 127; Automatic:
    // ORVAN_ENCODING, else UTF-8.
    platform::StreamEncoding encoding = platform::StreamEncoding::Automatic;
    // Each error a statement records, on standard error (also ORVAN_ERRORS=1).
    bool show_errors = false;
};

// Runs the start-up; afterwards the program's statements may run.
void StartProgram(const StartOptions& options);

// The normal end after the last statement: exit handlers run (files, display). Returns the
// exit code: 0, or 1 when the final screenshot or screen text could not be written.
int FinishProgram();

// The three notice lines of the banner.
inline constexpr std::array<std::string_view, 3> BannerNotices{
    "This program runs on the Orvan Basic runtime for Linux",
    "It shows an 80 x 25 colour text screen and a 640 x 480 graphics screen",
    "Keys, sound and files behave as on the machine it was written for",
};

} // namespace orvan
