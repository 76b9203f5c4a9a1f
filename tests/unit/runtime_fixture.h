#pragma once
// A clean runtime for every test: a recording display in place of the stream, the keyboard
// emptied and InitRuntime run, as a program's start-up would leave it.

#include "runtime/platform/display.h"
#include "runtime/shell/program_startup.h"

#include <gtest/gtest.h>
#include <string>

namespace orvan::testing {

// Records what the console echoes, and counts input pumps.
class RecordingDisplay final : public platform::Display {
  public:
    [[nodiscard]] platform::DisplayKind kind() const override { return platform::DisplayKind::Stream; }
    void text_output(std::string_view bytes) override { output.append(bytes); }
    void line_end() override { output.push_back('\n'); }

    std::string output;
};

// Start-up options for tests that run a whole program start-up: always the stream display,
// so a test run from a terminal does not take it over.
[[nodiscard]] inline StartOptions StreamStart()
{
    StartOptions options;
    options.display.kind = platform::DisplayKind::Stream;
    return options;
}

class RuntimeTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    RecordingDisplay display;
};

} // namespace orvan::testing
