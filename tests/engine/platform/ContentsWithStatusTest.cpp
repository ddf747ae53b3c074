#include "engine/platform/FileUtils.h"

#include "tests/engine/platform/FileTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

using engine::FileUtils;
using enginetest::LogCapture;
using enginetest::TempDir;

namespace {

struct Read {
    bool ok = false;
    std::string bytes;
    std::string path;
    std::vector<std::string> log;
};

// The reading with the file's status must find, refuse and log exactly as
// getContents does, whichever way it opens the file.
TEST(ContentsWithStatusTest, FindsRefusesAndLogsAsGetContents)
{
    namespace fs = std::filesystem;
    enginetest::FileUtilsState savedFiles;
    TempDir resources;
    TempDir writable;
    TempDir outside;
    FileUtils& fu = FileUtils::shared();
    fu.setResourceRoot(resources.path());
    fu.setSearchPaths({"action/", "bulletEffect/"});
    fu.setWritablePath(writable.path());

    resources.write("root.plist", "root");
    resources.write("action/run.plist", "run");
    resources.write("bulletEffect/hit.plist", "hit");
    // A folder where a file could be: the next search path is tried.
    fs::create_directories(resources.file("action/shadowed.plist"));
    resources.write("bulletEffect/shadowed.plist", "later");
    // A link out of the root on an earlier search path is refused, not
    // passed over for a later file of that name.
    outside.write("secret.plist", "outside");
    fs::create_symlink(outside.file("secret.plist"), resources.file("action/linked.plist"));
    resources.write("bulletEffect/linked.plist", "later");
    // Links that stay inside are followed, written relative or absolute.
    fs::create_symlink("root.plist", resources.file("relative.plist"));
    fs::create_symlink(resources.file("root.plist"), resources.file("absolute.plist"));
    ASSERT_EQ(::mkfifo(resources.file("pipe.plist").c_str(), 0644), 0);
    writable.write("save.plist", "save");

    const std::vector<std::string> names = {
        "root.plist",      "run.plist",      "hit.plist",     "action/run.plist", "shadowed.plist",
        "linked.plist",    "relative.plist", "absolute.plist", "pipe.plist",       "missing.plist",
        "../escape.plist", "",               resources.file("root.plist"),        writable.file("save.plist"),
        outside.file("secret.plist"),
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Read expected;
        Read got;
        struct stat st {};
        {
            LogCapture log;
            expected.ok = fu.getContents(name, expected.bytes, 1024, expected.path);
            expected.log = log.lines();
        }
        {
            LogCapture log;
            got.ok = fu.getContentsWithStatus(name, got.bytes, 1024, got.path, st);
            got.log = log.lines();
        }
        EXPECT_EQ(got.ok, expected.ok);
        EXPECT_EQ(got.bytes, expected.bytes);
        EXPECT_EQ(got.path, expected.path);
        EXPECT_EQ(got.log, expected.log);
        struct stat onDisk {};
        if (got.ok && ::stat(got.path.c_str(), &onDisk) == 0) {
            EXPECT_EQ(st.st_ino, onDisk.st_ino);
            EXPECT_EQ(st.st_size, onDisk.st_size);
            EXPECT_TRUE(S_ISREG(st.st_mode));
        }
    }
}

// The root opened once is not held over a change of root.
TEST(ContentsWithStatusTest, FollowsAChangeOfResourceRoot)
{
    enginetest::FileUtilsState savedFiles;
    TempDir first;
    TempDir second;
    first.write("a.plist", "first");
    second.write("a.plist", "second");
    FileUtils& fu = FileUtils::shared();
    std::string bytes;
    std::string path;
    struct stat st {};
    fu.setResourceRoot(first.path());
    ASSERT_TRUE(fu.getContentsWithStatus("a.plist", bytes, 1024, path, st));
    EXPECT_EQ(bytes, "first");
    fu.setResourceRoot(second.path());
    ASSERT_TRUE(fu.getContentsWithStatus("a.plist", bytes, 1024, path, st));
    EXPECT_EQ(bytes, "second");
    EXPECT_EQ(path, second.file("a.plist"));
}

} // namespace
