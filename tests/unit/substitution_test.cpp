#include "runtime/vars/substitution.h"

#include "runtime/vars/variable_store.h"
#include "runtime_fixture.h"
#include "tests/support/substitution_reference.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace orvan {
namespace {

using SubstitutionTest = testing::RuntimeTest;
using SubstitutionDifferential = testing::RuntimeTest;

const std::string One = " 1.0000000000E+00";
const std::string Three = " 3.0000000000E+00";

// Both ways of substituting must agree; every expectation here is checked on both.
std::string substitute(const std::string& text)
{
    ShortText fast = SubstituteVariables(ShortText(text));
    ShortText reference = SubstituteVariablesReference(ShortText(text));
    EXPECT_EQ(fast.view(), reference.view()) << "fast and reference substitution differ on " << text;
    return std::string(fast.view());
}

TEST_F(SubstitutionTest, ReplacesNamesByTheirStoredValues)
{
    SaveVariable("TELLER", One);
    SaveVariable("A$", "HELLO");
    SaveVariable("K", Three);
    SaveVariable("Q[4]", " 7.0000000000E+00");
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"TELLER+1", One + "+1"},
        {"A$", "\"HELLO\""},
        {"Q[K+1]", " 7.0000000000E+00"}, // the index step, then the element's value
        {"Q[2.5]", "Q[3]"},              // no such element: the reference stays
        {"Q[-2.5]", "Q[-3]"},
        {"RED+1", "4+1"},
        {"\"GREEN FIELD\"", "\"2 FIELD\""}, // also inside literals
        {"CREDIT", "C4IT"},                 // also inside longer names
        {"red", "red"},                     // lower case never matches
        {"NOTHNG*2", "NOTHNG*2"},           // unknown names stay
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(substitute(c.text), c.expected) << c.text;
}

TEST_F(SubstitutionTest, OnlyTheFirstIndexIsEvaluated)
{
    SaveVariable("I", Three);
    SaveVariable("J", One);
    EXPECT_EQ(EvaluateIndex(ShortText("A[I]+B[J]")).view(), "A[3]+B[J]");
    EXPECT_EQ(EvaluateIndex(ShortText("[I+1]")).view(), "[4]");
    // A first "[" without a "]" after it leaves the text as written, in the nested case too:
    // the inner index text B[1 has no "]".
    EXPECT_EQ(EvaluateIndex(ShortText("A[I")).view(), "A[I");
    EXPECT_EQ(EvaluateIndex(ShortText("A]I[")).view(), "A]I[");
    EXPECT_EQ(EvaluateIndex(ShortText("A[B[1]]")).view(), "A[0]]");
    EXPECT_EQ(EvaluateIndex(ShortText("NONE")).view(), "NONE");
}

TEST_F(SubstitutionTest, SlotOrderDecides)
{
    // A created before AB: AB reads as A's value followed by B.
    SaveVariable("A", "1");
    SaveVariable("AB", "2");
    EXPECT_EQ(substitute("AB"), "1B");

    // A value is scanned again for later slots, not for earlier ones.
    ClearVariableStore();
    SaveVariable("A$", "B");
    SaveVariable("B", "7");
    EXPECT_EQ(substitute("A$"), "\"7\"");
    ClearVariableStore();
    SaveVariable("B", "7");
    SaveVariable("A$", "B");
    EXPECT_EQ(substitute("A$"), "\"B\"");
}

TEST_F(SubstitutionTest, AVariableNamedEGrowsTheTextToItsLimit)
{
    SaveVariable("E", One);
    std::string result = substitute("E");
    EXPECT_EQ(result.size(), 255u);
    // Every E that fitted was replaced again; the last one fell beyond the cut.
    EXPECT_EQ(result.rfind('E'), std::string::npos);
    EXPECT_EQ(result.substr(0, 14), " 1.0000000000 ");
}

TEST_F(SubstitutionTest, EveryInsertionIsCutAt255)
{
    SaveVariable("X$", std::string(252, 'y'));
    // The value's last character and closing quote fall beyond the capacity, and so does the
    // rest of the text.
    EXPECT_EQ(substitute("AB+X$+CD"), "AB+\"" + std::string(251, 'y'));
    SaveVariable("X$", std::string(250, 'y'));
    EXPECT_EQ(substitute("AB+X$+CD"), "AB+\"" + std::string(250, 'y') + "\"");
}

