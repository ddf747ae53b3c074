/*
 * Follows pictures from file to pixels through the shared TextureCache. Adding a picture checks
 * its header and keeps the file's bytes; decoding waits until something calls getPixels, be it a
 * renderer that paints or the at helper here. Checks on the undecoded state must therefore come
 * before any use of at. Test pictures are written by savePicture from a pixel function, and the
 * same function often serves as the expected value. The fixture points FileUtils at a temporary
 * folder and afterwards empties the cache and the autorelease pool.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ImageLoader.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/platform/FileTestSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

using namespace engine;
using enginetest::LogCapture;
using enginetest::TempDir;

namespace {

using Pixel = std::array<std::uint8_t, 4>;

// Writes a picture whose pixel (x, y) is pixel(x, y), row 0 at the top.
template <class F>
bool savePicture(const std::string& path, int w, int h, F pixel, bool jpeg = false)
{
    // RGBA32 means the bytes R, G, B, A in memory order on any platform, which is what lets a
    // Pixel be copied in as it is.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Pixel p = pixel(x, y);
            // Rows are stepped by pitch because SDL may pad them beyond w * 4 bytes.
            std::memcpy(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4, p.data(), 4);
        }
    }
    // JPEG is lossy even at quality 95 and stores no alpha, so tests that use it compare with a
    // tolerance.
    const int rc = jpeg ? IMG_SaveJPG(s, path.c_str(), 95) : IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return rc == 0;
}

// Decodes the picture if that has not happened yet. Coordinates are not checked; in a picture 5
// wide, pixel (4, 1) starts at byte (5 + 4) * 4 = 36.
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
        // Lets a bare file name also be found in the action folder, which the JPEG test depends
        // on.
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
    // The points lie on both sides of the borders at x = 3 and y = 2, so a flipped or shifted
    // picture shows. Premultiplied alpha would show at (3, 0), where green would be 128 instead of
    // 255.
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
    // Not found, not a picture and no bytes at all: each must give null and exactly one line
    // naming the file.
    for (const char* name : {"missing.png", "garbage.png", "empty.png"}) {
        LogCapture log;
        EXPECT_EQ(cache.addImage(name), nullptr) << name;
        ASSERT_EQ(log.count(), 1u) << name;
        EXPECT_NE(log.lines()[0].find(name), std::string::npos) << log.lines()[0];
    }
    // Failures leave no entry behind; quad.png is still the only one.
    EXPECT_EQ(cache.count(), 1u);
}

TEST_F(TextureCacheTest, RefusesPicturesDeclaringAnAbsurdSizeBeforeDecoding)
{
    // A valid PNG signature and header chunk claiming 100000 x 100000 pixels.
    std::string bomb("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // The bytes 00 01 86 A0 are 100000, once for width and once for height; at 4 bytes a pixel the
    // decoded picture would take 40 GB. The explicit lengths are needed because the data contains
    // NULs.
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
    // Without this the pool could still hold a reference, and the count of 1 expected below would
    // not be reached.
    AutoreleasePool::current().drain();

    cache.removeAllTextures();
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_EQ(cache.textureForKey("quad.png"), nullptr);
    EXPECT_EQ(sprite->getReferenceCount(), 1u);
    EXPECT_EQ(sprite->getPixelsWide(), 5);  // still alive and whole

    Texture2D* fresh = cache.addImage("quad.png");
    EXPECT_NE(fresh, nullptr);
    // The old texture is still alive, so its address can't be reused and a different pointer
    // really means a new object.
    EXPECT_NE(fresh, sprite.get());
}

// Draws the whole picture once, 1:1 at the origin.
void drawOnce(Renderer& renderer, const Texture2D* t)
{
    const float w = static_cast<float>(t->getPixelsWide());
    const float h = static_cast<float>(t->getPixelsHigh());
    const Color4B white(255, 255, 255, 255);
    // Texture v runs against y: corners at y = 0 have v = 1 and those at y = h have v = 0, so the
    // picture's top row lands at the largest y.
    const Vertex corners[4] = {{Vec2(0, 0), Vec2(0, 1), white},
                               {Vec2(w, 0), Vec2(1, 1), white},
                               {Vec2(0, h), Vec2(0, 0), white},
                               {Vec2(w, h), Vec2(1, 0), white}};
    renderer.setViewport(16, 16, Size(16, 16));
    renderer.beginFrame(Color4B(0, 0, 0, 255));
    renderer.drawQuad(t, corners, DrawInfo{"sprite", t->getName()});
    renderer.endFrame();
}

TEST_F(TextureCacheTest, APictureIsDecodedOnlyWhenARendererThatPaintsReadsIt)
{
    const std::size_t fileBytes = std::filesystem::file_size(resources.file("quad.png"));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr);
    // Factories rather than finished renderers, so that a painter first exists after the undecoded
    // state has been checked.
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<Renderer>()>>> painters = {
        {"software", [] { return std::make_unique<SoftwareRenderer>(); }},
        {"sdl", [sdl] { return std::make_unique<SdlRenderer>(sdl); }},
    };
    for (const auto& [kind, make] : painters) {
        SCOPED_TRACE(kind);
        Texture2D* t = cache.addImage("quad.png");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getContentSize(), Size(5, 4));
        EXPECT_FALSE(t->isDecoded());
        // Before decoding the texture holds just the encoded file.
        EXPECT_EQ(t->heldBytes(), fileBytes);

        RecordingRenderer recording;
        // The recording renderer notes the draw without reading pixels, so the picture must stay
        // undecoded.
        drawOnce(recording, t);
        EXPECT_EQ(recording.draws().size(), 1u);
        EXPECT_FALSE(t->isDecoded());

        const unsigned generation = t->getGeneration();
        std::unique_ptr<Renderer> painter = make();
        drawOnce(*painter, t);
        EXPECT_TRUE(t->isDecoded());
        EXPECT_EQ(t->heldBytes(), 5u * 4u * 4u);  // the file's bytes are gone
        // Decoding is not a change of content, so the generation stays; a reload does change it.
        EXPECT_EQ(t->getGeneration(), generation);
        EXPECT_FALSE(t->isPlaceholder());
        EXPECT_EQ(at(t, 4, 1), quadrants(4, 1));
        // The painter goes before the texture it drew. Emptying cache and pool then makes the next
        // round start from a fresh, undecoded picture.
        painter.reset();
        cache.removeAllTextures();
        AutoreleasePool::current().drain();
    }
    // The renderer draws into the surface, so it has to be destroyed first.
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

// A sound header is all that is checked when the picture is added; what
// is wrong further in shows when the pixels are read.
TEST_F(TextureCacheTest, APictureWhoseDataIsDamagedIsReadAsAPlaceholderOfItsDeclaredSize)
{
    const std::string good = resources.read("quad.png");
    std::string badChecksum = good;
    // Skips the 4 letters of the chunk type and flips bits in the third data byte, so the stored
    // checksum no longer fits.
    badChecksum[good.find("IDAT") + 6] ^= 0x5a;
    // 33 bytes are the 8 byte signature plus the 25 byte header chunk, so the first case has a
    // sound header and no picture data.
    const std::vector<std::pair<std::string, std::string>> damaged = {
        {"header-only.png", good.substr(0, 33)},
        {"cut.png", good.substr(0, good.size() / 2)},
        {"checksum.png", badChecksum},
    };
    for (const auto& [name, bytes] : damaged) {
        SCOPED_TRACE(name);
        resources.write(name, bytes);
        LogCapture log;
        Texture2D* t = cache.addImage(name);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(log.count(), 0u);
        EXPECT_EQ(t->getContentSize(), Size(5, 4));

        // This read triggers the decoding that fails. The buffer still has the full 80 bytes for 5
        // x 4 pixels, so callers can index it as usual.
        EXPECT_EQ(t->getPixels().size(), 5u * 4u * 4u);
        ASSERT_EQ(log.count(), 1u);
        EXPECT_NE(log.lines()[0].find(name), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find("placeholder"), std::string::npos) << log.lines()[0];
        EXPECT_TRUE(t->isPlaceholder());
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {4, 3}}) {
            // The placeholder is opaque magenta in the corners sampled here.
            EXPECT_EQ(at(t, x, y), (Pixel{255, 0, 255, 255}));
        }
        t->getPixels();
        EXPECT_EQ(log.count(), 1u);  // decoded once, reported once
    }
}

TEST_F(TextureCacheTest, ThreadsReadingAFreshPictureAtOnceDecodeItOnce)
{
    Texture2D* t = cache.addImage("quad.png");
    ASSERT_NE(t, nullptr);
    constexpr int kReaders = 4;
    // Acts as a starting gate: each thread counts itself in and spins until the last has arrived,
    // so that the reads overlap as much as possible.
    std::atomic<int> waiting{kReaders};
    std::vector<const std::uint8_t*> seen(kReaders, nullptr);
    std::vector<std::thread> readers;
    for (int i = 0; i < kReaders; ++i) {
        // The index is captured by value because the loop goes on changing it. Each thread writes
        // its own slot, so the vector needs no lock.
        readers.emplace_back([&, i] {
            --waiting;
            while (waiting.load() > 0) {
            }
            seen[static_cast<std::size_t>(i)] = t->getPixels().data();
        });
    }
    for (std::thread& r : readers) r.join();
    // One shared address means that no reader was handed a buffer of its own.
    for (const std::uint8_t* data : seen) EXPECT_EQ(data, t->getPixels().data());
    EXPECT_EQ(at(t, 0, 0), quadrants(0, 0));
}

TEST_F(TextureCacheTest, ReloadReadsEveryPictureAgainIntoTheSameObjects)
{
    Texture2D* painted = cache.addImage("quad.png");
    ASSERT_NE(painted, nullptr);
    // Also decodes this picture, whereas idle stays unread; reloading treats the two differently.
    ASSERT_EQ(at(painted, 0, 0), quadrants(0, 0));
    ASSERT_TRUE(savePicture(resources.file("idle.png"), 3, 3, quadrants));
    Texture2D* idle = cache.addImage("idle.png");
    ASSERT_NE(idle, nullptr);
    const unsigned generation = painted->getGeneration();
    // The new files differ from the old in size as well as colour, so the reload must update both.
    ASSERT_TRUE(savePicture(resources.file("quad.png"), 2, 3, [](int, int) { return Pixel{1, 2, 3, 4}; }));
    ASSERT_TRUE(savePicture(resources.file("idle.png"), 6, 2, [](int, int) { return Pixel{9, 8, 7, 6}; }));

    cache.reloadAllTextures();
    EXPECT_EQ(cache.textureForKey("quad.png"), painted);
    EXPECT_TRUE(painted->isDecoded());
    EXPECT_EQ(painted->getPixelsWide(), 2);
    EXPECT_EQ(painted->getPixelsHigh(), 3);
    EXPECT_EQ(at(painted, 1, 2), (Pixel{1, 2, 3, 4}));
    // The changed generation marks pixels obtained earlier as out of date, although the object is
    // the same.
    EXPECT_NE(painted->getGeneration(), generation);
    // Never painted, it waits again for its pixels to be read.
    EXPECT_EQ(cache.textureForKey("idle.png"), idle);
    EXPECT_FALSE(idle->isDecoded());
    EXPECT_EQ(idle->getContentSize(), Size(6, 2));
    // Reading the pixel decodes idle, so both textures have pixels to keep in the loop below.
    EXPECT_EQ(at(idle, 5, 1), (Pixel{9, 8, 7, 6}));

    // A picture that went bad keeps the pixels it had, whether its header
    // says so or only its data.
    const std::string good = resources.read("quad.png");
    // The first content fails at the header, the second has its header whole but lacks part of its
    // data.
    for (const std::string& bad : {std::string("broken"), good.substr(0, good.size() / 2)}) {
        resources.write("quad.png", bad);
        resources.write("idle.png", bad);
        LogCapture log;
        cache.reloadAllTextures();
        // One line for each of the two textures.
        EXPECT_EQ(log.count(), 2u);
        EXPECT_EQ(painted->getPixelsWide(), 2);
        EXPECT_EQ(at(painted, 1, 2), (Pixel{1, 2, 3, 4}));
        EXPECT_EQ(at(idle, 5, 1), (Pixel{9, 8, 7, 6}));
    }
}

} // namespace
