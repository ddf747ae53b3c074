// The GLES 2 renderer on Mesa's software GL with no display, against the
// software renderer: the same draws must give the same picture within a
// small tolerance (the two rasterise and filter a little differently).
#include "EglOffscreen.h"

#include "app/AppDelegate.h"
#include "automation/BattleScriptCommands.h"
#include "automation/GameScriptCommands.h"
#include "app/JavaBridgeStandIn.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/formats/UserDefaults.h"
#include "engine/host/HeadlessHost.h"
#include "engine/host/ScriptDriver.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JavaBridge.h"
#include "engine/render/GlesRenderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Frames travel as flat RGBA byte vectors, from getPixels or readPixels into compare, and
// looksAlike turns the resulting figures into a pass or a failure. A test opens an offscreen EGL
// context before it makes a GlesRenderer, and skips when no context can be had. One group of tests
// draws hand-made quads and triangles; the other launches the game through HeadlessHost and visits
// the scene the shared Director is running. That Director is global state, so the game fixture
// resets it around each test.
const Size kDesign(800, 480);

struct Difference {
    // The absolute byte differences summed and divided by the number of bytes, alpha included.
    double meanPerChannel = 0;  // 0…255
    double farFraction = 0;     // pixels with a channel off by more than kFar
    // The limit itself still counts as near: a channel off by 48 passes, one off by 49 makes the
    // pixel far.
    static constexpr int kFar = 48;
};

Difference compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    Difference d;
    // Buffers that are empty or differ in size get the worst figures, so the caller fails instead
    // of dividing by zero or reading past the shorter one.
    if (a.size() != b.size() || a.empty()) {
        d.meanPerChannel = 255;
        d.farFraction = 1;
        return d;
    }
    double sum = 0;
    std::size_t far = 0;
    // Steps one RGBA pixel at a time; the length must be a multiple of 4, as i + c is not checked
    // again.
    for (std::size_t i = 0; i < a.size(); i += 4) {
        int worst = 0;
        for (std::size_t c = 0; c < 4; ++c) {
            const int delta = std::abs(int(a[i + c]) - int(b[i + c]));
            sum += delta;
            worst = std::max(worst, delta);
        }
        // A pixel counts once however many channels are off. Channel differences of 10, 60, 50 and
        // 0 add 120 to the sum and, as the worst is 60, one far pixel.
        if (worst > Difference::kFar) ++far;
    }
    d.meanPerChannel = sum / static_cast<double>(a.size());
    d.farFraction = static_cast<double>(far) / static_cast<double>(a.size() / 4);
    return d;
}

::testing::AssertionResult looksAlike(const std::vector<std::uint8_t>& software,
                                      const std::vector<std::uint8_t>& gles)
{
    const Difference d = compare(software, gles);
    std::ostringstream figures;
    figures << "mean difference " << d.meanPerChannel << " per channel, " << d.farFraction * 100
            << "% of pixels far off";
    // Each limit catches what the other lets through. In an 800 by 480 frame, 10000 pixels with
    // one channel off by 60 give a mean of only 0.39 but 2.6% far pixels; every byte off by 3
    // gives no far pixel but a mean of 3.
    if (d.meanPerChannel <= 2.0 && d.farFraction <= 0.01) {
        // gtest shows an assertion's message only when it fails, so a pass prints its figures
        // here.
        std::cout << "  " << figures.str() << "\n";
        return ::testing::AssertionSuccess() << figures.str();
    }
    return ::testing::AssertionFailure() << figures.str();
}

// True when every pixel equals the first one, whatever that colour is; i % 4 picks the matching
// channel of the first pixel. An empty buffer or a single pixel also counts as blank.
bool blank(const std::vector<std::uint8_t>& pixels)
{
    for (std::size_t i = 4; i < pixels.size(); ++i) {
        if (pixels[i] != pixels[i % 4]) return false;
    }
    return true;
}

