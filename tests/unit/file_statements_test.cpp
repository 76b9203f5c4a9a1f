/*
 * Drives the OPEN, READ, WRITE and CLOSE statements through ExecuteCommand and compares what they
 * leave behind: variables, slot states, error messages and the exact bytes on disk. A test puts
 * raw bytes into a file or values into variables, executes statement lines, then looks at the
 * result with value_of, file_bytes, FileState and the error globals. In FileState a slot is 'C'
 * when closed, 'R' when open for reading and 'W' when open for writing. Slots, variables and the
 * error state outlive a single statement, so the order of the lines within a test matters.
 */
#include "runtime/base/error_state.h"
#include "runtime/eval/number_text.h"
#include "runtime/interp/execute_command.h"
#include "runtime/interp/file_slots.h"
#include "runtime/platform/console.h"
#include "runtime/platform/dos_files.h"
#include "runtime/shell/program_startup.h"
#include "runtime/vars/variable_store.h"
#include "runtime_fixture.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orvan {
namespace {

namespace fs = std::filesystem;

// Every test runs in a folder of its own, which is the current directory meanwhile.
class FileStatementsTest : public testing::RuntimeTest {
  protected:
    // Some tests end with slots still open. The slots are global, so they are closed here before
    // the base class cleans up and before the scratch member is destroyed.
    void TearDown() override
    {
        CloseAllFileSlots();
        RuntimeTest::TearDown();
    }

