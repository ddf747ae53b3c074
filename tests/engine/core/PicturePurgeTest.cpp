/*
 * Checks which idle pictures a purge drops under a byte budget, using several copies of one image
 * file so that each costs the same. The order in which pictures were last wanted decides who goes
 * first, and asking for a picture or for a sprite frame renews its place. Both caches are shared
 * singletons, so the fixture empties them and restores the budget after each test.
 */
#include "engine/core/Director.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/platform/FileTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace engine;
using enginetest::TempDir;

namespace {

const std::string kPictures = std::string(RAVEL_FIXTURES_DIR) + "/pictures/";
// Every picture here is a copy of sheet.png, none is drawn: each holds its
// file's bytes.
const std::size_t kPictureBytes = std::filesystem::file_size(kPictures + "sheet.png");

class PicturePurgeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FileUtils::shared().setResourceRoot(resources.path());
        // No extra search paths, so names resolve against the temporary resource root.
        FileUtils::shared().setSearchPaths({});
        std::filesystem::copy_file(kPictures + "sheet.plist", resources.file("sheet.plist"));
        for (const char* copy : {"sheet.png", "a.png", "b.png"}) {
            std::filesystem::copy_file(kPictures + "sheet.png", resources.file(copy));
        }
    }
    void TearDown() override
    {
        textures.setIdlePictureBudget(savedBudget);
        // Frames go before the textures they were cut from, and the drain then frees what the pool
        // still holds.
        frames.removeSpriteFrames();
        textures.removeAllTextures();
        AutoreleasePool::current().drain();
    }
    enginetest::FileUtilsState savedFiles;
    TempDir resources;
    TextureCache& textures = TextureCache::shared();
    SpriteFrameCache& frames = SpriteFrameCache::shared();
    // Read while the fixture is built, before a test body changes the budget.
    const std::size_t savedBudget = TextureCache::shared().idlePictureBudget();
};

TEST_F(PicturePurgeTest, ThePicturesWantedLastStayUndecodedAgainWithinTheBudget)
{
    ASSERT_NE(textures.addImage("a.png"), nullptr);
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheet.plist"));
    Texture2D* b = textures.addImage("b.png");
    ASSERT_NE(b, nullptr);
    // The sheet is wanted last: a frame of it is handed out.
    ASSERT_NE(frames.spriteFrameByName("red.png"), nullptr);
    const std::size_t sheetFrames = frames.count();
    // References left in the pool would make pictures count as in use; after the drain the purge
    // can judge them idle.
    AutoreleasePool::current().drain();

    // The order of last use is a.png, b.png, sheet. Three idle pictures against room for two means
    // that just a.png goes.
    textures.setIdlePictureBudget(2 * kPictureBytes);
    EXPECT_EQ(Director::purgeUnusedPictures(), 1u);
    EXPECT_EQ(textures.textureForKey("a.png"), nullptr);
    // The same pointer shows that b.png was not decoded again. The call also renews b.png, which
    // leaves the sheet as the oldest once a.png is back.
    EXPECT_EQ(textures.addImage("b.png"), b);
    EXPECT_EQ(frames.count(), sheetFrames);

    // Wanted again, a.png is decoded anew and now the sheet is the oldest.
    ASSERT_NE(textures.addImage("a.png"), nullptr);
    AutoreleasePool::current().drain();
    EXPECT_EQ(Director::purgeUnusedPictures(), 1u);
    // Purging the sheet's texture takes its sprite frames with it, so a lookup by frame name finds
    // nothing.
    EXPECT_EQ(frames.count(), 0u);
    EXPECT_EQ(frames.spriteFrameByName("red.png"), nullptr);
    EXPECT_EQ(textures.count(), 2u);

    textures.setIdlePictureBudget(0);
    EXPECT_EQ(Director::purgeUnusedPictures(), 2u);
    EXPECT_EQ(textures.count(), 0u);
}

TEST_F(PicturePurgeTest, PicturesInUseStayAndTakeNothingFromTheBudget)
{
    Texture2D* shown = textures.addImage("a.png");
    ASSERT_NE(shown, nullptr);
    // This reference is what marks a.png as in use during the purge.
    shown->retain();
    ASSERT_NE(textures.addImage("b.png"), nullptr);
    AutoreleasePool::current().drain();

    // Room for one picture: idle b.png fills it exactly. Were a.png counted as well, the total
    // would be two and something would have to go.
    textures.setIdlePictureBudget(kPictureBytes);
    EXPECT_EQ(Director::purgeUnusedPictures(), 0u);
    EXPECT_EQ(textures.count(), 2u);
    shown->release();
}

} // namespace
