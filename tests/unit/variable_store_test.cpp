#include "runtime/vars/variable_store.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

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
    EXPECT_EQ(VariableValue(0).view(), "3");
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
    EXPECT_EQ(VariableValue(22).view(), "0");

    DimArray("n$", 2);
    EXPECT_EQ(VariableNames[24].view(), "N$[2]");
    EXPECT_EQ(VariableValue(24).view(), "");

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

TEST_F(VariableStoreTest, ARememberedSlotSavesWhereTheNameIsStored)
{
    RememberedSlot counter;
    SaveVariable("A", "1");
    SaveVariable(counter, " i ", "1");
    SaveVariable(counter, " i ", "2");
    EXPECT_EQ(LastVariable, 1);
    EXPECT_EQ(VariableNames[1].view(), "I");
    EXPECT_EQ(LoadVariable("I").view(), "2");
    // The store emptied: the name is created again, in its new slot.
    ClearVariableStore();
    SaveVariable("B", "0");
    SaveVariable("C", "0");
    SaveVariable(counter, " i ", "3");
    EXPECT_EQ(FindVariable("I"), 2);
    EXPECT_EQ(LoadVariable("I").view(), "3");
    EXPECT_EQ(LoadVariable("C").view(), "0");
    // A save the full store refused is tried again after the store was emptied.
    ClearVariableStore();
    for (int i = 0; i < MaxVariables; ++i)
        SaveVariable("V" + std::to_string(i), "0");
    RememberedSlot refused;
    SaveVariable(refused, "J", "1");
    EXPECT_EQ(FindVariable("J"), -1);
    ClearVariableStore();
    SaveVariable(refused, "J", "4");
    EXPECT_EQ(FindVariable("J"), 0);
    EXPECT_EQ(LoadVariable("J").view(), "4");
}

TEST_F(VariableStoreTest, ARememberedSlotLoadsWhatTheNameHolds)
{
    RememberedSlot flag;
    EXPECT_EQ(LoadVariable(flag, "QUIT[1]").view(), "0"); // not stored yet: the default
    SaveVariable("A", "1");
    SaveVariable("QUIT[1]", "1");
    EXPECT_EQ(LoadVariable(flag, "QUIT[1]").view(), "1"); // made since: found now
    SaveVariable("QUIT[1]", "0");
    EXPECT_EQ(LoadVariable(flag, "QUIT[1]").view(), "0");
    // The store emptied: the name is found again in its new slot.
    ClearVariableStore();
    SaveVariable("QUIT[1]", "7");
    EXPECT_EQ(LoadVariable(flag, "QUIT[1]").view(), "7");
    ClearVariableStore();
    EXPECT_EQ(LoadVariable(flag, "QUIT[1]").view(), "0");
}

// The store as the rules describe it, name by name: blanks out, upper case outside quotes,
// the first 22 characters, a new name in the next slot unless all 151 are taken.
struct ModelStore {
    std::vector<std::string> names;
    std::vector<std::string> values;

    void save(std::string_view name, std::string_view value)
    {
        std::string normal;
        for (char c : name.substr(0, 255))
            if (c != ' ')
                normal += c;
        bool inside = false;
        for (std::size_t i = 0; i < normal.size(); ++i) {
            if (normal[i] == '"')
                inside = !inside;
            else if (!inside && normal[i] >= 'a' && normal[i] <= 'z')
                normal[i] = static_cast<char>(normal[i] - 32);
        }
        normal = normal.substr(0, MaxNameLength);
        std::string kept(value.substr(0, 255));
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == normal) {
                values[i] = kept;
                return;
            }
        if (names.size() < static_cast<std::size_t>(MaxVariables)) {
            names.push_back(normal);
            values.push_back(kept);
        }
    }
};

TEST_F(VariableStoreTest, SavesAgreeWithTheRulesOnRandomNames)
{
    // Names already normal and names that are not (blanks, lower case, quotes, past 22
    // characters), saved plainly and through remembered slots, into stores that fill up.
    std::mt19937 random(7);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    static constexpr char Chars[] = {'A', 'B', 'a', 'b', ' ', '"', '$', '1', '['};
    for (int round = 0; round < 200; ++round) {
        ClearVariableStore();
        ModelStore model;
        std::vector<std::string> names;
        for (int i = pick(1, 200); i > 0; --i) {
            std::string name;
            for (int n = pick(1, pick(0, 3) == 0 ? 30 : 4); n > 0; --n)
                name += Chars[pick(0, static_cast<int>(std::size(Chars)) - 1)];
            names.push_back(name);
        }
        std::vector<RememberedSlot> remembered(names.size());
        for (int i = 0; i < 400; ++i) {
            auto which = static_cast<std::size_t>(pick(0, static_cast<int>(names.size()) - 1));
            std::string value = std::to_string(i);
            if (pick(0, 1) == 0)
                SaveVariable(names[which], value);
            else
                SaveVariable(remembered[which], names[which], value);
            model.save(names[which], value);
        }
        ASSERT_EQ(LastVariable + 1, static_cast<int>(model.names.size()));
        for (std::size_t slot = 0; slot < model.names.size(); ++slot) {
            ASSERT_EQ(VariableNames[slot].view(), model.names[slot]) << slot;
            ASSERT_EQ(VariableValue(slot).view(), model.values[slot]) << slot;
        }
    }
}

} // namespace
} // namespace orvan
