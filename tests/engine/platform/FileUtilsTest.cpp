#include "engine/platform/FileUtils.h"

#include "tests/engine/platform/FileTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

using engine::FileUtils;
using enginetest::LogCapture;
using enginetest::TempDir;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fu.setResourceRoot(resources.path());
        fu.setSearchPaths({"action/", "bulletEffect/"});
        fu.setWritablePath(writable.path());
    }
    void TearDown() override { FileUtils::setWriteFaultHookForTesting(nullptr); }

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

    EXPECT_EQ(fu.getSearchPaths().front(), "");
    EXPECT_EQ(fu.fullPathForFilename("a.png"), resources.file("a.png"));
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
    const std::string refused[] = {
        "../secret.txt",
        "action/../../secret.txt",
        "action/..",
        outside.file("secret.txt"),
        resources.path() + "../" + "secret.txt",
    };
    for (const std::string& name : refused) {
        LogCapture log;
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
    EXPECT_FALSE(fu.getContents("data.bin", out, 6));
    EXPECT_TRUE(log.contains("limit"));
    EXPECT_TRUE(fu.getContents("data.bin", out, 7));
}

TEST_F(FileUtilsTest, WritablePathDefaultsFollowXdgThenHomeAndAreCreated)
{
    TempDir home;
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const std::string savedHome = oldHome ? oldHome : "";

    ::setenv("XDG_DATA_HOME", (home.path() + "xdg").c_str(), 1);
    fu.setWritablePath("");
    EXPECT_EQ(fu.getWritablePath(), home.path() + "xdg/ravelhold/");
    EXPECT_TRUE(std::filesystem::is_directory(home.path() + "xdg/ravelhold"));

    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", (home.path() + "h").c_str(), 1);
    fu.setWritablePath("");
    EXPECT_EQ(fu.getWritablePath(), home.path() + "h/.local/share/ravelhold/");
    EXPECT_TRUE(std::filesystem::is_directory(home.path() + "h/.local/share/ravelhold"));

    fu.setWritablePath(home.path() + "custom");  // no trailing slash given
    EXPECT_EQ(fu.getWritablePath(), home.path() + "custom/");

    if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (oldHome) ::setenv("HOME", savedHome.c_str(), 1); else ::unsetenv("HOME");
}

TEST_F(FileUtilsTest, AtomicWriteReplacesTheFileAndLeavesNoTemporary)
{
    const std::string target = writable.file("save.plist");
    ASSERT_TRUE(FileUtils::writeFileAtomically(target, "first"));
    ASSERT_TRUE(FileUtils::writeFileAtomically(target, "second"));
    EXPECT_EQ(writable.read("save.plist"), "second");
    EXPECT_EQ(writable.entries(), std::vector<std::string>{"save.plist"});
}

TEST_F(FileUtilsTest, AnInterruptedWriteKeepsTheOldFileAndRemovesTheTemporary)
{
    const std::string target = writable.file("save.plist");
    ASSERT_TRUE(FileUtils::writeFileAtomically(target, "old contents"));

    std::string seenTemporary;
    std::string temporaryContents;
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
    EXPECT_EQ(std::filesystem::path(seenTemporary).parent_path(), std::filesystem::path(target).parent_path());
    EXPECT_EQ(writable.read("save.plist"), "old contents");
    EXPECT_EQ(writable.entries(), std::vector<std::string>{"save.plist"});
    ASSERT_EQ(log.count(), 1u);
    EXPECT_NE(log.lines()[0].find("save.plist"), std::string::npos);
}

TEST_F(FileUtilsTest, AtomicWriteFailsCleanlyWhenTheFolderIsMissingOrThePathIsRelative)
{
    LogCapture log;
    EXPECT_FALSE(FileUtils::writeFileAtomically(writable.file("no/such/folder/x.plist"), "x"));
    EXPECT_FALSE(FileUtils::writeFileAtomically("relative.plist", "x"));
    EXPECT_EQ(log.count(), 2u);
}

} // namespace
