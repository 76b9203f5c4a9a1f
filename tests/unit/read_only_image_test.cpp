/*
 * Asks in_read_only_image about five kinds of memory: a constant and a function's code must count
 * as read-only, a writable global, a stack array and a heap block must not.
 */
#include "runtime/platform/read_only_image.h"

#include <gtest/gtest.h>

#include <memory>

namespace orvan::platform {
namespace {

constexpr char Constant[] = "a constant of the program";
// Has an initialiser but is not const, so it stays writable.
char writable_global[16] = "a variable";

TEST(ReadOnlyImageTest, OnlyTheProgramsConstantsAndCodeAreReadOnly)
{
    EXPECT_TRUE(in_read_only_image(Constant, sizeof Constant));
    EXPECT_TRUE(in_read_only_image(reinterpret_cast<const void*>(&in_read_only_image), 1));
    EXPECT_FALSE(in_read_only_image(writable_global, sizeof writable_global));
    char on_stack[8] = {};
    EXPECT_FALSE(in_read_only_image(on_stack, sizeof on_stack));
    auto on_heap = std::make_unique<char[]>(8);
    EXPECT_FALSE(in_read_only_image(on_heap.get(), 8));
}

} // namespace
} // namespace orvan::platform
