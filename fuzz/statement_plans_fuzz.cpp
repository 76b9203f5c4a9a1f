// libFuzzer target for the statement plans: a small program (the input's lines, split at "\n",
// each at most 255 characters) runs three times over, once with plans and once on the text
// path alone, each from the same start-up state with the same keys waiting. Both runs must
// leave the same store and error state (StoreDumpText), the same output of the display, the
// same text screen and random seed, and end alike: after the same line, through the same
// arithmetic fault or the same exit code. Any difference aborts with both outcomes on
// standard error.
//
// An arithmetic fault ends a program within its line, so what a faulting line did after the
// fault (the evaluator goes on with a stand-in inside the capture) is not compared: the run's
// state is taken as it was before that line, together with the fault's code.

#include "fuzz_program_exit.h"
#include "fuzz_runtime.h"
#include "runtime/base/arithmetic_fault.h"
#include "runtime/base/short_text.h"
#include "runtime/eval/random_generator.h"
#include "runtime/interp/execute_command.h"
#include "runtime/interp/statement_plans.h"
#include "runtime/platform/keyboard.h"
#include "runtime/platform/screen_memory.h"
#include "runtime/shell/store_dump.h"

#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int MaxLines = 16;
constexpr int Rounds = 3;
// Keys typed ahead: letters, a digit, Enter and the two halves of an extended key.
constexpr std::string_view WaitingKeys("aQ1\r\0H", 6);

struct State {
    std::string output;
    std::string store; // every entry, ErrorFlag and ErrorMessage
    std::uint32_t random_seed = 0;
    std::array<std::uint8_t, orvan::platform::ScreenBytes> screen{};

    bool operator==(const State&) const = default;
};

struct Outcome {
    State state;
    int lines_run = 0;
    int fault = 0;      // the first arithmetic fault's code, 0 for none
    int exit_code = -1; // the code of an END, STOP or file error that ended the program

    bool operator==(const Outcome&) const = default;
};

State current_state(const std::string& output)
{
    State state;
    state.output = output;
    state.store = orvan::StoreDumpText();
    state.random_seed = orvan::RandomSeed;
    state.screen = orvan::platform::TextScreen;
    return state;
}

// Runs one line as a program statement; false when the program ended in it.
bool run_line(const orvan::ShortText& line, Outcome& outcome)
{
    orvan::FaultCapture capture;
    if (setjmp(orvan::fuzz::exit_point) == 0) {
        orvan::fuzz::armed = true;
        orvan::ExecuteCommand(line);
        orvan::fuzz::armed = false;
        outcome.fault = capture.code();
        return outcome.fault == 0;
    }
    orvan::fuzz::armed = false;
    orvan::fuzz::ForgetStatementNesting();
    outcome.fault = capture.code();
    if (outcome.fault == 0)
        outcome.exit_code = orvan::fuzz::exit_code;
    return false;
}

Outcome run_program(const std::vector<orvan::ShortText>& lines, bool plans)
{
    orvan::StatementPlansOn = plans;
    orvan::fuzz::ResetRuntime();
    orvan::platform::push_keys(WaitingKeys);
    std::string output;
    orvan::fuzz::CaptureOutput(&output);
    Outcome outcome;
    for (int round = 0; round < Rounds; ++round) {
        for (const orvan::ShortText& line : lines) {
            State before = current_state(output);
            ++outcome.lines_run;
            if (run_line(line, outcome))
                continue;
            outcome.state = outcome.fault ? before : current_state(output);
            orvan::fuzz::CaptureOutput(nullptr);
            return outcome;
        }
    }
    outcome.state = current_state(output);
    orvan::fuzz::CaptureOutput(nullptr);
    return outcome;
}

void describe(const char* way, const Outcome& outcome)
{
    std::fprintf(
        stderr, "%s: %d lines run, fault %d, exit code %d, random seed %u\noutput:\n%s\nstore:\n%s\n", way,
        outcome.lines_run, outcome.fault, outcome.exit_code, static_cast<unsigned>(outcome.state.random_seed),
        outcome.state.output.c_str(), outcome.state.store.c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<orvan::ShortText> lines;
    for (std::size_t start = 0; start <= input.size();) {
        std::size_t end = input.find('\n', start);
        if (end == std::string_view::npos)
            end = input.size();
        if (end - start > orvan::ShortText::Capacity || lines.size() == MaxLines)
            return -1; // a line is at most 255 characters; the program is small
        lines.emplace_back(input.substr(start, end - start));
        start = end + 1;
    }
    const Outcome with_plans = run_program(lines, true);
    const Outcome text_path = run_program(lines, false);
    orvan::StatementPlansOn = true;
    if (with_plans == text_path)
        return 0;
    describe("with plans", with_plans);
    describe("on the text path", text_path);
    if (with_plans.state.screen != text_path.state.screen)
        std::fprintf(stderr, "the text screens differ\n");
    std::abort();
}
