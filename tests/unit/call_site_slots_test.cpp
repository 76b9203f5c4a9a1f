/*
 * Holds the loads and saves made at a call site, which receive the name as a text at some address,
 * to the results of the same calls by name. The broad tests play one list of steps twice from an
 * empty store, and both the loaded values and the whole store, slot by slot, must agree. The
 * narrower ones spell out the expected values where an address and its slot come apart: an emptied
 * store, a name created after a load, a text changed in place, a full store. All of them share the
 * one global store and the one table of sites, so both are cleared before each test.
 */
#include "runtime/shell/call_site_slots.h"

#include "pascal_literal.h"
#include "runtime/vars/variable_store.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace orvan {
namespace {

using testing::as_text;
using testing::literal;

// Two objects with the same text have two addresses, and both must lead to the one variable INDEX.
constexpr auto IndexLiteral = literal("INDEX");
constexpr auto IndexLiteralTwin = literal("INDEX");
constexpr auto QuitLiteral = literal("QUIT[3]");
constexpr auto LowerLiteral = literal(" k ");
constexpr auto EmptyLiteral = literal("");

using Snapshot = std::vector<std::pair<std::string, std::string>>;

// Keeps the order of the slots, so two runs that hold the same values but created their variables
// in a different order do not compare equal. LastVariable is the index of the last slot in use,
// hence the inclusive bound.
Snapshot store_snapshot()
{
    Snapshot slots;
    for (int i = 0; i <= LastVariable; ++i)
        slots.emplace_back(std::string(VariableNames[static_cast<std::size_t>(i)].view()),
                           std::string(VariableValue(i).view()));
    return slots;
}

struct Step {
    // A pointer and not a copy, because the address is part of what is tested. The text has to
    // stay in place until both runs are over.
    const ShortText* name;
    std::string_view value; // a save of this value, or a load when empty
};

// Runs the steps by name or at their sites from an empty store; the store afterwards and the
// values loaded.
std::pair<Snapshot, std::vector<std::string>> run_steps(const std::vector<Step>& steps, bool at_sites)
{
    // Only the store is emptied here. The sites were reset in SetUp, and the run by name that
    // comes first does not use them.
    ClearVariableStore();
    std::vector<std::string> loaded;
    for (const Step& step : steps) {
        if (!step.value.empty()) {
            if (at_sites)
                SaveVariableAtSite(*step.name, step.value);
            else
                SaveVariable(step.name->view(), step.value);
        } else {
            loaded.emplace_back(at_sites ? LoadVariableAtSite(*step.name).view()
                                         : LoadVariable(step.name->view()).view());
        }
    }
    return {store_snapshot(), loaded};
}

class CallSiteSlotsTest : public ::testing::Test {
  protected:
    // The store and the table of sites outlive a test, so entries made by the one before would
    // otherwise still be there.
    void SetUp() override
    {
        ClearVariableStore();
        ResetCallSiteSlots();
    }
};

TEST_F(CallSiteSlotsTest, AgreesWithTheStoreByName)
{
    // Names the store normalises, cuts or keeps; literals and writable texts; a text longer
    // than the sites keep; values of every length the copy treats apart.
    std::deque<ShortText> texts{
        ShortText("A$"),
        ShortText("a\"b c\"d"),
        ShortText("TWENTY_THREE_CHARACTERS"),
        ShortText("TWENTY_THREE_CHARACTERX"),
        ShortText(std::string(60, 'L')),
        ShortText("QUIT[3]"),
        ShortText("k"),
    };
    std::vector<const ShortText*> names{&as_text(IndexLiteral), &as_text(IndexLiteralTwin),
                                        &as_text(QuitLiteral), &as_text(LowerLiteral),
                                        &as_text(EmptyLiteral)};
    // The deque does not grow after this, so the addresses taken here stay valid for all the
    // steps.
    for (const ShortText& text : texts)
        names.push_back(&text);
    // The array below holds only a view of this string, so it needs a name and a life as long as
    // the steps.
    const std::string long_value(200, '7');
    const std::string_view values[] = {
        "1", "-2", "abc", "1000", "-32768", "12345678", "123456789012345678", long_value};
    std::vector<Step> steps;
    // With 12 names the first load takes a stride of 3: positions 0, 3, 6, 9 in round 0, then 1,
    // 4, 7, 10, then 2, 5, 8, 11, so each name is also loaded away from its own save. The value
    // moves on by one each round: the first name is saved as 1, then -2, then abc.
    for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < names.size(); ++i) {
            steps.push_back({names[(i * 3 + static_cast<std::size_t>(round)) % names.size()], {}});
            steps.push_back({names[i], values[(i + static_cast<std::size_t>(round)) % std::size(values)]});
            steps.push_back({names[i], {}});
        }
    auto by_name = run_steps(steps, false);
    auto at_sites = run_steps(steps, true);
    EXPECT_EQ(at_sites.first, by_name.first);
    EXPECT_EQ(at_sites.second, by_name.second);
}

