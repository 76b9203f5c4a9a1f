// libFuzzer target for SubstituteVariables with random stores. The input is lines: a line
// NAME=VALUE goes into the store (in order, so a store can fill up), a line "?TEXT" is
// substituted there and then, with the store as it stands, a line "!" empties the store, and
// the last line is substituted at the end. So names come and go between substitutions, as in
// a program. The fast substitution must agree with the reference every time, and both must
// end (the guard against values that hold their own names) without a crash or undefined
// behaviour.

#include "fuzz_runtime.h"
#include "runtime/base/arithmetic_fault.h"
#include "runtime/base/short_text.h"
#include "runtime/eval/random_generator.h"
#include "runtime/vars/substitution.h"
#include "runtime/vars/variable_store.h"
#include "tests/support/substitution_reference.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void substitute_both_ways(std::string_view input)
{
    const orvan::ShortText text(input.substr(0, orvan::ShortText::Capacity));
    // The index step may draw random numbers (RANDOM in an index): both start from the same
    // seed. Both meet the same arithmetic faults, if any.
    const auto seed = orvan::RandomSeed;
    orvan::ShortText fast;
    int fast_fault = 0;
    {
        orvan::FaultCapture capture;
        fast = orvan::SubstituteVariables(text);
        fast_fault = capture.code();
    }
    orvan::RandomSeed = seed;
    orvan::FaultCapture capture;
    orvan::ShortText reference = orvan::SubstituteVariablesReference(text);
    if (fast.view() != reference.view() || fast_fault != capture.code())
        std::abort(); // the fast scan found other names than the reference's plain search
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096)
        return -1;
    orvan::fuzz::ResetRuntime();
    orvan::ClearVariableStore();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t line_end;
    while ((line_end = input.find('\n')) != std::string_view::npos) {
        std::string_view line = input.substr(0, line_end);
        input.remove_prefix(line_end + 1);
        if (line.starts_with('?')) {
            substitute_both_ways(line.substr(1));
            continue;
        }
        if (line == "!") {
            orvan::ClearVariableStore();
            continue;
        }
        std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || equals == 0)
            continue;
        std::string_view value = line.substr(equals + 1);
        orvan::SaveVariable(line.substr(0, equals), value.substr(0, orvan::ShortText::Capacity));
    }
    substitute_both_ways(input);
    return 0;
}
