/*
 * Checks how file names are resolved, read and written against real temporary folders: two serve
 * as the resource and writable roots, and a third stands for everything outside them. Reading
 * tests fill the folders directly and then ask the shared FileUtils for names, comparing the
 * result, the path and the log lines. Writing tests use injected faults to stop an atomic write at
 * a chosen point and then look at what is left on disk. The roots and fault settings are
 * process-wide, so they are set up and undone around each test.
 */
#include "engine/platform/FileUtils.h"

#include "tests/engine/platform/FileTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>

using engine::FileUtils;
using enginetest::LogCapture;
using enginetest::TempDir;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    // Only resources and writable become roots. Names in outside are therefore foreign to both.
    void SetUp() override
    {
        fu.setResourceRoot(resources.path());
        fu.setSearchPaths({"action/", "bulletEffect/"});
        fu.setWritablePath(writable.path());
    }
    // Runs even after a failed ASSERT has cut a test short, so an injected fault does not reach
    // the next test.
    void TearDown() override
    {
        FileUtils::setWriteFaultHookForTesting(nullptr);
        FileUtils::failFolderSyncForTesting(0);
    }

    // Must stay the first member. It is built before SetUp changes the roots, so it saves the old
    // ones, and it is destroyed last, after the temporary folders are gone.
    enginetest::FileUtilsState savedFiles;
    FileUtils& fu = FileUtils::shared();
    TempDir resources;
    TempDir writable;
    TempDir outside;
};

TEST_F(FileUtilsTest, NamesResolveThroughTheSearchPathsInOrder)
{
    resources.write("a.png", "root");
    resources.write("action/a.png", "action");
    resources.write("action/run.png", "run");
    resources.write("bulletEffect/hit.png", "hit");
    resources.write("bulletEffect/run.png", "later");

    // The root itself is searched first although only two folders were set, which is why "a.png"
    // below resolves to the root's copy and not to the one in "action/".
    EXPECT_EQ(fu.getSearchPaths().front(), "");
    EXPECT_EQ(fu.fullPathForFilename("a.png"), resources.file("a.png"));
    // Both folders hold a "run.png", and the one listed first wins.
    EXPECT_EQ(fu.fullPathForFilename("run.png"), resources.file("action/run.png"));
    EXPECT_EQ(fu.fullPathForFilename("hit.png"), resources.file("bulletEffect/hit.png"));
    EXPECT_EQ(fu.fullPathForFilename("action/run.png"), resources.file("action/run.png"));
    EXPECT_EQ(fu.fullPathForFilename("missing.png"), "");
    EXPECT_TRUE(fu.isFileExist("hit.png"));
    EXPECT_FALSE(fu.isFileExist("action"));  // a folder is not a file
}

TEST_F(FileUtilsTest, AbsolutePathsInsideEitherRootAreAccepted)
{
    resources.write("r.txt", "r");
    writable.write("save.plist", "w");
    EXPECT_EQ(fu.fullPathForFilename(resources.file("r.txt")), resources.file("r.txt"));
    EXPECT_TRUE(fu.isFileExist(fu.getWritablePath() + "save.plist"));
    EXPECT_FALSE(fu.isFileExist(fu.getWritablePath() + "other.plist"));
}

TEST_F(FileUtilsTest, NamesLeavingTheirRootAreRefusedWithALogLine)
{
    outside.write("secret.txt", "no");
    resources.write("action/x.txt", "x");
    // "action/.." ends at the root without leaving it and is refused all the same: a ".." segment
    // is enough. The last name begins with the root's own path, so a check of the prefix alone
    // would let it through.
    const std::string refused[] = {
        "../secret.txt",
        "action/../../secret.txt",
        "action/..",
        outside.file("secret.txt"),
        resources.path() + "../" + "secret.txt",
    };
    for (const std::string& name : refused) {
        // A fresh capture for each name keeps the count of two from adding up over the loop.
        LogCapture log;
        // Filled beforehand to show that a refused read empties the caller's buffer and does not
        // leave old data in it.
        std::string contents = "stale";
        EXPECT_EQ(fu.fullPathForFilename(name), "") << name;
        EXPECT_FALSE(fu.getContents(name, contents)) << name;
        EXPECT_EQ(contents, "") << name;
        EXPECT_TRUE(log.contains("refused")) << name;
        EXPECT_EQ(log.count(), 2u) << name;  // one per call
    }
    // A dotted name that is not a ".." segment is an ordinary name.
    resources.write("..hidden", "h");
    EXPECT_TRUE(fu.isFileExist("..hidden"));
}