TEST_F(CallSiteSlotsTest, MoreSitesThanEntriesShareTheTable)
{
    // Many texts at their own addresses, a hundred names among them: sites push each other out.
    std::deque<ShortText> texts;
    // The number wraps at 100, so texts 0 and 100 are both N0 at different addresses, and a save
    // through one must be seen through the other.
    for (int i = 0; i < 4 * CallSiteEntries; ++i)
        texts.emplace_back("N" + std::to_string(i % 100));
    std::vector<Step> steps;
    // The middle round saves another value, so a site that went on with an old one would show. The
    // load goes to position i * 7, so that a save is mostly followed by a different site: after
    // text 1 comes text 7.
    for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < texts.size(); ++i) {
            steps.push_back({&texts[i], round == 1 ? std::string_view("x") : std::string_view("12")});
            steps.push_back({&texts[(i * 7) % texts.size()], {}});
        }
    auto by_name = run_steps(steps, false);
    auto at_sites = run_steps(steps, true);
    EXPECT_EQ(at_sites.first, by_name.first);
    EXPECT_EQ(at_sites.second, by_name.second);
}

TEST_F(CallSiteSlotsTest, AnIntegerSavedAtItsSiteIsTheSaveOfItsDecimalText)
{
    // Literals, a writable name that becomes another under one address (J, then M, then J
    // again), a name longer than the sites keep, one the store normalises; each saved again
    // and again, the name just saved or another loaded between the saves.
    std::deque<ShortText> texts{ShortText("J"), ShortText(std::string(60, 'C')), ShortText(" i ")};
    std::vector<const ShortText*> names{&as_text(IndexLiteral), &as_text(LowerLiteral), &texts[0], &texts[1],
                                        &texts[2]};
    // Both signs, zero, a change in the number of digits (9 to 10, 99 to 100) and both ends of the
    // 16-bit range, of which -32768 has no positive counterpart in 16 bits.
    const std::int16_t counters[] = {1, 2, 9, 10, -1, 0, 32767, -32768, 99, 100};
    // Both runs go through the sites and differ only in the kind of save. The sites are reset here
    // too, so the second run cannot profit from entries of the first.
    auto run = [&](bool as_integers) {
        ClearVariableStore();
        ResetCallSiteSlots();
        std::vector<std::string> loaded;
        for (int round = 0; round < 3; ++round) {
            // Rewrites the text in place, so the same address stands for J, then M, then J again.
            texts[0].assign(round == 1 ? "M" : "J");
            for (std::size_t at = 0; at < std::size(counters); ++at)
                for (std::size_t i = 0; i < names.size(); ++i) {
                    // Each step of at moves every name on to the next counter, and each round
                    // shifts the start by one: the first name begins with 1, then 2, then 9.
                    std::int16_t counter =
                        counters[(at + i + static_cast<std::size_t>(round)) % std::size(counters)];
                    if (as_integers)
                        SaveIntegerAtSite(*names[i], counter);
                    else
                        SaveVariableAtSite(*names[i], std::to_string(counter));
                    // Loads after every third save only, so some saves follow one another with
                    // nothing between them. At at = 0 the name loaded is the one just saved; at at
                    // = 1 and i = 2 it is names[3], another one.
                    if ((at + i) % 3 == 0)
                        loaded.emplace_back(LoadVariableAtSite(*names[(i + at) % names.size()]).view());
                }
        }
        return std::make_pair(store_snapshot(), loaded);
    };
    auto by_text = run(false);
    auto by_integer = run(true);
    EXPECT_EQ(by_integer.first, by_text.first);
    EXPECT_EQ(by_integer.second, by_text.second);
}

