// libFuzzer target for SubstituteVariables with random stores. The input is lines: each but
// the last is NAME=VALUE and goes into the store (in order, so a store can fill up), the last
// is the expression text. The indexed substitution must agree with the reference, and both
// must end (the guard against values that hold their own names) without a crash or
// undefined behaviour.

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
        std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || equals == 0)
            continue;
        std::string_view value = line.substr(equals + 1);
        orvan::SaveVariable(line.substr(0, equals), value.substr(0, orvan::ShortText::Capacity));
    }
    const orvan::ShortText text(input.substr(0, orvan::ShortText::Capacity));
    // The index step may draw random numbers (RANDOM in an index): both start from the same
    // seed. Both meet the same arithmetic faults, if any.
    const auto seed = orvan::RandomSeed;
    orvan::ShortText indexed;
    int indexed_fault = 0;
    {
        orvan::FaultCapture capture;
        indexed = orvan::SubstituteVariables(text);
        indexed_fault = capture.code();
    }
    orvan::RandomSeed = seed;
    orvan::FaultCapture capture;
    orvan::ShortText reference = orvan::SubstituteVariablesReference(text);
    if (indexed.view() != reference.view() || indexed_fault != capture.code())
        std::abort(); // the name index found other names than the reference's plain search
    return 0;
}