TEST_F(FileUtilsTest, GetContentsReadsBytesExactlyAndLogsOnceForAMissingFile)
{
    // The explicit length keeps the zero byte and what follows it; without it the string would end
    // after "a". The line ending shows that no translation takes place.
    const std::string bytes("a\0b\r\n\xe4\xb8\xad", 7);
    resources.write("bulletEffect/data.bin", bytes);
    std::string out;
    EXPECT_TRUE(fu.getContents("data.bin", out));
    EXPECT_EQ(out, bytes);

    LogCapture log;
    EXPECT_FALSE(fu.getContents("nope.txt", out));
    ASSERT_EQ(log.count(), 1u);
    EXPECT_NE(log.lines()[0].find("nope.txt"), std::string::npos);

    log.clear();
    // The limit is inclusive: seven bytes fail against 6 and pass against 7.
    EXPECT_FALSE(fu.getContents("data.bin", out, 6));
    EXPECT_TRUE(log.contains("limit"));
    EXPECT_TRUE(fu.getContents("data.bin", out, 7));
}

// For callers with their own message for a missing file: only a missing
// file goes unlogged.
TEST_F(FileUtilsTest, ReadContentsTellsAMissingFileFromOneThatCannotBeRead)
{
    using Result = FileUtils::ReadResult;
    resources.write("action/data.bin", "12345");
    struct Case {
        std::string name;
        std::size_t limit;
        Result result;
        std::size_t logLines;
        std::string path;
    };
    // The path is reported even on failure: the file found when it is over the limit, the place
    // directly under the root when it is missing, and empty when the name is refused. No file
    // exists at the last two names, yet they give Failed and not NotFound, as their location alone
    // decides.
    const std::vector<Case> cases = {
        {"data.bin", 5, Result::Read, 0, resources.file("action/data.bin")},
        {"nope.bin", 5, Result::NotFound, 0, resources.file("nope.bin")},
        {"data.bin", 4, Result::Failed, 1, resources.file("action/data.bin")},
        {"../data.bin", 5, Result::Failed, 1, ""},
        {outside.file("data.bin"), 5, Result::Failed, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        std::string out = "stale";
        std::string path;
        EXPECT_EQ(fu.readContents(c.name, out, c.limit, path), c.result);
        EXPECT_EQ(log.count(), c.logLines);
        EXPECT_EQ(path, c.path);
        // Only a full read leaves bytes in the buffer. The other results clear the old content.
        EXPECT_EQ(out, c.result == Result::Read ? "12345" : "");
    }
}

TEST_F(FileUtilsTest, WritablePathDefaultsFollowXdgThenHomeAndAreCreated)
{
    TempDir home;
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied before the first setenv, which may invalidate the pointers from getenv. Afterwards
    // those serve only to tell whether a variable was set.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const std::string savedHome = oldHome ? oldHome : "";

    ::setenv("XDG_DATA_HOME", (home.path() + "xdg").c_str(), 1);
    fu.setWritablePath("");
    // Asking for the path is what creates the folder, so this has to come before the directory
    // check.
    EXPECT_EQ(fu.getWritablePath(), home.path() + "xdg/ravelhold/");
    EXPECT_TRUE(std::filesystem::is_directory(home.path() + "xdg/ravelhold"));

    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", (home.path() + "h").c_str(), 1);
    // The default is requested anew after the environment has changed. With XDG_DATA_HOME unset,
    // it falls back to a folder under HOME.
    fu.setWritablePath("");
    EXPECT_EQ(fu.getWritablePath(), home.path() + "h/.local/share/ravelhold/");
    EXPECT_TRUE(std::filesystem::is_directory(home.path() + "h/.local/share/ravelhold"));

    fu.setWritablePath(home.path() + "custom");  // no trailing slash given
    EXPECT_EQ(fu.getWritablePath(), home.path() + "custom/");

    // No else is needed here, since the variable was already unset above. The checks before this
    // are EXPECTs, so a failing one still lets the environment be put back.
    if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (oldHome) ::setenv("HOME", savedHome.c_str(), 1); else ::unsetenv("HOME");
}

TEST_F(FileUtilsTest, AtomicWriteReplacesTheFileAndLeavesNoTemporary)
{
    const std::string target = writable.file("save.plist");
    ASSERT_TRUE(FileUtils::writeFileAtomically(target, "first"));
    ASSERT_TRUE(FileUtils::writeFileAtomically(target, "second"));
    EXPECT_EQ(writable.read("save.plist"), "second");
    // The listing includes names starting with a dot, so a hidden temporary left behind would show
    // up.
    EXPECT_EQ(writable.entries(), std::vector<std::string>{"save.plist"});
}

TEST_F(FileUtilsTest, AnInterruptedWriteKeepsTheOldFileAndRemovesTheTemporary)
{
    const std::string target = writable.file("save.plist");
    ASSERT_TRUE(FileUtils::writeFileAtomically(target, "old contents"));

    std::string seenTemporary;
    std::string temporaryContents;
    // The hook is called with the temporary's path before it replaces the target. Returning false
    // makes the write fail at that point.
    FileUtils::setWriteFaultHookForTesting([&](const std::string& temporary) {
        seenTemporary = temporary;
        std::string bytes;
        FileUtils::readFile(temporary, bytes, 1024);
        temporaryContents = bytes;
        return false;
    });
    LogCapture log;
    EXPECT_FALSE(FileUtils::writeFileAtomically(target, "new contents"));
    EXPECT_EQ(temporaryContents, "new contents");  // failed after the data was fully written
    // The temporary has to share the target's folder, because a rename replaces a file in one step
    // only within one file system.
    EXPECT_EQ(std::filesystem::path(seenTemporary).parent_path(), std::filesystem::path(target).parent_path());
    EXPECT_EQ(writable.read("save.plist"), "old contents");
    EXPECT_EQ(writable.entries(), std::vector<std::string>{"save.plist"});
    // An ASSERT, as the next line reads the first log entry.
    ASSERT_EQ(log.count(), 1u);
    EXPECT_NE(log.lines()[0].find("save.plist"), std::string::npos);
}

TEST_F(FileUtilsTest, AFailedFolderSyncAfterTheRenameStillCountsAsWritten)
{
    // The new bytes are in place once renamed; reporting failure would have
    // the caller hold and write again what is already on disk.
    struct Case {
        int error;
        bool logged;  // EINVAL: the file system cannot sync folders at all
    };
    // EIO is a real failure and is worth a log line, while EINVAL passes in silence. The write
    // reports success in both cases.
    const Case cases[] = {{EIO, true}, {EINVAL, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const std::string target = writable.file("save.plist");
        ASSERT_TRUE(FileUtils::writeFileAtomically(target, "old contents"));
        // Set only after the old contents are written, so that the fault meets just the write
        // under test.
        FileUtils::failFolderSyncForTesting(c.error);
        LogCapture log;
        EXPECT_TRUE(FileUtils::writeFileAtomically(target, "new contents"));
        FileUtils::failFolderSyncForTesting(0);
        EXPECT_EQ(writable.read("save.plist"), "new contents");
        EXPECT_EQ(writable.entries(), std::vector<std::string>{"save.plist"});
        ASSERT_EQ(log.count(), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_NE(log.lines()[0].find("save.plist"), std::string::npos);
            EXPECT_NE(log.lines()[0].find("syncing its folder failed"), std::string::npos);
        }
    }
}

TEST_F(FileUtilsTest, AtomicWriteFailsCleanlyWhenTheFolderIsMissingOrThePathIsRelative)
{
    LogCapture log;
    // Missing parent folders are not created; the write fails and logs one line. The relative path
    // below does the same, which makes two.
    EXPECT_FALSE(FileUtils::writeFileAtomically(writable.file("no/such/folder/x.plist"), "x"));
    EXPECT_FALSE(FileUtils::writeFileAtomically("relative.plist", "x"));
    EXPECT_EQ(log.count(), 2u);
}

TEST_F(FileUtilsTest, LinksLeadingOutOfTheRootsAreRefused)
{
    outside.write("secret.plist", "outside");
    outside.write("dir/inner.png", "outside");
    resources.write("inside.png", "inside");
    namespace fs = std::filesystem;
    fs::create_symlink(outside.file("secret.plist"), resources.file("secret.plist"));
    fs::create_directories(resources.file("action"));
    // Here the folder is the link and the file behind it is ordinary, so checking only the last
    // part of the path would miss it.
    fs::create_symlink(outside.file("dir"), resources.file("action/dir"));
    // The writable root follows the same rule as the resource root.
    fs::create_symlink(outside.file("secret.plist"), writable.file("save.plist"));
    // A link that stays inside is fine.
    fs::create_symlink(resources.file("inside.png"), resources.file("alias.png"));

    LogCapture log;
    std::string bytes;
    EXPECT_EQ(fu.fullPathForFilename("secret.plist"), "");
    EXPECT_FALSE(fu.getContents("secret.plist", bytes));
    EXPECT_EQ(fu.fullPathForFilename("dir/inner.png"), "") << "through a linked folder on a search path";
    EXPECT_FALSE(fu.isFileExist(resources.file("secret.plist")));
    EXPECT_FALSE(fu.getContents(fu.getWritablePath() + "save.plist", bytes));
    EXPECT_TRUE(log.contains("secret.plist"));
    // The result is the path of the link itself, not that of the file it points to.
    EXPECT_EQ(fu.fullPathForFilename("alias.png"), resources.file("alias.png"));
    ASSERT_TRUE(fu.getContents("alias.png", bytes));
    EXPECT_EQ(bytes, "inside");
}

TEST_F(FileUtilsTest, OnlyRegularFilesAreReadAndNothingBlocks)
{
    // Opening a FIFO for reading normally waits until something opens it for writing, so a plain
    // open would hang the test.
    ASSERT_EQ(::mkfifo(resources.file("pipe.plist").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(writable.file("save.plist").c_str(), 0644), 0);
    LogCapture log;
    std::string bytes;
    // Each of these would wait forever for a writer if the FIFO were opened
    // as a file.
    EXPECT_FALSE(fu.isFileExist("pipe.plist"));
    EXPECT_FALSE(fu.getContents(resources.file("pipe.plist"), bytes));
    EXPECT_FALSE(FileUtils::readFile(writable.file("save.plist"), bytes, 1024));
    // This device never reaches an end of file. It lies outside both roots, but readFile takes a
    // path as it is, so here the file's type is what stops the read.
    EXPECT_FALSE(FileUtils::readFile("/dev/zero", bytes, 1024));
    EXPECT_TRUE(log.contains("not a regular file"));
    // An atomic write puts a regular file in the FIFO's place.
    ASSERT_TRUE(FileUtils::writeFileAtomically(writable.file("save.plist"), "data"));
    ASSERT_TRUE(FileUtils::readFile(writable.file("save.plist"), bytes, 1024));
    EXPECT_EQ(bytes, "data");
}

TEST_F(FileUtilsTest, TemporariesOfInterruptedWritesAreRemovedAndNothingElse)
{
    writable.write("save.plist", "kept");
    // A temporary is known by its leading dot, the ".tmp-" and exactly six characters after it.
    // "notes.tmp-abcdef" lacks the dot, and "short" has only five characters.
    writable.write(".save.plist.tmp-a1B2c3", "torn");
    writable.write(".gunOpen.plist.tmp-ZZZZZZ", "torn");
    writable.write(".hidden", "kept");
    writable.write("notes.tmp-abcdef", "kept: not one of ours");
    writable.write(".x.tmp-short", "kept: wrong length");
    std::filesystem::create_symlink(outside.file("target"), writable.file(".link.plist.tmp-qwerty"));
    outside.write("target", "outside");

    // The two torn files and the link make three.
    EXPECT_EQ(FileUtils::removeStaleTemporaryFiles(writable.path()), 3);
    std::vector<std::string> left = writable.entries();
    // Directory order is unspecified, so the names are sorted before they are compared.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".hidden", ".x.tmp-short", "notes.tmp-abcdef", "save.plist"}));
    EXPECT_EQ(outside.read("target"), "outside") << "a link is removed, never followed";
    // A folder that does not exist counts as having nothing to remove.
    EXPECT_EQ(FileUtils::removeStaleTemporaryFiles(writable.file("missing/")), 0);
}

TEST_F(FileUtilsTest, TheNthWriteFailsOnceOrFromThenOn)
{
    const std::string target = writable.file("save.plist");
    // Nothing reads this capture; it only keeps the lines of the intended failures out of the test
    // output.
    LogCapture log;
    // Counting starts at this call: write 1 passes, write 2 fails, and the fault is then used up,
    // so write 3 passes.
    FileUtils::failNthWriteForTesting(2);
    EXPECT_TRUE(FileUtils::writeFileAtomically(target, "1"));
    EXPECT_FALSE(FileUtils::writeFileAtomically(target, "2"));
    EXPECT_TRUE(FileUtils::writeFileAtomically(target, "3"));
    // The count starts over, and with true the fault stays: "4" passes, then "5" and "6" both
    // fail.
    FileUtils::failNthWriteForTesting(2, true);
    EXPECT_TRUE(FileUtils::writeFileAtomically(target, "4"));
    EXPECT_FALSE(FileUtils::writeFileAtomically(target, "5"));
    EXPECT_FALSE(FileUtils::writeFileAtomically(target, "6"));
    // Zero switches the fault off, so the next write goes through.
    FileUtils::failNthWriteForTesting(0);
    EXPECT_TRUE(FileUtils::writeFileAtomically(target, "7"));
    EXPECT_EQ(writable.read("save.plist"), "7");
}

} // namespace