TEST_F(CallSiteSlotsTest, AnEmptiedStoreGivesEverySiteItsSlotAfresh)
{
    const ShortText& index = as_text(IndexLiteral);
    SaveVariableAtSite(index, "5");
    EXPECT_EQ(LoadVariableAtSite(index).view(), "5");
    ClearVariableStore();
    // The site has just used a slot for INDEX, yet must now answer as for a name that is not in
    // the store.
    EXPECT_EQ(LoadVariableAtSite(index).view(), "0");
    // Another name takes the slot INDEX had; INDEX is created after it.
    SaveVariable("Z", "9");
    SaveVariableAtSite(index, "6");
    // Z took the first slot, which was INDEX's before. A site that still wrote there would have
    // turned the 9 into 6.
    EXPECT_EQ(store_snapshot(), (Snapshot{{"Z", "9"}, {"INDEX", "6"}}));
    EXPECT_EQ(LoadVariableAtSite(index).view(), "6");
}

TEST_F(CallSiteSlotsTest, ALoadFindsANameCreatedAfterIt)
{
    const ShortText& quit = as_text(QuitLiteral);
    ShortText name("S$");
    // Names not in the store load as 0, or as empty for S$. Neither answer may stick to the site,
    // as the loads after the saves show.
    EXPECT_EQ(LoadVariableAtSite(quit).view(), "0");
    EXPECT_EQ(LoadVariableAtSite(name).view(), "");
    SaveVariable("QUIT[3]", "1");
    DimArray("S$", 1);
    SaveVariable("S$", "text");
    EXPECT_EQ(LoadVariableAtSite(quit).view(), "1");
    EXPECT_EQ(LoadVariableAtSite(name).view(), "text");
}

TEST_F(CallSiteSlotsTest, AWritableNameIsReadAgainAtEveryCall)
{
    ShortText name("A");
    SaveVariableAtSite(name, "1");
    name.assign("B"); // same address, same length, another name
    SaveVariableAtSite(name, "2");
    name.assign("BC");
    SaveVariableAtSite(name, "3");
    EXPECT_EQ(LoadVariableAtSite(name).view(), "3");
    name.assign("A");
    EXPECT_EQ(LoadVariableAtSite(name).view(), "1");
    // Three variables with their own values prove that no save went to the slot of the name the
    // text held before.
    EXPECT_EQ(store_snapshot(), (Snapshot{{"A", "1"}, {"B", "2"}, {"BC", "3"}}));
}

TEST_F(CallSiteSlotsTest, AFullStoreRefusesANewNameAtEveryCallUntilItIsEmptied)
{
    // Fills every slot with V0, V1 and so on, up to index MaxVariables - 1.
    for (int i = 0; i < MaxVariables; ++i)
        SaveVariable("V" + std::to_string(i), "1");
    const ShortText& index = as_text(IndexLiteral);
    // The second call meets whatever the first refusal left at the site, and must be refused just
    // the same.
    for (int call = 0; call < 2; ++call) {
        SaveVariableAtSite(index, "4");
        EXPECT_EQ(LastVariable, MaxVariables - 1);
        EXPECT_EQ(LoadVariableAtSite(index).view(), "0");
    }
    // A full store turns away new names only, so V7, which has its slot, can still be saved
    // through a site not used before.
    SaveVariableAtSite(ShortText("V7"), "8");
    EXPECT_EQ(LoadVariable("V7").view(), "8");
    ClearVariableStore();
    // The site that was refused twice must now create its variable, in the first slot.
    SaveVariableAtSite(index, "4");
    EXPECT_EQ(store_snapshot(), (Snapshot{{"INDEX", "4"}}));
}

} // namespace
} // namespace orvan
