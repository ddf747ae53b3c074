#include "engine/render/TextureCache.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ImageLoader.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/platform/FileTestSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <cstring>

using namespace engine;
using enginetest::LogCapture;
using enginetest::TempDir;

namespace {

using Pixel = std::array<std::uint8_t, 4>;

// Writes a picture whose pixel (x, y) is pixel(x, y), row 0 at the top.
template <class F>
bool savePicture(const std::string& path, int w, int h, F pixel, bool jpeg = false)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Pixel p = pixel(x, y);
            std::memcpy(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4, p.data(), 4);
        }
    }
    const int rc = jpeg ? IMG_SaveJPG(s, path.c_str(), 95) : IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return rc == 0;
}

Pixel at(const Texture2D* t, int x, int y)
{
    const std::uint8_t* p = t->getPixels().data() + (static_cast<std::size_t>(y) * t->getPixelsWide() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

Pixel quadrants(int x, int y)
{
    // Top left opaque red, top right half-transparent green, bottom fully
    // transparent white (straight alpha keeps the colour).
    if (y < 2) return x < 3 ? Pixel{255, 0, 0, 255} : Pixel{0, 255, 0, 128};
    return Pixel{255, 255, 255, 0};
}

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FileUtils::shared().setResourceRoot(resources.path());
        FileUtils::shared().setSearchPaths({"action/"});
        ASSERT_TRUE(savePicture(resources.file("quad.png"), 5, 4, quadrants));
    }
    void TearDown() override
    {
        cache.removeAllTextures();
        AutoreleasePool::current().drain();
    }
    enginetest::FileUtilsState savedFiles;
    TempDir resources;
    TextureCache& cache = TextureCache::shared();
};

TEST_F(TextureCacheTest, DecodesPngIntoStraightRgbaWithRowZeroAtTheTop)
{
    Texture2D* t = cache.addImage("quad.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 5);
    EXPECT_EQ(t->getPixelsHigh(), 4);
    EXPECT_EQ(t->getContentSize(), Size(5, 4));
    EXPECT_EQ(t->getName(), "quad.png");
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {2, 1}, {3, 0}, {4, 1}, {0, 3}, {4, 2}}) {
        EXPECT_EQ(at(t, x, y), quadrants(x, y)) << x << "," << y;
    }
}

TEST_F(TextureCacheTest, DecodesJpegFromASubFolder)
{
    std::filesystem::create_directories(resources.file("action"));
    ASSERT_TRUE(savePicture(resources.file("action/bg.jpg"), 16, 8,
                            [](int, int) { return Pixel{200, 40, 40, 255}; }, true));
    Texture2D* t = cache.addImage("bg.jpg");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 16);
    EXPECT_EQ(t->getPixelsHigh(), 8);
    const Pixel p = at(t, 7, 3);
    EXPECT_NEAR(p[0], 200, 8);
    EXPECT_NEAR(p[1], 40, 8);
    EXPECT_EQ(p[3], 255);
}

TEST_F(TextureCacheTest, SharesTexturesByNameAndGivesNullWithOneLineForBadPictures)
{
    Texture2D* a = cache.addImage("quad.png");
    EXPECT_EQ(cache.addImage("quad.png"), a);
    EXPECT_EQ(cache.textureForKey("quad.png"), a);
    EXPECT_EQ(cache.count(), 1u);

    resources.write("garbage.png", "definitely not a picture");
    resources.write("empty.png", "");
    for (const char* name : {"missing.png", "garbage.png", "empty.png"}) {
        LogCapture log;
        EXPECT_EQ(cache.addImage(name), nullptr) << name;
        ASSERT_EQ(log.count(), 1u) << name;
        EXPECT_NE(log.lines()[0].find(name), std::string::npos) << log.lines()[0];
    }
    EXPECT_EQ(cache.count(), 1u);
}

TEST_F(TextureCacheTest, RefusesPicturesDeclaringAnAbsurdSizeBeforeDecoding)
{
    // A valid PNG signature and header chunk claiming 100000 x 100000 pixels.
    std::string bomb("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    bomb += std::string("\x00\x01\x86\xa0\x00\x01\x86\xa0\x08\x06\x00\x00\x00", 13);
    bomb += std::string(4, '\0');
    resources.write("bomb.png", bomb);
    LogCapture log;
    EXPECT_EQ(cache.addImage("bomb.png"), nullptr);
    ASSERT_EQ(log.count(), 1u);
    EXPECT_NE(log.lines()[0].find("100000 x 100000"), std::string::npos) << log.lines()[0];
}

TEST_F(TextureCacheTest, RemovingAllTexturesDropsOnlyTheCachesReferences)
{
    Texture2D* used = cache.addImage("quad.png");
    ASSERT_NE(used, nullptr);
    RefPtr<Texture2D> sprite(used);  // a live sprite holding it
    AutoreleasePool::current().drain();

    cache.removeAllTextures();
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_EQ(cache.textureForKey("quad.png"), nullptr);
    EXPECT_EQ(sprite->getReferenceCount(), 1u);
    EXPECT_EQ(sprite->getPixelsWide(), 5);  // still alive and whole

    Texture2D* fresh = cache.addImage("quad.png");
    EXPECT_NE(fresh, nullptr);
    EXPECT_NE(fresh, sprite.get());
}

TEST_F(TextureCacheTest, ReloadRedecodesIntoTheSameObjects)
{
    Texture2D* t = cache.addImage("quad.png");
    ASSERT_NE(t, nullptr);
    const unsigned generation = t->getGeneration();
    ASSERT_TRUE(savePicture(resources.file("quad.png"), 2, 3, [](int, int) { return Pixel{1, 2, 3, 4}; }));

    cache.reloadAllTextures();
    EXPECT_EQ(cache.textureForKey("quad.png"), t);
    EXPECT_EQ(t->getPixelsWide(), 2);
    EXPECT_EQ(t->getPixelsHigh(), 3);
    EXPECT_EQ(at(t, 1, 2), (Pixel{1, 2, 3, 4}));
    EXPECT_NE(t->getGeneration(), generation);

    // A picture that went bad keeps the pixels it had.
    resources.write("quad.png", "broken");
    LogCapture log;
    cache.reloadAllTextures();
    EXPECT_EQ(log.count(), 1u);
    EXPECT_EQ(t->getPixelsWide(), 2);
}

} // namespace