TEST_F(SubstitutionTest, AValueThatReproducesItsNameStops)
{
    // A counter named 1 holding 1 would be replaced by itself forever.
    SaveVariable("1", "1");
    EXPECT_EQ(substitute("1+1"), "1+1");
    // 1 holding 11 fills the text with 1s, then each further replacement changes nothing.
    ClearVariableStore();
    SaveVariable("1", "11");
    EXPECT_EQ(substitute("1"), std::string(255, '1'));
    // A string that holds its own name grows by its quotes until the cut.
    ClearVariableStore();
    SaveVariable("A$", "A$");
    std::string result = substitute("A$");
    EXPECT_EQ(result.size(), 255u);
}

TEST_F(SubstitutionTest, AValueHoldingItsNameIsReplacedUntilTheNameIsGone)
{
    // AB in the value comes back one place further on after every replacement; it takes
    // about 1,500 replacements before the cut at 255 takes the last AB away.
    ClearVariableStore();
    SaveVariable("AB", "BAAAAAABBAAAAAA");
    std::string result = substitute("AB");
    EXPECT_EQ(result.size(), 255u);
    EXPECT_EQ(result.find("AB"), std::string::npos);
}

TEST_F(SubstitutionTest, NamesCreatedAfterAnEarlierSubstitutionAreFound)
{
    // The fast path keeps an index of the names; it must follow the store as it grows and
    // when it is emptied.
    SaveVariable("ALPHA", "1");
    EXPECT_EQ(substitute("ALPHA+BETA"), "1+BETA");
    SaveVariable("BETA", "2");
    EXPECT_EQ(substitute("ALPHA+BETA"), "1+2");
    ClearVariableStore();
    EXPECT_EQ(substitute("ALPHA+BETA"), "ALPHA+BETA");
    SaveVariable("BETA", "3");
    EXPECT_EQ(substitute("ALPHA+BETA"), "ALPHA+3");
}

TEST_F(SubstitutionTest, ANameThatAReplacementFormsIsReplacedInItsTurn)
{
    // The fast scan looks again only around each replacement: a later name can form across
    // either edge of the inserted value, across the place of an empty value, or wholly in the
    // value; an earlier name that forms is not looked for again.
    struct Case {
        std::string_view value; // of Q, created after Z and before AB, the long name and K
        std::string text;
        std::string expected;
    };
    const std::string Long = "CDEFGHIJLMNOPRSTUVWXY2"; // 22 characters, the longest name
    const Case cases[] = {
        {"B", "AQ", "7"},                     // across the left edge
        {"A", "QB", "7"},                     // across the right edge
        {"", "AQB", "7"},                     // across the place of an empty value
        {"AB", "Q", "7"},                     // wholly in the value
        {"BA", "AQB", "77"},                  // both edges at once
        {"2", Long.substr(0, 21) + "Q", "8"}, // the longest name, ending in the value
        {"C", "Q" + Long.substr(1), "8"},     // the longest name, beginning in the value
        {"", Long.substr(0, 10) + "Q" + Long.substr(10), "8"},
        {"+K", "1Q", "1+9"}, // a one-character name at the right edge
        {"1", "AQ", "A1"},   // nothing forms
        {"Z", "Q", "Z"},     // Z was created before Q and is not looked for again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ClearVariableStore();
        SaveVariable("Z", "5");
        SaveVariable("Q", c.value);
        SaveVariable("AB", "7");
        SaveVariable(Long, "8");
        SaveVariable("K", "9");
        EXPECT_EQ(substitute(c.text), c.expected);
    }
}

TEST_F(SubstitutionTest, ANameFormedOnlyBeyondTheCutIsNotReplaced)
{
    // The value fills the text to 255 characters; the A it ends with would form AB with the B
    // after it, but the B falls beyond the cut.
    SaveVariable("Q", std::string(253, 'x') + "A");
    SaveVariable("AB", "7");
    std::string result = substitute("+QB");
    EXPECT_EQ(result, "+" + std::string(253, 'x') + "A");
    // One character shorter, the B stays and AB forms.
    SaveVariable("Q", std::string(252, 'x') + "A");
    EXPECT_EQ(substitute("+QB"), "+" + std::string(252, 'x') + "7");
}

