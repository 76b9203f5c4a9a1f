#include "isolated_evaluate.h"

#include "runtime/base/arithmetic_fault.h"
#include "runtime/base/numbers.h"
#include "runtime/eval/evaluate.h"

namespace orvan::check {

BoundValue EvaluateBoundIsolated(const ShortText& text)
{
    FaultCapture capture;
    std::int32_t value = RoundToInt32(Evaluate(text));
    return capture.code() == 0 ? BoundValue{value, 0} : BoundValue{0, capture.code()};
}

} // namespace orvan::check