    // Binary mode keeps CR, LF and character 26 exactly as given. The stream closes at the end of
    // the function, so the bytes are in the file before the next statement opens it.
    static void put_file(const fs::path& name, std::string_view bytes)
    {
        std::ofstream out(name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // A file that cannot be opened gives the empty text, just as an empty file does.
    static std::string file_bytes(const fs::path& name)
    {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::string value_of(std::string_view name) { return std::string(LoadVariable(name).view()); }
    // Expected numbers pass through the runtime's own text form, so a value is compared as exact
    // text and not as a rounded floating-point number.
    static std::string stored(Real value) { return std::string(StoredNumberText(value).view()); }

    // Must stay declared before folder, which is a reference into it; members are initialised in
    // the order of their declaration.
    testing::ScratchFolder scratch{"orvan-files"};
    const fs::path& folder = scratch.path;
};

TEST_F(FileStatementsTest, WrittenValuesComeBackAndTheFileHasCrLfLines)
{
    // Substitution replaces names inside quoted texts too, so no name here occurs in the
    // file name.
    SaveVariable("S1$", "Hello, World");
    // The stored form of a positive number has a blank where a negative one has its minus sign.
    SaveVariable("V1", " 1.0000000000E+00");
    SaveVariable("V2", "5"); // a translated FOR counter is stored as a plain integer
    SaveVariable("V3", "-2.5000000000E+00");
    // The blank before the comma in the last WRITE is deliberate: it must make no difference to
    // how the statement is split.
    for (const char* line : {"OPEN \"DATA.TXT\" FOR OUTPUT AS 1", "WRITE 1, S1$", "WRITE 1, V1",
                             "WRITE 1, V2", "WRITE 1 , V3", "CLOSE 1"})
        ExecuteCommand(line);
    EXPECT_FALSE(ErrorFlag) << ErrorMessage.view();
    // WRITE puts a number into the stored form and does not copy the variable's text: V2 holds "5"
    // but the line reads " 5.0000000000E+00". A string goes out without quotes, its comma
    // included.
    EXPECT_EQ(file_bytes("DATA.TXT"),
              "Hello, World\r\n 1.0000000000E+00\r\n 5.0000000000E+00\r\n-2.5000000000E+00\r\n");
    EXPECT_EQ(FileState[1], 'C');

    // Six reads meet four lines, so the last two run past the end of the data. Another slot number
    // shows that nothing depends on the slot that wrote the file.
    for (const char* line : {"OPEN \"DATA.TXT\" FOR INPUT AS 2", "READ 2, R1$", "READ 2, R2", "READ 2, R3",
                             "READ 2, R4", "READ 2, R5$", "READ 2, R6", "CLOSE 2"})
        ExecuteCommand(line);
    EXPECT_FALSE(ErrorFlag) << ErrorMessage.view();
    EXPECT_EQ(value_of("R1$"), "Hello, World");
    EXPECT_EQ(value_of("R2"), " 1.0000000000E+00");
    EXPECT_EQ(value_of("R3"), " 5.0000000000E+00");
    EXPECT_EQ(value_of("R4"), "-2.5000000000E+00");
    // At the end of the data: the empty text and 0.
    EXPECT_GE(FindVariable("R5$"), 0);
    // The index check above shows that READ creates the variable even when no data is left.
    EXPECT_EQ(value_of("R5$"), "");
    EXPECT_EQ(value_of("R6"), stored(0));
}

TEST_F(FileStatementsTest, LinesEndAtCrCrLfOrLfAndTheDataAtCharacterTwentySix)
{
    struct Case {
        std::string name;
        std::string bytes;
        std::vector<std::string> lines; // what successive READ n, L$ give; then the empty text
    };
    // In "empty lines" the first CR LF ends "A", the second gives one empty line and the lone LF
    // another, and "B" ends with the file. Of a line of 300 characters 255 are kept and the other
    // 45 dropped, so the next READ gives "NEXT". The literals around \x1a are split because C and
    // D are hexadecimal digits and would join the escape.
    const Case cases[] = {
        {"CR LF", "A\r\nB\r\n", {"A", "B"}},
        {"LF alone", "A\nB\n", {"A", "B"}},
        {"CR alone", "A\rB\r", {"A", "B"}},
        {"no line end at the end", "A\r\nB", {"A", "B"}},
        {"empty lines", "A\r\n\r\n\nB", {"A", "", "", "B"}},
        {"character 26",
         "AB\x1a"
         "CD\r\nEF\r\n",
         {"AB"}},
        {"character 26 first", "\x1aX\r\n", {}},
        {"a line beyond 255", std::string(300, 'x') + "\r\nNEXT", {std::string(255, 'x'), "NEXT"}},
        // The CR is the last byte of the first buffer, its LF the first of the next.
        {"CR LF across a refill", std::string(4095, 'y') + "\r\nB", {std::string(255, 'y'), "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rewrites the same file, which relies on the CLOSE at the end of the previous
        // round.
        put_file("LINES.TXT", c.bytes);
        ExecuteCommand("OPEN \"LINES.TXT\" FOR INPUT AS 7");
        for (const std::string& line : c.lines) {
            ExecuteCommand("READ 7, L$");
            EXPECT_EQ(value_of("L$"), line);
        }
        // Two reads past the end show that the end is lasting: in the case with "CD" behind
        // character 26, neither may go on to that text.
        ExecuteCommand("READ 7, L$");
        EXPECT_EQ(value_of("L$"), "");
        ExecuteCommand("READ 7, L$");
        EXPECT_EQ(value_of("L$"), "");
        ExecuteCommand("CLOSE 7");
        EXPECT_FALSE(ErrorFlag) << ErrorMessage.view();
    }
}

TEST_F(FileStatementsTest, NumbersAreReadOnePerLine)
{
    struct Case {
        std::string name;
        std::string bytes;
        std::vector<Real> values; // successive READ n, V; then 0 at the end of the data
    };
    // A text that is no number still uses up its line, so 5 follows the four zeros. "3." and 62
    // zeros make exactly 64 characters, so "junk" is not looked at and the value is 3. Empty lines
    // before a number are skipped, whereas a string READ returns them as empty texts.
    const Case cases[] = {
        {"the rest of the line is skipped", "  12.5  34\r\n7\r\n", {12.5, 7}},
        {"blanks, tabs and empty lines before", "\r\n\r\n\t -3\r\n", {-3}},
        {"exponent forms", "1.5E+03\n+2\n-0.25e-2\n 1.0000000000E+00\r\n", {1500, 2, -0.0025, 1}},
        {"not a number reads as 0", "abc\n12abc\n1E\n--1\n5\n", {0, 0, 0, 0, 5}},
        {"only 64 characters count", "3." + std::string(62, '0') + "junk\n9\n", {3, 9}},
        {"character 26 ends the data",
         "7\x1a"
         "8\n",
         {7}},
        {"beyond the number range", "1E40\n-1E40\n4\n", {0, 0, 4}},
        {"a number line ended by CR alone", "6\r8\r", {6, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put_file("NUMBERS.TXT", c.bytes);
        // Slot 0 is the lowest valid number, so the lower edge of the range is covered here.
        ExecuteCommand("OPEN \"NUMBERS.TXT\" FOR INPUT AS 0");
        for (Real value : c.values) {
            ExecuteCommand("READ 0, V");
            EXPECT_EQ(value_of("V"), stored(value));
        }
        ExecuteCommand("READ 0, V");
        EXPECT_EQ(value_of("V"), stored(0));
        ExecuteCommand("CLOSE 0");
    }

    // After a number the next string read takes the following line.
    put_file("MIXED.TXT", "12 rest of the line\r\nTEXT\r\n");
    ExecuteCommand("OPEN \"MIXED.TXT\" FOR INPUT AS 1");
    ExecuteCommand("READ 1, N");
    ExecuteCommand("READ 1, T$");
    EXPECT_EQ(value_of("N"), stored(12));
    EXPECT_EQ(value_of("T$"), "TEXT");
}

TEST_F(FileStatementsTest, EveryMessageOfTheStatements)
{
    put_file("IN.TXT", "line\r\n");
    // The lower-case name shows in the expected message, which proves that OPEN evaluates the
    // variable and reports the name as it was given.
    SaveVariable("F$", "in.txt");
    // One slot open for writing and one for reading let the table provoke both "already open"
    // messages and both uses in the wrong direction.
    ExecuteCommand("OPEN \"OUT.TXT\" FOR OUTPUT AS 3");
    ExecuteCommand("OPEN \"IN.TXT\" FOR INPUT AS 4");
    // The cases below rest on these two slots, so the test stops here if either OPEN failed.
    ASSERT_FALSE(ErrorFlag) << ErrorMessage.view();

    struct Case {
        std::string line;
        std::string message;
    };
    // "CLOSE 47.5" is out of range because the number is rounded first, to 48. The "already open"
    // message names the file now asked for: slot 3 holds OUT.TXT, yet the text says OTHER.
    const Case cases[] = {
        {"OPEN \"DATA.TXT\" INPUT AS 1", "FOR INPUT or FOR OUTPUT expected in file open statement"},
        {"OPEN \"DATA.TXT\" FOR INPUT 1", "Error: open file as what number (  0 ---> 47  )?"},
        {"OPEN \"X\" FOR INPUT AS 48", "File number for opening files must be in the range 0 ---> 47"},
        {"OPEN \"X\" FOR OUTPUT AS -1", "File number for opening files must be in the range 0 ---> 47"},
        {"OPEN \"OTHER\" FOR OUTPUT AS 3", "file OTHER already open for writing"},
        {"OPEN F$ FOR INPUT AS 4", "file in.txt already open for reading"},
        {"CLOSE -1", "File number for closing files must be in the range 0 ---> 47"},
        {"CLOSE 47.5", "File number for closing files must be in the range 0 ---> 47"},
        {"READ 48, A$", "File number for reading a file must be in the range 0 ---> 47"},
        {"READ 1, A$", "File with number 1 not open for reading"},
        {"READ 3, A$", "File with number 3 not open for reading"},
        {"WRITE -1, A$", "File number for writing to a file must be in the range 0 ---> 47"},
        {"WRITE 2, A$", "File with number 2 not open for writing to"},
        {"WRITE 4, A$", "File with number 4 not open for writing to"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Without the reset, the flag left by one case would satisfy the check of the next.
        ResetErrorState();
        ExecuteCommand(ShortText(c.line));
        EXPECT_TRUE(ErrorFlag);
        EXPECT_EQ(ErrorMessage.view(), c.message);
    }
    // READ and WRITE take a fixed number of words; an error ends the line all the same.
    for (const char* line : {"READ 1, A$ GOTOXY 9, 9", "WRITE 4, A$ GOTOXY 9, 9"}) {
        SCOPED_TRACE(line);
        // The cursor starts in column 1, so a GOTOXY that ran after the failed statement would
        // show as column 9.
        platform::goto_xy(1, 1);
        ExecuteCommand(line);
        EXPECT_EQ(platform::where_x(), 1);
    }
    // After a READ that succeeds the rest of the line does run. It also gets the file's first
    // line, so none of the failed statements consumed data from slot 4.
    ExecuteCommand("READ 4, A$ GOTOXY 9, 9");
    EXPECT_EQ(value_of("A$"), "line");
    EXPECT_EQ(platform::where_x(), 9);
    // The slots keep their states.
    EXPECT_EQ(FileState[3], 'W');
    EXPECT_EQ(FileState[4], 'R');
    EXPECT_EQ(FileState[1], 'C');
    // These errors are recorded in ErrorMessage and print nothing themselves.
    EXPECT_EQ(display.output, "");
}

TEST_F(FileStatementsTest, AFileThatCannotBeOpenedIsReportedOnTheConsoleOnly)
{
    // On Linux a plain open of a directory for reading succeeds, so a folder is a case of its own
    // beside the missing file and the missing directory.
    fs::create_directory("FOLDER");
    for (const char* line : {"OPEN \"NOFILE.TXT\" FOR INPUT AS 1", "OPEN \"FOLDER\" FOR INPUT AS 1",
                             "OPEN \"NODIR\\NEW.TXT\" FOR OUTPUT AS 1"}) {
        SCOPED_TRACE(line);
        display.output.clear();
        ExecuteCommand(line);
        EXPECT_EQ(display.output, "Error opening file\n");
        // The program carries on with the slot closed; a later READ from it would then report that
        // the file is not open for reading.
        EXPECT_FALSE(ErrorFlag);
        EXPECT_EQ(FileState[1], 'C');
    }
    // Closing a closed slot says nothing.
    display.output.clear();
    ExecuteCommand("CLOSE 5");
    EXPECT_FALSE(ErrorFlag);
    EXPECT_EQ(display.output, "");
}

TEST_F(FileStatementsTest, EveryModeButInputWritesAndEmptiesTheFile)
{
    for (const char* mode : {"OUTPUT", "APPEND", "RANDOM"}) {
        SCOPED_TRACE(mode);
        put_file("X.TXT", "old contents\r\n");
        ExecuteCommand(ShortText(std::string("OPEN \"X.TXT\" FOR ") + mode + " AS 1"));
        EXPECT_EQ(FileState[1], 'W');
        ExecuteCommand("CLOSE 1");
        // No WRITE has run, so it is OPEN itself that discards the old contents, for APPEND as
        // well.
        EXPECT_EQ(file_bytes("X.TXT"), "");
    }
}

TEST_F(FileStatementsTest, FileNumbersAreRoundedAndNotSubstituted)
{
    ExecuteCommand("OPEN \"R.TXT\" FOR OUTPUT AS 2.5"); // halves away from zero
    EXPECT_EQ(FileState[3], 'W');
    // CLOSE rounds just as OPEN does, 2.5 to 3, so the same number written twice reaches the same
    // slot.
    ExecuteCommand("CLOSE 2.5");
    EXPECT_EQ(FileState[3], 'C');
    // The number may be an expression; 1+1 selects slot 2.
    ExecuteCommand("OPEN \"R.TXT\" FOR OUTPUT AS 1+1");
    EXPECT_EQ(FileState[2], 'W');

    SaveVariable("N", "5");
    ExecuteCommand("OPEN \"S.TXT\" FOR OUTPUT AS N");
    // N holds 5, but a variable's name is not replaced by its value here, so slot 5 stays closed.
    EXPECT_EQ(FileState[5], 'C');
}

TEST_F(FileStatementsTest, NamesAreUsedAsWritten)
{
    put_file("IN.TXT", "first\r\n2\r\n");
    ExecuteCommand("OPEN \"IN.TXT\" FOR INPUT AS 1");
    SaveVariable("I", "1");
    // READ stores under the literal name "A$[I]". The index is not replaced by the value of I,
    // which is why "A$[1]" must not exist afterwards.
    ExecuteCommand("READ 1, A$[I]");
    ExecuteCommand("READ 1, B[I]");
    EXPECT_EQ(value_of("A$[I]"), "first");
    EXPECT_EQ(value_of("B[I]"), stored(2));
    EXPECT_EQ(FindVariable("A$[1]"), -1);
}

TEST_F(FileStatementsTest, DosNamesFindFilesInAnyCase)
{
    put_file("Data.Txt", "mixed\r\n");
    fs::create_directory("Sub");
    put_file("Sub/inner.txt", "inner\r\n");
    // Two names that differ in case alone need a case-sensitive file system. They check that an
    // exact match wins over one that ignores case.
    put_file("a.txt", "lower\r\n");
    put_file("A.TXT", "upper\r\n");

    struct Case {
        std::string name;
        std::string line;
    };
    const Case cases[] = {
        {"DATA.TXT", "mixed"},         {"data.txt", "mixed"}, {"SUB\\INNER.TXT", "inner"},
        {"sub/Inner.txt", "inner"},    {"A.TXT", "upper"},    {"a.txt", "lower"},
        {"./SUB\\INNER.TXT", "inner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExecuteCommand(ShortText("OPEN \"" + c.name + "\" FOR INPUT AS 1"));
        ExecuteCommand("READ 1, L$");
        ExecuteCommand("CLOSE 1");
        EXPECT_EQ(value_of("L$"), c.line);
    }

    // A new file keeps its name as given, in the directory found for it; an existing one is
    // written in place whatever the case of its name.
    SaveVariable("T$", "text");
    ExecuteCommand("OPEN \"sub\\New.Txt\" FOR OUTPUT AS 2");
    ExecuteCommand("WRITE 2, T$");
    ExecuteCommand("CLOSE 2");
    EXPECT_EQ(file_bytes("Sub/New.Txt"), "text\r\n");
    ExecuteCommand("OPEN \"DATA.txt\" FOR OUTPUT AS 2");
    ExecuteCommand("CLOSE 2");
    EXPECT_EQ(file_bytes("Data.Txt"), "");
    // The lower-case extension must not have produced a second file beside Data.Txt.
    EXPECT_FALSE(fs::exists("DATA.txt"));
}

TEST_F(FileStatementsTest, ResolvingNames)
{
    fs::create_directories("One/Two");
    put_file("One/Two/File.Dat", "");
    struct Case {
        std::string name;
        std::string path;
    };
    // Directories and files that exist take their spelling from the disk, and a last part that is
    // not found stays as typed. Once a directory is missing, the rest is kept as typed with
    // backslashes turned into slashes. A doubled backslash counts as one.
    const Case cases[] = {
        {"ONE\\TWO\\FILE.DAT", "One/Two/File.Dat"},
        {"one\\two\\new.dat", "One/Two/new.dat"},
        {"one\\\\two\\FILE.dat", "One/Two/File.Dat"},
        {"missing\\two\\file.dat", "missing/two/file.dat"},
        {folder.string() + "\\ONE\\two\\file.dat", folder.string() + "/One/Two/File.Dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<char, platform::MaxHostPath> path{};
        // Success means that a path could be built, not that the file exists: new.dat and
        // missing/two/file.dat succeed too.
        ASSERT_TRUE(platform::resolve_dos_name(c.name, path));
        EXPECT_EQ(std::string(path.data()), c.path);
    }
    std::array<char, platform::MaxHostPath> path{};
    EXPECT_FALSE(platform::resolve_dos_name("", path));
    // The explicit length keeps the NUL inside the name. A host path ends at its first NUL, so
    // such a name would otherwise stand for the file "A".
    EXPECT_FALSE(platform::resolve_dos_name(std::string_view("A\0B", 3), path));
}

TEST_F(FileStatementsTest, AFullDiskIsSilent)
{
    SaveVariable("A$", std::string(200, 'z'));
    // On Linux /dev/full can be opened, but every write to it fails for lack of space.
    ExecuteCommand("OPEN \"/dev/full\" FOR OUTPUT AS 1");
    ASSERT_EQ(FileState[1], 'W');
    // With its CR LF each line has 202 bytes, 20,200 in all, so any buffer smaller than that has
    // to be written out before CLOSE.
    for (int i = 0; i < 100; ++i)
        ExecuteCommand("WRITE 1, A$");
    ExecuteCommand("CLOSE 1");
    EXPECT_FALSE(ErrorFlag);
    EXPECT_EQ(FileState[1], 'C');
    EXPECT_EQ(display.output, "");
}

TEST_F(FileStatementsTest, APipeWithoutReaderOrAFileSizeLimitIsSilentToo)
{
    SaveVariable("A$", std::string(200, 'p'));
    ASSERT_EQ(mkfifo("PIPE", 0600), 0);
    // A pipe opened for writing normally waits for a reader. This end is opened first, without
    // blocking, so the OPEN below returns at once.
    int reader = open("PIPE", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ExecuteCommand("OPEN \"PIPE\" FOR OUTPUT AS 1");
    ASSERT_EQ(FileState[1], 'W');
    // With the reader gone, writing raises SIGPIPE, whose default action ends the process.
    // Reaching the checks below shows that it does not.
    close(reader);
    for (int i = 0; i < 100; ++i)
        ExecuteCommand("WRITE 1, A$");
    ExecuteCommand("CLOSE 1");
    EXPECT_FALSE(ErrorFlag);

    // Beyond the size limit the write fails; the program goes on and ends normally.
    EXPECT_EXIT(
        {
            rlimit limit{};
            limit.rlim_cur = limit.rlim_max = 1000;
            setrlimit(RLIMIT_FSIZE, &limit);
            ExecuteCommand("OPEN \"BIG.TXT\" FOR OUTPUT AS 2");
            for (int i = 0; i < 100; ++i)
                ExecuteCommand("WRITE 2, A$");
            ExecuteCommand("CLOSE 2");
            std::_Exit(ErrorFlag ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    // The limit was set in the child process alone, so this process keeps its own. Passing the
    // limit raises SIGXFSZ, which by default ends a process; exit code 0 shows that the child went
    // on.
    EXPECT_LE(fs::file_size("BIG.TXT"), 1000u);
}

// Lines written to a file that the program never closes reach the disk at every end of
// the program: the last statement, END, and a run-time error.
TEST_F(FileStatementsTest, OpenFilesAreFlushedAtEveryEnd)
{
    struct Case {
        std::string name;
        void (*finish)();
        int code;
    };
    // Each finish must end the child process with the given code; if it returned, EXPECT_EXIT
    // would fail.
    const Case cases[] = {
        {"last statement", [] { std::exit(0); }, 0},
        {"END", [] { ExecuteCommand("END"); }, 0},
        {"run-time error", [] { ExecuteCommand("INK 1E20"); }, 207},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases write identical contents, so a file left by the previous one would hide a
        // missing flush.
        fs::remove("KEPT.TXT");
        EXPECT_EXIT(
            {
                StartProgram({});
                SaveVariable("A$", "kept");
                ExecuteCommand("OPEN \"KEPT.TXT\" FOR OUTPUT AS 9");
                ExecuteCommand("WRITE 9, A$");
                ExecuteCommand("WRITE 9, A$");
                c.finish();
            },
            ::testing::ExitedWithCode(c.code), "");
        // The child never executes CLOSE 9, so both lines can only have come from the flush at its
        // end.
        EXPECT_EQ(file_bytes("KEPT.TXT"), "kept\r\nkept\r\n");
    }
}

} // namespace
} // namespace orvan
