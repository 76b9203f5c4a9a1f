// The capture of arithmetic faults: each code is recorded, the first one is kept, captures
// nest, and outside every capture a fault is still the program's run-time error.

#include "runtime/base/arithmetic_fault.h"
#include "runtime/base/numbers.h"
#include "runtime/eval/evaluate.h"
#include "runtime/eval/number_text.h"
#include "runtime_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace orvan {
namespace {

using FaultCaptureTest = testing::RuntimeTest;
using FaultCaptureDeathTest = testing::RuntimeTest;

TEST_F(FaultCaptureTest, RecordsEachCodeAndKeepsTheFirst)
{
    const RuntimeErrorCode codes[] = {RuntimeErrorCode::DivisionByZero, RuntimeErrorCode::Overflow,
                                      RuntimeErrorCode::InvalidOperation};
    for (RuntimeErrorCode first : codes) {
        SCOPED_TRACE(static_cast<int>(first));
        FaultCapture capture;
        EXPECT_EQ(capture.code(), 0);
        ArithmeticFault(first);
        EXPECT_EQ(capture.code(), static_cast<int>(first));
        for (RuntimeErrorCode later : codes)
            ArithmeticFault(later);
        EXPECT_EQ(capture.code(), static_cast<int>(first));
    }
}

// The functions of the base layer go on with 0, and a number text of a value beyond the range
// is the text of 0.
TEST_F(FaultCaptureTest, FaultingStepsGiveTheirStandIn)
{
    {
        FaultCapture capture;
        EXPECT_EQ(CheckRange(1e39), 0.0);
        EXPECT_EQ(capture.code(), 205);
    }
    {
        FaultCapture capture;
        EXPECT_EQ(RoundToInt32(3e9), 0);
        EXPECT_EQ(capture.code(), 207);
    }
    {
        FaultCapture capture;
        char buffer[NumberTextCapacity];
        int length = WriteNumberText(-1e39, buffer);
        EXPECT_EQ(std::string_view(buffer, static_cast<std::size_t>(length)), "0.000000000");
        EXPECT_EQ(capture.code(), 205);
    }
}

// The first fault of a whole evaluation is kept, in the order the layers meet them: the
// functions before the products, the products before the sums.
TEST_F(FaultCaptureTest, AnEvaluationKeepsItsFirstFault)
{
    struct Case {
        std::string_view expression;
        int code;
    };
    const Case cases[] = {
        {"SQRT(-1)+1/0", 207},
        {"1/0+SQRT(-1)", 207},
        {"1/0*1E+38+1E+38+1E+38", 200},
        {"1E+38+1E+38+1/0", 200},
        {"1+1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.expression));
        FaultCapture capture;
        (void)Evaluate(ShortText(c.expression));
        EXPECT_EQ(capture.code(), c.code);
    }
}

TEST_F(FaultCaptureTest, TheInnermostCaptureRecords)
{
    FaultCapture outer;
    {
        FaultCapture inner;
        (void)Evaluate(ShortText("1/0"));
        EXPECT_EQ(inner.code(), 200);
    }
    EXPECT_EQ(outer.code(), 0);
    (void)Evaluate(ShortText("SQRT(-1)"));
    EXPECT_EQ(outer.code(), 207);
}

TEST_F(FaultCaptureDeathTest, OutsideEveryCaptureAFaultEndsTheProgram)
{
    {
        FaultCapture outer;
        FaultCapture inner;
        (void)Evaluate(ShortText("1/0"));
    }
    EXPECT_EXIT((void)Evaluate(ShortText("2/0")), ::testing::ExitedWithCode(200), "Runtime error 200");
    EXPECT_EXIT(ArithmeticFault(RuntimeErrorCode::Overflow), ::testing::ExitedWithCode(205),
                "Runtime error 205");
}

} // namespace
} // namespace orvan