void drawRect(Renderer& r, const Texture2D* texture, const Rect& rect, Color4B bottom, Color4B top)
{
    // Texture v is 1 on the minY edge and 0 on the maxY edge, so it runs against y. The two
    // colours differ only between those edges, which gives a vertical gradient.
    const Vertex corners[4] = {
        {{rect.getMinX(), rect.getMinY()}, {0, 1}, bottom},
        {{rect.getMaxX(), rect.getMinY()}, {1, 1}, bottom},
        {{rect.getMinX(), rect.getMaxY()}, {0, 0}, top},
        {{rect.getMaxX(), rect.getMaxY()}, {1, 0}, top},
    };
    r.drawQuad(texture, corners, DrawInfo{"test", "rect"});
}

// A picture with sharp edges and soft alpha, so filtering and blending show.
Texture2D* checkerTexture()
{
    const int w = 24, h = 16;
    std::vector<std::uint8_t> px;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Squares of 4 by 4 pixels: at (5, 2) the sum is 1 + 0, odd, so light; at (5, 6) it is
            // 1 + 1, even, so dark.
            const bool dark = ((x / 4) + (y / 4)) % 2 == 0;
            // Green reaches 230 at x = 23 and blue 225 at y = 15, so both fit a byte; a picture
            // wider than 26 or higher than 18 would wrap. The first four rows are half
            // transparent.
            px.insert(px.end(), {std::uint8_t(dark ? 30 : 220), std::uint8_t(x * 10), std::uint8_t(y * 15),
                                 std::uint8_t(y < 4 ? 128 : 255)});
        }
    }
    return Texture2D::createWithPixels(w, h, std::move(px), "checker");
}

// Flat, Gouraud, textured, blended and clipped draws: everything the nodes use.
void drawPrimitives(Renderer& r, const Texture2D* texture)
{
    r.beginFrame(Color4B(20, 30, 40, 255));
    drawRect(r, nullptr, Rect(40, 40, 300, 160), Color4B(200, 40, 40, 255), Color4B(40, 40, 200, 255));
    // The 24 by 16 picture is enlarged 15 times both ways, so filtering shows at the edges of its
    // squares.
    drawRect(r, texture, Rect(380, 60, 360, 240), Color4B(255, 255, 255, 255), Color4B(255, 255, 255, 255));
    // Overlaps both rectangles above with partial alpha, so it must come after them for its
    // blending to have something underneath.
    drawRect(r, nullptr, Rect(200, 120, 300, 200), Color4B(255, 255, 0, 96), Color4B(0, 255, 255, 160));
    r.pushClipRect(Rect(100, 250, 250, 150));
    r.pushClipRect(Rect(150, 300, 400, 400));  // intersected: 150…350 × 300…400
    drawRect(r, texture, Rect(0, 200, 800, 280), Color4B(255, 128, 255, 200), Color4B(255, 255, 255, 255));
    r.popClipRect();
    // The outer clip is still in force here, so two pops follow to balance the stack before
    // endFrame. Were this clip ignored, the white quad would show inside the outer one.
    r.pushClipRect(Rect(700, 400, 0, 50));  // empty: nothing at all
    drawRect(r, nullptr, Rect(0, 0, 800, 480), Color4B(255, 255, 255, 255), Color4B(255, 255, 255, 255));
    r.popClipRect();
    r.popClipRect();
    r.endFrame();
}

// Owns the EGL context. The fixture outlives the test body, so a renderer local to the body is
// destroyed while the context still exists.
class GlesTest : public ::testing::Test {
protected:
    void openContext(int w, int h)
    {
        egl = std::make_unique<gltest::EglOffscreen>(w, h);
        // GTEST_SKIP returns from this function only, so a caller has to check IsSkipped before it
        // goes on to use GL.
        if (!egl->ok()) GTEST_SKIP() << "no GLES 2 context through EGL here: " << egl->why();
    }

    std::unique_ptr<gltest::EglOffscreen> egl;
};

