// Content read through a resource source (how a phone reads the APK's
// assets) instead of the disk, and the folder source on the disk.
#include "engine/platform/FileUtils.h"
#include "engine/platform/ResourceSource.h"

#include "tests/engine/platform/FileTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using engine::FileUtils;
using enginetest::LogCapture;
using enginetest::TempDir;

namespace {

// An archive in memory; remembers what it was asked for.
class MemorySource : public engine::ResourceSource {
public:
    std::string root() const override { return "/android_asset/"; }
    bool isFile(const std::string& name) const override
    {
        // Recorded before the lookup, so names that are not found are remembered too.
        asked.push_back(name);
        return files.count(name) != 0;
    }
    bool read(const std::string& name, std::string& out, std::size_t maxBytes, std::string& error) const override
    {
        asked.push_back(name);
        const auto found = files.find(name);
        if (found == files.end()) {
            error = "no such asset";
            return false;
        }
        // A file of exactly maxBytes passes. The failure paths leave out untouched, so a caller
        // that promises an empty result has to clear it itself.
        if (found->second.size() > maxBytes) {
            error = "too large";
            return false;
        }
        out = found->second;
        return true;
    }

    std::map<std::string, std::string> files;
    mutable std::vector<std::string> asked;
};

// Puts a MemorySource, one search path and a temporary writable folder into the shared FileUtils.
// savedFiles is the first member, so it is constructed before SetUp changes that shared object and
// destroyed after the other members.
class ResourceSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        source->files = {{"a.plist", "root"}, {"action/run.png", "run"}, {"big.bin", std::string(64, 'x')}};
        fu.setSearchPaths({"action/"});
        fu.setWritablePath(writable.path());
        fu.setResourceSource(source);
    }

    enginetest::FileUtilsState savedFiles;
    FileUtils& fu = FileUtils::shared();
    // The test keeps its own reference, so it can still change files and read asked after handing
    // the source to FileUtils.
    std::shared_ptr<MemorySource> source = std::make_shared<MemorySource>();
    TempDir writable;
};

TEST_F(ResourceSourceTest, ResourceNamesAreFoundAndReadThroughTheSource)
{
    EXPECT_EQ(fu.getResourceRoot(), "/android_asset/");
    // There is no run.png at the root; the search path supplies the folder, giving
    // "/android_asset/" + "action/" + "run.png".
    EXPECT_EQ(fu.fullPathForFilename("run.png"), "/android_asset/action/run.png");
    EXPECT_TRUE(fu.isFileExist("a.plist"));
    EXPECT_FALSE(fu.isFileExist("missing.png"));

    std::string bytes;
    ASSERT_TRUE(fu.getContents("run.png", bytes));
    EXPECT_EQ(bytes, "run");
    // Code that resolved a path first and reads it later goes through the source too.
    ASSERT_TRUE(FileUtils::readFile(fu.fullPathForFilename("a.plist"), bytes, 100));
    EXPECT_EQ(bytes, "root");
}

TEST_F(ResourceSourceTest, FailuresNameTheFileAndNothingEscapesTheRoot)
{
    LogCapture log;
    // Starts non-empty to show that a failed read clears the output, which MemorySource does not
    // do.
    std::string bytes = "stale";
    EXPECT_FALSE(FileUtils::readFile("/android_asset/big.bin", bytes, 10));
    EXPECT_EQ(bytes, "");
    EXPECT_TRUE(log.contains("/android_asset/big.bin")) << log.lines().back();
    EXPECT_TRUE(log.contains("too large"));

    // Forgets earlier requests, so an empty list afterwards proves both paths were turned down
    // before the source was consulted.
    source->asked.clear();
    EXPECT_FALSE(fu.getContents("../etc/passwd", bytes));
    EXPECT_FALSE(fu.isFileExist("/etc/passwd"));
    // The message is only evaluated when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(source->asked.empty()) << "the source was asked for " << source->asked.front();
}

TEST_F(ResourceSourceTest, SavesStayOnTheDiskAndAFolderRootDropsTheSource)
{
    const std::string save = fu.getWritablePath() + "save.plist";
    ASSERT_TRUE(FileUtils::writeFileAtomically(save, "coins"));
    std::string bytes;
    // The memory source is still installed and holds no save.plist, so these bytes can only come
    // from the disk.
    ASSERT_TRUE(fu.getContents(save, bytes));
    EXPECT_EQ(bytes, "coins");

    TempDir folder;
    // The same name as in the memory source but other content: "disk" instead of "root" tells
    // which one answered.
    folder.write("a.plist", "disk");
    fu.setResourceRoot(folder.path());
    ASSERT_TRUE(fu.getContents("a.plist", bytes));
    EXPECT_EQ(bytes, "disk");
}

TEST(DirectoryResourceSourceTest, ReadsFilesAndRefusesFoldersAndOversizedFiles)
{
    TempDir folder;
    folder.write("action/run.png", "run");
    folder.write("big.bin", std::string(100, 'x'));
    engine::DirectoryResourceSource source(folder.path());
    EXPECT_EQ(source.root().back(), '/');
    EXPECT_TRUE(source.isFile("action/run.png"));
    EXPECT_FALSE(source.isFile("action"));

    std::string bytes;
    std::string error;
    ASSERT_TRUE(source.read("action/run.png", bytes, 10, error)) << error;
    EXPECT_EQ(bytes, "run");
    // 100 bytes against a limit of 99, one too many. bytes still holds "run" from the read above,
    // so the next check shows it is cleared.
    EXPECT_FALSE(source.read("big.bin", bytes, 99, error));
    EXPECT_EQ(bytes, "");
    EXPECT_NE(error.find("limit"), std::string::npos) << error;
    EXPECT_FALSE(source.read("action", bytes, 99, error));
    EXPECT_FALSE(source.read("missing", bytes, 99, error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

} // namespace