TEST_F(SubstitutionTest, NamesAreFoundWhereverTheyBeginAndEnd)
{
    // Each store is saved in the order given; every expectation is checked against the plain
    // substitution too.
    struct Case {
        std::vector<std::pair<std::string, std::string>> store;
        std::string text;
        std::string expected;
    };
    const std::string Cut = "ABCDEFGHIJKLMNOPQRSTUVW"; // 23 characters: stored as its first 22
    std::string wide[6];                               // 132 characters no other name holds
    for (int i = 0; i < 132; ++i)
        wide[i / 22] += static_cast<char>(0x80 + i);
    const Case cases[] = {
        // A shorter name that ends inside the beginning of a longer one.
        {{{"ABCD", "1"}, {"BC", "2"}}, "ABCX", "A2X"},
        {{{"ABCD", "1"}, {"BC", "2"}}, "ABCABCD", "A21"},
        {{{"AAB", "1"}, {"AB", "2"}}, "AAAB", "A1"},
        {{{"XYZ", "1"}, {"YZW", "2"}, {"ZW", "3"}}, "XYZW", "1W"},
        {{{"YZW", "2"}, {"XYZ", "1"}, {"ZW", "3"}}, "XYZW", "X2"},
        {{{"ZW", "3"}, {"XYZ", "1"}}, "XYZW", "XY3"},
        // Names that are beginnings of others, in both orders of creation.
        {{{"A", "1"}, {"AB", "2"}, {"ABC", "3"}}, "ABC+AB+A", "1BC+1B+1"},
        {{{"ABC", "3"}, {"AB", "2"}, {"A", "1"}}, "ABC+AB+A", "3+2+1"},
        // Names of one character, the name E inside stored number forms.
        {{{"E", "2"}}, One, " 1.00000000002+00"},
        {{{"EX", "5"}, {"X", "7"}}, One + "X", One + "7"},
        {{{"0", "Z"}, {"Z", "9"}}, "10", "19"},
        // String names, with the name without "$" created before and after.
        {{{"A$", "X"}, {"A", "5"}}, "A$+A", "\"X\"+5"},
        {{{"A", "5"}, {"A$", "X"}}, "A$+A", "5$+5"},
        {{{"A$", ""}, {"$", "4"}}, "A$$", "\"\"\"4\""},
        // Empty values: the names on both sides of the place meet.
        {{{"Q", ""}, {"QQ", "1"}, {"AB", "7"}}, "AQQQB", "7"},
        {{{"Q", ""}, {"AB", "7"}, {"B", "8"}}, "AQQQQB", "7"},
        // A name begun in the value runs on to the end of a full text; one character more and
        // the cut takes its end.
        {{{"Q", std::string(251, 'x') + "AB"}, {"ABCD", "7"}}, "QCD", std::string(251, 'x') + "7"},
        {{{"Q", std::string(252, 'x') + "AB"}, {"ABCD", "7"}}, "QCD", std::string(252, 'x') + "ABC"},
        // Two names cut to the same 22 characters take two slots: the first holds its own name,
        // so its replacements change nothing, and the second replaces it.
        {{{Cut, Cut}, {Cut, "2"}}, Cut.substr(0, 22) + "+1", "2+1"},
        // Names that share their first two characters and differ in the third, as the
        // elements of an array do, beside names of two characters and of one; at the end of
        // the text only the shorter ones fit.
        {{{"A[1]", "4"}, {"A[10]", "6"}, {"A[", "5"}, {"AB", "7"}, {"A", "8"}},
         "A[10]+A[1]+A[2+AB+A[",
         "6+4+52+7+5"},
        {{{"XY1", "1"}, {"XY2", "2"}, {"XY", "3"}}, "XY2+XY1+XY+XY", "2+1+3+3"},
        // Names of many different characters.
        {{{wide[0], "1"}, {wide[1], "2"}, {wide[2], "3"}, {wide[3], "4"}, {wide[4], "5"}, {wide[5], "6"}},
         wide[5] + "+" + wide[0] + wide[1].substr(0, 21) + wide[3],
         "6+1" + wide[1].substr(0, 21) + "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ClearVariableStore();
        for (const auto& [name, value] : c.store)
            SaveVariable(name, value);
        EXPECT_EQ(substitute(c.text), c.expected);
    }
}

TEST_F(SubstitutionTest, ANameAddedLaterIsFoundWhereTheEarlierNamesLedAway)
{
    // The fast scan keeps what it worked out about the names until they change: a name added
    // or the store emptied must be found in texts scanned before.
    SaveVariable("ABC", "1");
    EXPECT_EQ(substitute("XABX"), "XABX");
    SaveVariable("BX", "2");
    EXPECT_EQ(substitute("XABX"), "XA2");
    EXPECT_EQ(substitute("XABC"), "X1");
    ClearVariableStore();
    SaveVariable("X", "3");
    EXPECT_EQ(substitute("XABX"), "3AB3");
    SaveVariable("AB", "4");
    EXPECT_EQ(substitute("XABX"), "343");
}

// Random stores and texts, built from a small alphabet so that names are prefixes of each
// other, values hold other names (or their own), texts hold quotes, brackets and blanks, and
// stores are sometimes full. The fast substitution must give exactly what the reference gives.
class RandomSubstitution {
  public:
    // With `fragments`, values are more often pieces of stored names (their beginnings and
    // ends, or nothing), so that names form across the edges of replacements.
    explicit RandomSubstitution(unsigned seed, bool fragments = false)
        : m_random(seed), m_fragments(fragments)
    {
    }

    void build_store()
    {
        ClearVariableStore();
        if (chance(30))
            for (const char* name : {"RED", "E", "TEXT", "BLUE"})
                SaveVariable(name, random_value(name));
        for (int i = pick(1, 24); i > 0; --i) {
            std::string name = random_name();
            SaveVariable(name, random_value(name));
        }
        // Now and then a full store, with names that are prefixes of each other (Z1, Z10).
        if (chance(2))
            for (int i = 1; LastVariable < MaxVariables - 1; ++i) {
                std::string name = "Z" + std::to_string(i);
                SaveVariable(name, random_value(name));
            }
    }

    std::string random_text()
    {
        std::string text;
        int length = chance(4) ? pick(100, 255) : pick(0, 24);
        static constexpr std::string_view Pieces[] = {"A", "B", "E", "R", "D", "C", "$", "\"", "+",
                                                      "1", "0", ".", " ", "(", ")", "[", "]"};
        while (static_cast<int>(text.size()) < length) {
            if (chance(20) && LastVariable >= 0)
                text += VariableNames[static_cast<std::size_t>(pick(0, LastVariable))].view();
            else
                text += Pieces[pick(0, std::size(Pieces) - 1)];
        }
        if (text.size() > 255)
            text.resize(255);
        make_index_safe(text);
        return text;
    }

  private:
    bool chance(int percent) { return pick(0, 99) < percent; }
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    int pick(int low, std::size_t high) { return pick(low, static_cast<int>(high)); }

    std::string random_name()
    {
        static constexpr std::string_view Names[] = {
            "A",      "AB", "ABC", "B",    "BA",   "E",     "EE",    "A$", "AB$", "B$", "E$",   "RED",
            "CREDIT", "RE", "D",   "A[1]", "A[2]", "B$[1]", "\"A\"", "1",  "$",   "EA", "CRED", "DE"};
        if (chance(70))
            return std::string(Names[pick(0, std::size(Names) - 1)]);
        std::string name;
        static constexpr char Letters[] = {'A', 'B', 'E', 'R', 'D', 'C', '$', '"', '1'};
        for (int i = pick(1, 4); i > 0; --i)
            name += Letters[pick(0, std::size(Letters) - 1)];
        return name;
    }

    std::string random_value(const std::string& name)
    {
        if (m_fragments && chance(50) && LastVariable >= 0) {
            std::string other(VariableNames[static_cast<std::size_t>(pick(0, LastVariable))].view());
            auto cut = static_cast<std::size_t>(pick(0, other.size()));
            switch (pick(0, 3)) {
            case 0:
                return other.substr(0, cut);
            case 1:
                return other.substr(cut);
            case 2:
                return other.substr(cut) + "+" + other.substr(0, cut);
            default:
                return "";
            }
        }
        switch (pick(0, 31)) {
        case 0:
            return One;
        case 1:
            return "-2.5000000000E+00";
        case 2:
            return name; // its own name
        case 3:
            return name + name;
        case 4:
            return "";
        case 5:
            return std::string(static_cast<std::size_t>(pick(200, 255)), chance(50) ? 'x' : 'E');
        case 6:
        case 7:
        case 8:
            return std::string(
                VariableNames[static_cast<std::size_t>(pick(0, std::max<int>(LastVariable, 0)))].view());
        case 9:
        case 10:
            return " 2.0000000000E+00";
        default: {
            std::string value;
            static constexpr char Chars[] = {'A', 'B', 'E', 'R', 'D', '$', '"', '1', ' ', '['};
            for (int i = pick(1, 6); i > 0; --i)
                value += Chars[pick(0, std::size(Chars) - 1)];
            return value;
        }
        }
    }

    // The index step evaluates the text between the first "[" and the first "]" after it; the
    // comparison is about the name scan, so that text is made a plain number (or left empty)
    // of digits no random name holds, which evaluates the same whatever the store holds.
    void make_index_safe(std::string& text)
    {
        std::size_t open = text.find('[');
        std::size_t close = text.find(']');
        if (open == std::string::npos || close == std::string::npos || close < open)
            return;
        static constexpr std::string_view Indexes[] = {"", "2", "3", "-3", "2.5", "0"};
        std::string index(Indexes[pick(0, std::size(Indexes) - 1)]);
        text = text.substr(0, open + 1) + index + text.substr(close);
        if (text.size() > 255)
            text.resize(255);
    }

    std::mt19937 m_random;
    bool m_fragments;
};

// A million random texts in all, in four tests that the test runner can run side by side.
#if defined(__SANITIZE_ADDRESS__)
constexpr int RandomTextsPerTest = 25000; // the sanitizers make every case ten times slower
#else
constexpr int RandomTextsPerTest = 250000;
#endif

void compare_on_random_texts(unsigned seed, bool fragments = false)
{
    RandomSubstitution random(seed, fragments);
    int mismatches = 0;
    for (int i = 0; i < RandomTextsPerTest && mismatches < 5; ++i) {
        if (i % 4 == 0)
            random.build_store();
        std::string text = random.random_text();
        ShortText fast = SubstituteVariables(ShortText(text));
        ShortText reference = SubstituteVariablesReference(ShortText(text));
        if (fast != reference) {
            ++mismatches;
            std::string store;
            for (int slot = 0; slot <= LastVariable; ++slot)
                store += std::string(VariableNames[static_cast<std::size_t>(slot)].view()) + "=" +
                         std::string(VariableValue(slot).view()) + "; ";
            ADD_FAILURE() << "text [" << text << "]\nfast  [" << fast.view() << "]\nreference ["
                          << reference.view() << "]\nstore " << store;
        }
    }
}

TEST_F(SubstitutionDifferential, FastAndReferenceAgreeOnRandomTextsAndStores1)
{
    compare_on_random_texts(1);
}
TEST_F(SubstitutionDifferential, FastAndReferenceAgreeOnRandomTextsAndStores2)
{
    compare_on_random_texts(2);
}
TEST_F(SubstitutionDifferential, FastAndReferenceAgreeOnRandomTextsAndStores3)
{
    compare_on_random_texts(3);
}
TEST_F(SubstitutionDifferential, FastAndReferenceAgreeOnRandomTextsAndStores4)
{
    compare_on_random_texts(4);
}
TEST_F(SubstitutionDifferential, FastAndReferenceAgreeWhenValuesArePiecesOfNames1)
{
    compare_on_random_texts(5, true);
}
TEST_F(SubstitutionDifferential, FastAndReferenceAgreeWhenValuesArePiecesOfNames2)
{
    compare_on_random_texts(6, true);
}

} // namespace
} // namespace orvan
