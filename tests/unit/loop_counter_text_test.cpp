#include "runtime/shell/loop_counter_text.h"

#include "runtime/base/numbers.h"
#include "runtime/interp/statement_plans.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace orvan {
namespace {

std::string decimal(std::int64_t value)
{
    char digits[24];
    return std::string(digits, static_cast<std::size_t>(WriteDecimal(value, digits)));
}

class LoopCounterTextTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        StatementPlansOn = true;
        ForgetLoopCounterText();
    }
    void TearDown() override { StatementPlansOn = true; }
};

// With plans off the text is written but not remembered, so every save of it stores its digits.
TEST_F(LoopCounterTextTest, AWriteWhilePlansAreOffIsNotRemembered)
{
    ShortText text;
    StatementPlansOn = false;
    WriteLoopCounterText(41, text);
    WriteLoopCounterText(42, text);
    EXPECT_EQ(text.view(), "42");
    std::int16_t reported = 0;
    EXPECT_FALSE(IsLoopCounterText(text, reported));
    StatementPlansOn = true;
    WriteLoopCounterText(43, text);
    EXPECT_TRUE(IsLoopCounterText(text, reported));
    EXPECT_EQ(reported, 43);
}

TEST_F(LoopCounterTextTest, EverySixteenBitValueIsWrittenAsWriteDecimalWritesIt)
{
    for (int value = -32768; value <= 32767; ++value) {
        char digits[8] = {};
        int length = WriteDecimal16(static_cast<std::int16_t>(value), digits);
        ASSERT_EQ(std::string(digits, static_cast<std::size_t>(length)), decimal(value)) << value;
    }
}

// The counters a sequence of passes writes, one text after the other, and what each text then
// holds and reports: rising by one (the last digit changed in place, the carries, the sign's
// end at -1 to 0, the top of the range), falling, jumps, and the same value twice.
TEST_F(LoopCounterTextTest, EachWriteLeavesTheCountersTextWhateverCameBefore)
{
    std::vector<std::int16_t> sequence;
    for (int value = -32768; value <= 32767; ++value)
        sequence.push_back(static_cast<std::int16_t>(value));
    for (int value = 32767; value >= -32768; value -= 7)
        sequence.push_back(static_cast<std::int16_t>(value));
    for (int value : {5, 5, 9, 10, 99, 100, -1, 0, 32766, 32767, -32768, 0, 1, 1, 2})
        sequence.push_back(static_cast<std::int16_t>(value));
    ShortText text;
    for (std::int16_t counter : sequence) {
        WriteLoopCounterText(counter, text);
        ASSERT_EQ(std::string(text.view()), decimal(counter));
        std::int16_t reported = 0;
        ASSERT_TRUE(IsLoopCounterText(text, reported)) << counter;
        ASSERT_EQ(reported, counter);
    }
}

TEST_F(LoopCounterTextTest, ATextChangedAfterItsWriteIsNoLongerTheCounters)
{
    // Each change leaves a text that does not spell the counter, or not as it was written; the
    // next write must write the whole text again, not step from what is there.
    struct Case {
        const char* what;
        void (*change)(ShortText& text);
    };
    const Case cases[] = {
        {"a digit", [](ShortText& text) { text[0] = '7'; }},
        {"the last digit", [](ShortText& text) { text[text.length() - 1] = '0'; }},
        {"a digit more", [](ShortText& text) { text.append('5'); }},
        {"a digit less", [](ShortText& text) { text.truncate(text.length() - 1); }},
        {"a sign before it", [](ShortText& text) { text = ShortText("-" + std::string(text.view())); }},
        {"emptied", [](ShortText& text) { text.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShortText text;
        WriteLoopCounterText(123, text);
        c.change(text);
        std::int16_t reported = 0;
        EXPECT_FALSE(IsLoopCounterText(text, reported));
        WriteLoopCounterText(124, text);
        EXPECT_EQ(text.view(), "124");
        EXPECT_TRUE(IsLoopCounterText(text, reported));
        EXPECT_EQ(reported, 124);
    }
}

TEST_F(LoopCounterTextTest, OnlyTheTextWrittenLastAtItsAddressIsTheCounters)
{
    ShortText first;
    ShortText second;
    WriteLoopCounterText(41, first);
    WriteLoopCounterText(42, second);
    std::int16_t reported = 0;
    EXPECT_FALSE(IsLoopCounterText(first, reported)); // written before the last write
    ShortText same_digits("42");
    EXPECT_FALSE(IsLoopCounterText(same_digits, reported)); // the same text elsewhere
    // The next pass of the first text's loop writes it whole: its counter was not the last.
    WriteLoopCounterText(42, first);
    EXPECT_EQ(first.view(), "42");
    EXPECT_TRUE(IsLoopCounterText(first, reported));
    ForgetLoopCounterText();
    EXPECT_FALSE(IsLoopCounterText(first, reported));
}

} // namespace
} // namespace orvan
