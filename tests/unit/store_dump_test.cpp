/*
 * Pins the exact text StoreDumpText builds: a line of name, tab and value for each stored variable
 * in the order saved, then two lines for the error state.
 */
#include "runtime/shell/store_dump.h"

#include "runtime/base/error_state.h"
#include "runtime/vars/variable_store.h"
#include "runtime_fixture.h"

#include <gtest/gtest.h>
#include <string>

namespace orvan {
namespace {

class StoreDumpTest : public testing::RuntimeTest {
  protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        ClearVariableStore();
    }
};

TEST_F(StoreDumpTest, EveryEntryInSlotOrderThenTheErrorState)
{
    SaveVariable("B", " 1.0000000000E+00");
    SaveVariable("A$", "");
    RecordError("= expected.");
    EXPECT_EQ(StoreDumpText(), "B\t 1.0000000000E+00\nA$\t\nErrorFlag\t1\nErrorMessage\t= expected.\n");
}

TEST_F(StoreDumpTest, BytesThatWouldBreakTheLinesAreEscaped)
{
    // The length is given because the text holds a NUL, where a plain C string would end.
    const std::string value("a\tb\r\n\\\x00\xff", 8);
    SaveVariable("X$", value);
    EXPECT_EQ(StoreDumpText(), "X$\ta\\x09b\\x0D\\x0A\\x5C\\x00\\xFF\nErrorFlag\t0\nErrorMessage\t\n");
}

} // namespace
} // namespace orvan