TEST_F(GlesTest, PrimitivesMatchTheSoftwareRendererAtAnyScale)
{
    // Not the design size, so the per-axis scale and the y flip show.
    const int w = 1000, h = 540;
    openContext(w, h);
    if (IsSkipped()) return;
    AutoreleasePool::current().drain();
    RefPtr<Texture2D> texture(checkerTexture());

    // The scale is 1000 / 800 = 1.25 across and 540 / 480 = 1.125 up, so swapped or shared factors
    // would shift the picture.
    SoftwareRenderer software(w, h, kDesign);
    drawPrimitives(software, texture.get());
    std::vector<std::uint8_t> gles;
    {
        GlesRenderer renderer;
        renderer.setViewport(w, h, kDesign);
        drawPrimitives(renderer, texture.get());
        gles = renderer.readPixels();
        ASSERT_TRUE(renderer.isUsable());
    }
    EXPECT_TRUE(looksAlike(software.getPixels(), gles));

    // The clip boxes cut at the same pixel: inside the nested clip the
    // texture shows, just outside it does not.
    auto at = [&](int x, int y) {
        // Relies on tightly packed rows of w pixels in the same row order as the software buffer,
        // as compare does too.
        const std::uint8_t* p = &gles[(static_cast<std::size_t>(y) * w + x) * 4];
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    // The clip's left edge lies at 150 × 1.25 = 187.5, between two pixels, so the renderers must
    // round it alike; the software renderer's box is taken as the reference.
    const SoftwareRenderer::PixelRect clip = software.designToPixels(Rect(150, 300, 200, 100));
    // Only the cleared background lies here, so the match can be exact. Five rows in keeps the
    // check away from the clip's horizontal edge.
    EXPECT_EQ(at(clip.x0 - 1, clip.y0 + 5), software.getPixel(clip.x0 - 1, clip.y0 + 5));
    EXPECT_NE(at(clip.x0 + 1, clip.y0 + 5), at(clip.x0 - 1, clip.y0 + 5));
    // The empty clip drew nothing over the corner.
    EXPECT_EQ(at(w - 20, 10), Color4B(20, 30, 40, 255));
}

TEST_F(GlesTest, RefusesIndicesPastTheVertices)
{
    openContext(64, 64);
    if (IsSkipped()) return;
    GlesRenderer renderer;
    renderer.setViewport(64, 64, Size(64, 64));
    std::vector<std::string> lines;
    // The sink holds a reference to lines, so it must be replaced before lines goes out of scope.
    LogSink previous = setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    renderer.beginFrame(Color4B(0, 0, 0, 255));
    const Vertex v[3] = {{{0, 0}, {0, 0}, Color4B(255, 0, 0, 255)},
                         {{64, 0}, {0, 0}, Color4B(255, 0, 0, 255)},
                         {{0, 64}, {0, 0}, Color4B(255, 0, 0, 255)}};
    // Three vertices allow indices 0 to 2; 3 is the first one past them.
    const std::uint16_t bad[3] = {0, 1, 3};
    renderer.drawTriangles(nullptr, v, 3, bad, 3, DrawInfo{"test", "bad"});
    renderer.endFrame();
    // Restored before the assertions, because a failing ASSERT returns at once and would leave the
    // sink pointing at a dead vector.
    setLogSink(previous);
    // A uniform frame shows that the whole call was dropped; a triangle drawn in part would leave
    // red beside the black.
    EXPECT_TRUE(blank(renderer.readPixels()));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("index past its vertices"), std::string::npos) << lines[0];
}

// The shipped game, launched headless on the real content, so its title
// and a battle can be drawn by both renderers.
class GlesGameFrameTest : public GlesTest {
protected:
    void SetUp() override
    {
        openContext(800, 480);
        // Returning here leaves writableDir empty, which tells TearDown that the log sink was not
        // replaced.
        if (IsSkipped()) return;
        std::string pattern = (std::filesystem::temp_directory_path() / "ravel-gles-XXXXXX").string();
        // mkdtemp writes the real name over the X's, so it needs the string's own buffer.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        writableDir = pattern + "/";
        previousSink = setLogSink([](const std::string&) {});
        FileUtils& files = FileUtils::shared();
        files.setResourceRoot(RAVEL_RESOURCES_DIR);
        files.setWritablePath(writableDir);
        // The file name is appended directly, which is why writableDir ends in a slash.
        UserDefaults::shared().setFilePath(writableDir + "UserDefault.plist");
        Director::shared().reset();
        AudioEngine::shared().setBackend(std::make_unique<NullAudioBackend>());
        JavaBridge::install(std::make_unique<JavaBridgeStandIn>());
        host = std::make_unique<HeadlessHost>(application, dumps);
        ASSERT_TRUE(host->launch());
        // The title test draws whatever scene is running after these frames.
        host->runFrames(60);
    }

