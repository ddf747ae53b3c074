/*
 * Loads sprite sheets through the shared SpriteFrameCache and checks the frames, pictures and log
 * lines that result. The fixture builds a temporary resource folder holding one picture and two
 * sheets and makes it the FileUtils root; tests then load by relative name or write further sheets
 * there. Frame cache, texture cache and autorelease pool are shared across tests, so TearDown
 * empties them in that order. Frames hold their textures, which is why several tests watch both
 * caches together.
 */
#include "engine/render/SpriteFrameCache.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/platform/FileTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace engine;
using enginetest::LogCapture;
using enginetest::TempDir;

namespace {

const std::string kPictures = std::string(RAVEL_FIXTURES_DIR) + "/pictures/";

// Both arguments are pasted in unescaped, so they must not hold characters special to XML. The
// texture name is read relative to the sheet's folder.
std::string sheetWithFrames(const std::string& frames, const std::string& texture = "sheet.png")
{
    return "<plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict><key>textureFileName</key><string>" + texture +
           "</string></dict></dict></plist>";
}

// The rect text goes in as given, normally {{x,y},{w,h}}, so a test can also pass malformed text.
std::string frameEntry(const std::string& name, const std::string& rect)
{
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect + "</string></dict>";
}

class SpriteFrameCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FileUtils::shared().setResourceRoot(resources.path());
        FileUtils::shared().setSearchPaths({});
        // Tests overwrite or delete these files, so they work on copies and leave the fixtures
        // folder untouched.
        for (const char* f : {"sheet.png", "sheet.plist", "sheet_old.plist"}) {
            std::filesystem::copy_file(kPictures + f, resources.file(f));
        }
    }
    void TearDown() override
    {
        // Frames go first because they hold references to textures; the pool is drained last to
        // let go of what is still pending there.
        frames.removeSpriteFrames();
        TextureCache::shared().removeAllTextures();
        AutoreleasePool::current().drain();
    }
    enginetest::FileUtilsState savedFiles;
    TempDir resources;
    SpriteFrameCache& frames = SpriteFrameCache::shared();
};

