#include "runtime/interp/prepared_lines.h"
#include "runtime/interp/scanner.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace orvan {
namespace {

// Lines that differ only where a cache keyed carelessly would confuse them: case, the last
// character, the length, quotes, and the cut at 255 characters.
TEST(PreparedLinesTest, NearlyEqualLinesKeepTheirOwnPreparation)
{
    const std::string long_commas(200, ',');
    const std::vector<std::string> lines = {
        "print a,b",           "PRINT A,B",           "print a,b ", "print a,c",
        "print \"a,b\"",       "print \"a,B\"",       "",           " ",
        "LET A  [I] = 5",      "LET A [I] = 5",       long_commas,  long_commas + "x",
        std::string(255, 'a'), std::string(254, 'a'),
    };
    // Twice over, so that the second pass reads what the first one stored.
    for (int pass = 0; pass < 2; ++pass) {
        for (const std::string& line : lines) {
            SCOPED_TRACE(line);
            ShortText text(line);
            EXPECT_EQ(PreparedLine(text).prepared.view(), PrepareLine(text).view());
        }
    }
}

// The alphabet weighs the characters PrepareLine treats specially.
std::string random_line(std::mt19937& random)
{
    static constexpr std::string_view alphabet = "abcxyzABCXYZ019 \"\",,::;;[[]]=$<>+-*/";
    std::uniform_int_distribution<int> length_of(0, 40);
    std::uniform_int_distribution<int> long_line(0, 9);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    int length = long_line(random) == 0 ? 200 + length_of(random) : length_of(random);
    std::string line;
    for (int i = 0; i < length; ++i)
        line.push_back(alphabet[pick(random)]);
    return line;
}

// Many more lines than entries, visited in random order: entries are taken over by other
// lines and refilled, and every answer must still be PrepareLine's.
TEST(PreparedLinesTest, AgreesWithPrepareLineOnRandomLines)
{
    std::mt19937 random(20261231);
    std::vector<std::string> pool;
    for (int i = 0; i < PreparedLineEntries * 8; ++i)
        pool.push_back(random_line(random));
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    for (int i = 0; i < 200000; ++i) {
        const std::string& line = pool[pick(random)];
        ShortText text(line);
        const ShortText& cached = PreparedLine(text).prepared;
        ASSERT_EQ(cached.view(), PrepareLine(text).view()) << "line: " << line;
    }
}

// A link kept beside each line gives the line's own entry while the entry holds it, and after
// the entry was taken over or the cache emptied, the entry found again.
TEST(PreparedLinesTest, LinksLeadToTheirLineOnly)
{
    std::mt19937 random(20270102);
    std::vector<std::string> pool;
    for (int i = 0; i < PreparedLineEntries * 4; ++i)
        pool.push_back(random_line(random));
    std::vector<PreparedLink> links(pool.size());
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    for (int i = 0; i < 200000; ++i) {
        if (i % 50000 == 0)
            ResetPreparedLines();
        std::size_t chosen = pick(random);
        ShortText text(pool[chosen]);
        const PreparedEntry& entry = PreparedLine(text, links[chosen]);
        ASSERT_EQ(entry.line.view(), text.view());
        ASSERT_EQ(entry.prepared.view(), PrepareLine(text).view()) << "line: " << pool[chosen];
    }
}

// The first word kept with the entry is the one the scanner takes from the prepared text.
TEST(PreparedLinesTest, TheFirstWordIsTheScannersFirstWord)
{
    std::mt19937 random(20261230);
    std::vector<std::string> lines = {"", " ", "LET A = 1", "  print a", ",", "=x", "\"a b\" c", "\"open"};
    for (int i = 0; i < 20000; ++i)
        lines.push_back(random_line(random));
    for (const std::string& line : lines) {
        ShortText text(line);
        ShortText word("left over");
        StartPreparedLine(PreparedLine(text), word);
        const int scan_pos = ScanPos;
        StartScan(PrepareLine(text));
        ASSERT_EQ(word.view(), GetWord().view()) << "line: " << line;
        ASSERT_EQ(scan_pos, ScanPos) << "line: " << line;
    }
}

// The scanned entry is the one whose prepared text CurrentLine holds, and no other.
TEST(PreparedLinesTest, TheScannedEntryIsTheOneCurrentLineHolds)
{
    ResetPreparedLines();
    const PreparedEntry& entry = PreparedLine(ShortText("print a,b"));
    StartPreparedScan(entry);
    EXPECT_EQ(ScannedEntry(), &entry);
    EXPECT_EQ(CurrentLine.view(), "PRINT A , B");
    StartScan(ShortText("PRINT A , C")); // scanned by someone else
    EXPECT_EQ(ScannedEntry(), nullptr);
    StartPreparedScan(entry);
    EXPECT_EQ(ScannedEntry(), &entry);
    ResetScanner();
    EXPECT_EQ(ScannedEntry(), nullptr);
    StartPreparedScan(entry);
    (void)PreparedLine(ShortText("print a,b")); // found again: the same fill
    EXPECT_EQ(ScannedEntry(), &entry);
    ResetPreparedLines();
    EXPECT_EQ(ScannedEntry(), nullptr);
}

} // namespace
} // namespace orvan