    void TearDown() override
    {
        // TearDown also runs after a skipped or failed SetUp, so host may be null.
        if (host) host->shutdown();
        host.reset();
        Director::shared().reset();
        AutoreleasePool::current().drain();
        JavaBridge::install(nullptr);
        if (!writableDir.empty()) {
            setLogSink(previousSink);
            std::filesystem::remove_all(writableDir);
        }
    }

    void runScript(const std::string& text)
    {
        ScriptDriver driver;
        GameScriptCommands::registerAll(driver);
        BattleScriptCommands::registerAll(driver);
        std::istringstream script(text);
        std::ostringstream errors;
        // ASSERT ends only this helper: the test is marked as failed, but its body continues.
        ASSERT_EQ(host->runScript(script, driver, errors), 0) << errors.str();
    }

    static void drawScene(Renderer& renderer)
    {
        renderer.beginFrame(Color4B(0, 0, 0, 255));
        // With no running scene the frame stays plain black, which the tests' blank check catches.
        if (Scene* scene = Director::shared().getRunningScene()) {
            scene->visit(renderer, AffineTransform::identity());
        }
        renderer.endFrame();
    }

    static std::vector<std::uint8_t> softwareFrame()
    {
        SoftwareRenderer software(800, 480, kDesign);
        drawScene(software);
        return software.getPixels();
    }

    static std::vector<std::uint8_t> glesFrame(GlesRenderer& renderer)
    {
        renderer.setViewport(800, 480, kDesign);
        drawScene(renderer);
        return renderer.readPixels();
    }

    // application and dumps are declared before host, which is built from them, so they are
    // destroyed after it.
    AppDelegate application;
    std::ostringstream dumps;
    std::unique_ptr<HeadlessHost> host;
    std::string writableDir;
    LogSink previousSink;
};

TEST_F(GlesGameFrameTest, TheTitleScreenMatchesTheSoftwareRenderer)
{
    if (IsSkipped()) return;
    GlesRenderer renderer;
    const std::vector<std::uint8_t> gles = glesFrame(renderer);
    // Without this check, two empty frames would match each other and pass.
    EXPECT_FALSE(blank(gles));
    EXPECT_TRUE(looksAlike(softwareFrame(), gles));
}

TEST_F(GlesGameFrameTest, ABattleFrameMatchesTheSoftwareRenderer)
{
    if (IsSkipped()) return;
    // The script runs to its end before either renderer draws, and no frame is stepped between the
    // two drawings, so both show the same moment of the battle.
    runScript("battle 1 100 101 1\nframes 90\n");
    GlesRenderer renderer;
    const std::vector<std::uint8_t> gles = glesFrame(renderer);
    EXPECT_FALSE(blank(gles));
    EXPECT_TRUE(looksAlike(softwareFrame(), gles));
}

TEST_F(GlesGameFrameTest, ALostContextDrawsTheSameFrameAgain)
{
    if (IsSkipped()) return;
    GlesRenderer renderer;
    const std::vector<std::uint8_t> before = glesFrame(renderer);
    ASSERT_FALSE(blank(before));

    // Every GL name is gone with the old context; the renderer must make
    // its program and upload every picture again from memory.
    ASSERT_TRUE(egl->recreateContext()) << egl->why();
    // Must come after the new context is current and before the next draw, so that the renderer
    // does not use names from the old one.
    renderer.contextLost();
    const std::vector<std::uint8_t> after = glesFrame(renderer);
    EXPECT_TRUE(renderer.isUsable());
    // No tolerance here: the same renderer draws the same scene twice, so every byte must agree. A
    // difference in size also fails, as compare then returns 255.
    EXPECT_EQ(compare(before, after).meanPerChannel, 0.0);
}

} // namespace
