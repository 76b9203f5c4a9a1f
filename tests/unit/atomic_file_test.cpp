/*
 * Checks on real files that a write replaces its target as a whole or leaves it as it was. Every
 * test works in a new folder under /tmp, which TearDown empties and removes, so the sorted listing
 * from entries() is exactly what the test has made and a temporary left behind shows up in it.
 * Most tests go through write_file_atomically, and two drive AtomicFile directly in order to stop
 * between the open and the commit. Results are read back with plain streams and stat calls,
 * independent of the code under test.
 */
#include "runtime/platform/atomic_file.h"

#include "runtime/base/program_exit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orvan::platform {
namespace {

class AtomicFileTest : public testing::Test {
  protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/atomic_file_testXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override
    {
        // unlink removes a link and not what it points to, which matters for the link to
        // /dev/full. It does not remove folders, so a test that makes one must remove it itself or
        // the rmdir below fails.
        for (const std::string& name : entries())
            unlink((folder + "/" + name).c_str());
        rmdir(folder.c_str());
    }

    [[nodiscard]] std::string at(const std::string& name) const { return folder + "/" + name; }
    [[nodiscard]] std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        if (DIR* dir = opendir(folder.c_str())) {
            while (dirent* entry = readdir(dir))
                if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                    names.push_back(entry->d_name);
            closedir(dir);
        }
        // readdir promises no order, and the tests compare whole lists.
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string contents(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file when this returns.
    static void put(const std::string& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }
    static mode_t permissions(const std::string& path)
    {
        // The mask 07777 drops the file type and keeps the permission bits with set-user-ID,
        // set-group-ID and sticky. A path that cannot be examined gives 0.
        struct stat info;
        return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    }
    static mode_t usual(mode_t mode)
    {
        // The mask can only be read by setting another, so it is set to 0 and put back at once.
        // With a mask of 022, 0666 becomes 0644 and 0777 becomes 0755.
        mode_t mask = umask(0);
        umask(mask);
        return mode & ~mask;
    }

    std::string folder;
};

TEST_F(AtomicFileTest, NewFilesGetTheUsualModeOfTheirKind)
{
    std::string error;
    ASSERT_TRUE(write_file_atomically(at("data"), "text", FileKind::Data, error)) << error;
    ASSERT_TRUE(write_file_atomically(at("program"), "bytes", FileKind::Executable, error)) << error;
    EXPECT_EQ(contents(at("data")), "text");
    EXPECT_EQ(permissions(at("data")), usual(0666));
    EXPECT_EQ(permissions(at("program")), usual(0777));
    EXPECT_EQ(entries(), (std::vector<std::string>{"data", "program"}));
}

TEST_F(AtomicFileTest, AReplacedFileKeepsItsPermissionsAndALinkStaysALink)
{
    put(at("private"), "old");
    chmod(at("private").c_str(), 0600);
    // The relative target is resolved from the link's own folder, so it names the private file
    // beside it.
    ASSERT_EQ(symlink("private", at("link").c_str()), 0);
    std::string error;
    ASSERT_TRUE(write_file_atomically(at("link"), "new", FileKind::Data, error)) << error;
    struct stat link;
    // lstat examines the link itself, where stat would follow it and report a regular file even if
    // the link were intact.
    ASSERT_EQ(lstat(at("link").c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_EQ(contents(at("private")), "new");
    EXPECT_EQ(permissions(at("private")), 0600u);
    EXPECT_EQ(entries(), (std::vector<std::string>{"link", "private"}));
}

TEST_F(AtomicFileTest, AnUnfinishedFileLeavesTheTargetAsItWas)
{
    put(at("kept"), "old");
    {
        // The block ends without a commit, so the checks after it see what the destructor leaves.
        AtomicFile file;
        std::string error;
        ASSERT_TRUE(file.open(at("kept"), FileKind::Data, error)) << error;
        std::fputs("half of the new", file.stream());
        EXPECT_EQ(entries().size(), 2u); // the target and the temporary beside it
    }
    EXPECT_EQ(contents(at("kept")), "old");
    EXPECT_EQ(entries(), std::vector<std::string>{"kept"});
}

TEST_F(AtomicFileTest, AProgramEndingBeforeTheCommitRemovesTheTemporary)
{
    put(at("kept"), "old");
    // The block runs in a child process, while the folder is shared, so the parent can examine
    // what the child left. The AtomicFile is still in scope when ExitProgram is called. A failed
    // open ends with code 2, which cannot be mistaken for the expected 3.
    EXPECT_EXIT(
        {
            AtomicFile file;
            std::string error;
            if (!file.open(at("kept"), FileKind::Data, error))
                std::_Exit(2);
            std::fputs("new", file.stream());
            ExitProgram(3);
        },
        testing::ExitedWithCode(3), "");
    EXPECT_EQ(contents(at("kept")), "old");
    EXPECT_EQ(entries(), std::vector<std::string>{"kept"});
}

TEST_F(AtomicFileTest, ADeviceIsWrittenDirectlyAndStaysADevice)
{
    std::string error;
    ASSERT_TRUE(write_file_atomically("/dev/null", "nothing", FileKind::Data, error)) << error;
    struct stat info;
    ASSERT_EQ(stat("/dev/null", &info), 0);
    // Renaming a temporary over the name would have put a regular file where the device node was.
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    // A full device fails at the flush: the failure is reported, the node stays.
    ASSERT_EQ(symlink("/dev/full", at("full").c_str()), 0);
    EXPECT_FALSE(write_file_atomically(at("full"), "more than nothing", FileKind::Data, error));
    EXPECT_EQ(error, "No space left on device");
    ASSERT_EQ(stat("/dev/full", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    EXPECT_EQ(entries(), std::vector<std::string>{"full"});
}

TEST_F(AtomicFileTest, NamesThatCannotBeReplacedAreRefused)
{
    mkdir(at("folder").c_str(), 0755);
    ASSERT_EQ(symlink("missing", at("dangling").c_str()), 0);
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {at("folder"), "Is a directory"},
        {at("dangling"), "a symbolic link to a file that does not exist"},
        {at("no-folder/file"), "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Fresh for each case, so a reason left by the case before cannot satisfy the comparison.
        std::string error;
        EXPECT_FALSE(write_file_atomically(c.path, "text", FileKind::Data, error));
        EXPECT_EQ(error, c.reason);
    }
    // Neither a temporary nor the file named missing, the target of the dangling link, may have
    // appeared.
    EXPECT_EQ(entries(), (std::vector<std::string>{"dangling", "folder"}));
    rmdir(at("folder").c_str());
}

} // namespace
} // namespace orvan::platform
