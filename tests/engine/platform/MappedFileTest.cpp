/*
 * Checks that an opened mapping exposes the file's exact bytes, that moving it hands over the same
 * address, and that a failed open leaves the object closed.
 */
#include "engine/platform/MappedFile.h"

#include "tests/engine/platform/FileTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using engine::MappedFile;
using enginetest::TempDir;

TEST(MappedFile, HoldsTheWholeFileAndMovesWithoutCopying)
{
    TempDir dir;
    // The explicit length 9 keeps the embedded NUL, where a plain C string would end; the file is
    // 70009 bytes long.
    const std::string bytes = std::string("glyf\0loca", 9) + std::string(70000, 'x');
    dir.write("font.ttf", bytes);
    MappedFile file;
    ASSERT_TRUE(file.open(dir.file("font.ttf")));
    ASSERT_EQ(file.size(), bytes.size());
    EXPECT_EQ(std::string(static_cast<const char*>(file.data()), file.size()), bytes);

    const void* data = file.data();
    MappedFile moved(std::move(file));
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(moved.data(), data);
    MappedFile assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned.data(), data);
    EXPECT_EQ(assigned.size(), bytes.size());
}

TEST(MappedFile, RefusesWhatCannotBeMappedAndLeavesNothingOpen)
{
    TempDir dir;
    dir.write("empty.ttf", "");
    dir.write("sub/inner.ttf", "x");
    dir.write("kept.ttf", "abc");
    for (const char* name : {"missing.ttf", "empty.ttf", "sub"}) {
        // A good file is opened first, so the failing open has to drop a live mapping, not just
        // leave a fresh object empty.
        MappedFile file;
        ASSERT_TRUE(file.open(dir.file("kept.ttf")));
        EXPECT_FALSE(file.open(dir.file(name))) << name;
        EXPECT_FALSE(file.isOpen()) << name;
        EXPECT_EQ(file.size(), 0u) << name;
    }
}
