#include "runtime/vars/variable_store.h"

#include <gtest/gtest.h>

#include <string>

namespace orvan {
namespace {

class VariableStoreTest : public ::testing::Test {
  protected:
    void SetUp() override { ClearVariableStore(); }
};

TEST_F(VariableStoreTest, SaveNormalisesButLoadUsesTheNameAsPassed)
{
    SaveVariable(" tel ler", "5");
    EXPECT_EQ(LastVariable, 0);
    EXPECT_EQ(VariableNames[0].view(), "TELLER");
    EXPECT_EQ(LoadVariable("TELLER").view(), "5");
    EXPECT_EQ(LoadVariable("teller").view(), "0");
    EXPECT_EQ(LoadVariable(" TELLER").view(), "0");

    // Blanks go also between quotes; case stays inside them.
    SaveVariable("a\"b c\"d", "x");
    EXPECT_EQ(VariableNames[1].view(), "A\"bc\"D");
}

TEST_F(VariableStoreTest, DefaultsFollowTheKindOfTheName)
{
    struct Case {
        std::string_view name;
        std::string_view value;
    };
    const Case cases[] = {{"NAME$", ""}, {"Q", "0"}, {"A$[2]", ""}, {"A[2]", "0"}};
    for (const Case& c : cases)
        EXPECT_EQ(LoadVariable(c.name).view(), c.value) << c.name;
}

TEST_F(VariableStoreTest, SlotsKeepTheOrderOfCreation)
{
    SaveVariable("B", "1");
    SaveVariable("A", "2");
    SaveVariable("B", "3");
    ASSERT_EQ(LastVariable, 1);
    EXPECT_EQ(VariableNames[0].view(), "B");
    EXPECT_EQ(VariableValues[0].view(), "3");
    EXPECT_EQ(VariableNames[1].view(), "A");
    // A name of blanks only is the empty name, saved and found like any other.
    SaveVariable("   ", "e");
    EXPECT_EQ(FindVariable(""), 2);
    EXPECT_EQ(LoadVariable("").view(), "e");
}

TEST_F(VariableStoreTest, AFullStoreIgnoresNewNamesButUpdatesOldOnes)
{
    for (int i = 0; i < MaxVariables; ++i)
        SaveVariable("V" + std::to_string(i), "1");
    ASSERT_EQ(LastVariable, 150);
    SaveVariable("NEW", "9");
    EXPECT_EQ(LastVariable, 150);
    EXPECT_EQ(FindVariable("NEW"), -1);
    EXPECT_EQ(LoadVariable("NEW").view(), "0");
    SaveVariable("V150", "7");
    EXPECT_EQ(LoadVariable("V150").view(), "7");
}

TEST_F(VariableStoreTest, ValuesAreCutAt255AndLongNamesAt22)
{
    SaveVariable("S$", std::string(300, 'x'));
    EXPECT_EQ(LoadVariable("S$").length(), 255);

    // A name over 22 characters is kept and compared on its first 22 characters, so saving
    // it again updates the same slot and loading it finds it.
    std::string long_name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    SaveVariable(long_name, "1");
    SaveVariable(long_name, "2");
    EXPECT_EQ(LastVariable, 1);
    EXPECT_EQ(VariableNames[1].view(), long_name.substr(0, 22));
    EXPECT_EQ(LoadVariable(long_name).view(), "2");
    EXPECT_EQ(LoadVariable(long_name.substr(0, 22)).view(), "2");
}

TEST_F(VariableStoreTest, DimArrayCreatesOrResetsElements)
{
    DimArray("quit", 23);
    EXPECT_EQ(LastVariable, 22);
    EXPECT_EQ(VariableNames[0].view(), "QUIT[1]");
    EXPECT_EQ(VariableNames[22].view(), "QUIT[23]");
    EXPECT_EQ(VariableValues[22].view(), "0");

    DimArray("n$", 2);
    EXPECT_EQ(VariableNames[24].view(), "N$[2]");
    EXPECT_EQ(VariableValues[24].view(), "");

    SaveVariable("QUIT[5]", "1");
    DimArray("QUIT", 23);
    EXPECT_EQ(LastVariable, 24);
    EXPECT_EQ(LoadVariable("QUIT[5]").view(), "0");

    DimArray("A", 0);
    DimArray("A", -3);
    EXPECT_EQ(LastVariable, 24);
}

TEST_F(VariableStoreTest, IndexAgreesWithALinearScan)
{
    // Names that collide in a small table and names that are prefixes of each other.
    for (int i = 0; i < MaxVariables; ++i)
        SaveVariable(std::string(static_cast<std::size_t>(1 + i % 7), static_cast<char>('A' + i % 26)) +
                         std::to_string(i / 26),
                     std::to_string(i));
    for (int slot = 0; slot <= LastVariable; ++slot) {
        std::string_view name = VariableNames[static_cast<std::size_t>(slot)].view();
        int linear = -1;
        for (int i = 0; i <= LastVariable && linear < 0; ++i)
            if (VariableNames[static_cast<std::size_t>(i)].view() == name)
                linear = i;
        EXPECT_EQ(FindVariable(name), linear) << name;
    }
}

} // namespace
} // namespace orvan
