/*
 * These tests check how the resource folder is found: first the list of candidate paths, which is
 * worked out from the executable's folder and an XDG-style search path, then the search through
 * real folders for one that holds a marker file. Each search test builds its tree in a temporary
 * folder that is deleted with the TempTree object.
 */
#include "engine/host/ResourceLocator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace engine;

namespace {

struct TempTree {
    fs::path root;
    TempTree()
    {
        std::string pattern = (fs::temp_directory_path() / "ravel-locator-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's own writable
        // buffer.
        root = ::mkdtemp(pattern.data());
    }
    ~TempTree() { fs::remove_all(root); }
    // Makes a folder that counts as a resource pack because it holds the marker; dir makes one
    // without it.
    std::string pack(const std::string& folder) const
    {
        fs::create_directories(root / folder);
        std::ofstream(root / folder / "marker.plist") << "x";
        return (root / folder).string();
    }
    std::string dir(const std::string& folder) const
    {
        fs::create_directories(root / folder);
        return (root / folder).string();
    }
};

} // namespace

TEST(ResourceLocator, CandidatesInOrder)
{
    // The relative entry is skipped and the trailing slash of "/b/" does not double up.
    EXPECT_EQ(resourceFolderCandidates("/opt/game/bin", "/a:relative:/b/"),
              (std::vector<std::string>{"/opt/game/bin/Resources", "/opt/game/share/ravelhold", "/a/ravelhold",
                                        "/b/ravelhold"}));
    // The XDG default when the variable is unset or empty.
    EXPECT_EQ(resourceFolderCandidates("", ""),
              (std::vector<std::string>{"/usr/local/share/ravelhold", "/usr/share/ravelhold"}));
    EXPECT_EQ(resourceFolderCandidates("", nullptr), resourceFolderCandidates("", ""));
}

TEST(ResourceLocator, FindsTheBuildTreeThenTheInstalledTreeThenXdg)
{
    // Packs are added from lowest to highest priority, so each new one must win over those already
    // there.
    TempTree tree;
    const std::string bin = tree.dir("prefix/bin");
    const std::string xdg = tree.pack("xdg/ravelhold");
    const std::string xdgDirs = tree.dir("empty") + ":" + (tree.root / "xdg").string();
    EXPECT_EQ(findResourceFolder(bin, xdgDirs.c_str(), "marker.plist"), xdg);

    // A folder without the marker is no pack, wherever it is.
    tree.dir("prefix/share/ravelhold");
    EXPECT_EQ(findResourceFolder(bin, xdgDirs.c_str(), "marker.plist"), xdg);

    const std::string installed = tree.pack("prefix/share/ravelhold");
    EXPECT_EQ(findResourceFolder(bin, xdgDirs.c_str(), "marker.plist"), installed);

    const std::string buildTree = tree.pack("prefix/bin/Resources");
    EXPECT_EQ(findResourceFolder(bin, xdgDirs.c_str(), "marker.plist"), buildTree);

    EXPECT_EQ(findResourceFolder(tree.dir("nowhere"), tree.dir("empty").c_str(), "marker.plist"), "");
}

TEST(ResourceLocator, ExecutableDirectoryIsThisTestsFolder)
{
    const std::string dir = executableDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_TRUE(fs::exists(fs::path(dir) / "test_engine_host"));
}