TEST_F(SpriteFrameCacheTest, ReadsFramesOfBothSheetLayouts)
{
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheet.plist"));
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheet_old.plist"));
    // sheet.plist alone gives 3 frames, so the old layout contributes the fourth.
    EXPECT_EQ(frames.count(), 4u);

    SpriteFrame* green = frames.spriteFrameByName("green.png");
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(green->getRect(), Rect(8, 0, 8, 4));
    EXPECT_TRUE(green->isRotated());
    EXPECT_EQ(green->getTexture(), TextureCache::shared().textureForKey("sheet.png"));
    EXPECT_EQ(green->getName(), "green.png");

    // The same picture area is described once in each layout, so equal results show that both are
    // read alike, including the fractional offset.
    for (const char* name : {"blue.png", "old_blue.png"}) {
        SpriteFrame* blue = frames.spriteFrameByName(name);
        ASSERT_NE(blue, nullptr) << name;
        EXPECT_EQ(blue->getRect(), Rect(12, 0, 4, 8)) << name;
        EXPECT_FALSE(blue->isRotated()) << name;
        EXPECT_EQ(blue->getOffset(), Vec2(1, -1.5f)) << name;
        EXPECT_EQ(blue->getOriginalSize(), Size(6, 10)) << name;
        EXPECT_EQ(blue->getTexture(), green->getTexture()) << name;
    }
    EXPECT_EQ(frames.spriteFrameByName("nothing.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, LoadingASheetAgainAddsNothingAndDoesNotTouchThePicture)
{
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheet.plist"));
    SpriteFrame* red = frames.spriteFrameByName("red.png");
    Texture2D* texture = red->getTexture();
    const unsigned generation = texture->getGeneration();
    // This drops the cache's own reference; the texture lives on because the red frame still holds
    // it, which the last check relies on.
    TextureCache::shared().removeAllTextures();
    resources.write("sheet.png", "gone bad");  // a reload would fail now

    LogCapture log;
    EXPECT_TRUE(frames.addSpriteFramesWithFile("sheet.plist"));
    EXPECT_TRUE(frames.addSpriteFramesWithFile(resources.file("sheet.plist")));  // same file, other spelling
    // A second attempt at reading the spoiled picture would have left a line here.
    EXPECT_EQ(log.count(), 0u);
    EXPECT_EQ(frames.count(), 3u);
    EXPECT_EQ(frames.spriteFrameByName("red.png"), red);
    EXPECT_EQ(red->getTexture()->getGeneration(), generation);
}

TEST_F(SpriteFrameCacheTest, SheetsInASubFolderFindTheirPictureThere)
{
    std::filesystem::create_directories(resources.file("action"));
    std::filesystem::copy_file(kPictures + "sheet.png", resources.file("action/N0.png"));
    // With the copy in the root gone, a sheet can succeed only by looking in its own folder.
    std::filesystem::remove(resources.file("sheet.png"));
    // Named by metadata relative to the sheet, and by the sheet's own name.
    resources.write("action/named.plist", sheetWithFrames(frameEntry("0.png", "{{0,0},{8,8}}"), "N0.png"));
    // There is no metadata block here, so the picture name has to come from the sheet: N0.plist
    // leads to N0.png.
    resources.write("action/N0.plist", "<plist><dict><key>frames</key><dict>" +
                                           frameEntry("1.png", "{{0,0},{4,4}}") + "</dict></dict></plist>");
    ASSERT_TRUE(frames.addSpriteFramesWithFile("action/named.plist"));
    ASSERT_TRUE(frames.addSpriteFramesWithFile("action/N0.plist"));

    SpriteFrame* zero = frames.spriteFrameByName("0.png");
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->getTexture()->getName(), "action/N0.png");
    // A frame also answers to its name prefixed with the sheet's folder, and it is the same
    // object, not a copy.
    EXPECT_EQ(frames.spriteFrameByName("action/0.png"), zero);
    ASSERT_NE(frames.spriteFrameByName("1.png"), nullptr);
    EXPECT_EQ(frames.spriteFrameByName("1.png")->getTexture(), zero->getTexture());
}

TEST_F(SpriteFrameCacheTest, BadFramesAreLeftOutWithALineNamingSheetAndFrame)
{
    // One row per way a rect can be refused. For outside.png, x 10 plus width 8 ends at 18, past
    // the 16 pixel wide picture. The row order matters, as the log lines are later matched by
    // index.
    const struct {
        const char* frame;
        const char* rect;
        const char* problem;
    } bad[] = {
        {"short.png", "{{0,0},{8}}", "malformed frame"},
        {"words.png", "{{a,b},{c,d}}", "malformed frame"},
        {"trailing.png", "{{0,0},{8,8}}x", "malformed frame"},
        {"infinite.png", "{{0,0},{inf,8}}", "malformed frame"},
        {"empty.png", "{{0,0},{0,8}}", "empty or negative"},
        {"outside.png", "{{10,0},{8,8}}", "outside the 16 x 8 picture"},
        {"negative.png", "{{-1,0},{4,4}}", "outside"},
    };
    std::string entries = frameEntry("good.png", "{{0,0},{8,8}}");
    for (const auto& b : bad) {
        entries += frameEntry(b.frame, b.rect);
    }
    // An entry whose value is a string instead of a dict accounts for the extra line in the count
    // below.
    entries += "<key>notdict.png</key><string>x</string>";
    resources.write("bad.plist", sheetWithFrames(entries));

    LogCapture log;
    // False means that something was left out, not that nothing was loaded: good.png is in the
    // cache all the same.
    EXPECT_FALSE(frames.addSpriteFramesWithFile("bad.plist"));
    EXPECT_EQ(frames.count(), 1u);
    EXPECT_NE(frames.spriteFrameByName("good.png"), nullptr);
    // Fatal on purpose, since the loop below indexes the log lines.
    ASSERT_EQ(log.count(), std::size(bad) + 1);
    for (std::size_t i = 0; i < std::size(bad); ++i) {
        const std::string& line = log.lines()[i];
        EXPECT_NE(line.find("bad.plist"), std::string::npos) << line;
        EXPECT_NE(line.find(bad[i].frame), std::string::npos) << line;
        EXPECT_NE(line.find(bad[i].problem), std::string::npos) << line;
    }
}

TEST_F(SpriteFrameCacheTest, MissingSheetsAndPicturesFailWithALogLine)
{
    resources.write("nopicture.plist", sheetWithFrames(frameEntry("a.png", "{{0,0},{1,1}}"), "absent.png"));
    resources.write("noframes.plist", "<plist><dict/></plist>");
    for (const char* sheet : {"absent.plist", "nopicture.plist", "noframes.plist"}) {
        LogCapture log;
        EXPECT_FALSE(frames.addSpriteFramesWithFile(sheet)) << sheet;
        EXPECT_TRUE(log.contains(sheet)) << sheet;
    }
    // The cast gives the null a type, so that the overload taking a ready picture is called.
    EXPECT_FALSE(frames.addSpriteFramesWithFile("sheet.plist", static_cast<Texture2D*>(nullptr)));
    EXPECT_EQ(frames.count(), 0u);
}

} // namespace

TEST_F(SpriteFrameCacheTest, ASheetInUseIsKeptAndAnUnusedOneDroppedAndReadAgainOnRequest)
{
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheet.plist"));
    // References still pending in the pool could count as use and keep the sheet alive.
    AutoreleasePool::current().drain();
    const std::size_t loaded = frames.count();
    ASSERT_GT(loaded, 0u);
    TextureCache& textures = TextureCache::shared();
    ASSERT_EQ(textures.count(), 1u);
    // Frames must be purged before textures: while frames exist they hold the texture, and it
    // would survive the second call. The result counts sheets, not frames.
    const auto purge = [&] {
        const std::size_t sheets = frames.removeUnusedSpriteFrames();
        textures.removeUnusedTextures();
        return sheets;
    };

    // A node showing the picture, or holding one of the frames, keeps it all.
    Texture2D* picture = frames.spriteFrameByName("red.png")->getTexture();
    picture->retain();
    EXPECT_EQ(purge(), 0u);
    picture->release();
    // Holding one frame is enough to keep its whole sheet, as the unchanged count shows.
    SpriteFrame* held = frames.spriteFrameByName("red.png");
    held->retain();
    EXPECT_EQ(purge(), 0u);
    held->release();
    EXPECT_EQ(frames.count(), loaded);
    EXPECT_EQ(textures.count(), 1u);

    // From here on picture and held must not be used, because nothing keeps their objects alive
    // any more.
    EXPECT_EQ(purge(), 1u);
    EXPECT_EQ(frames.count(), 0u);
    EXPECT_EQ(textures.count(), 0u);
    EXPECT_EQ(frames.spriteFrameByName("red.png"), nullptr);

    // The purge must also forget that the sheet was loaded. Otherwise the shortcut for repeated
    // loads would return true and add no frames.
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheet.plist"));
    EXPECT_EQ(frames.count(), loaded);
    EXPECT_NE(frames.spriteFrameByName("red.png"), nullptr);
}
