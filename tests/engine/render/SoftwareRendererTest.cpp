#include "engine/render/SoftwareRenderer.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace engine;

namespace {

const Color4B kBlack(0, 0, 0, 255);

void fillRect(SoftwareRenderer& r, const Rect& rect, const Color4B& color, const Texture2D* texture = nullptr,
              const Rect& uv = Rect(0, 0, 1, 1))
{
    // bottom-left, bottom-right, top-left, top-right; v = 0 is the picture's top row.
    const Vertex corners[4] = {
        {Vec2(rect.getMinX(), rect.getMinY()), Vec2(uv.getMinX(), uv.getMaxY()), color},
        {Vec2(rect.getMaxX(), rect.getMinY()), Vec2(uv.getMaxX(), uv.getMaxY()), color},
        {Vec2(rect.getMinX(), rect.getMaxY()), Vec2(uv.getMinX(), uv.getMinY()), color},
        {Vec2(rect.getMaxX(), rect.getMaxY()), Vec2(uv.getMaxX(), uv.getMinY()), color},
    };
    r.drawQuad(texture, corners, DrawInfo{"test", ""});
}

Texture2D* makeTexture(int w, int h, const std::vector<Color4B>& colors)
{
    std::vector<std::uint8_t> rgba;
    for (const Color4B& c : colors) {
        rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    }
    return Texture2D::createWithPixels(w, h, std::move(rgba), "test");
}

struct LogCapture {
    std::vector<std::string> lines;
    LogSink previous;
    LogCapture()
    {
        previous = setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { setLogSink(previous); }
};

class SoftwareRendererTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::current().drain(); }
};

} // namespace

TEST_F(SoftwareRendererTest, ScreenshotOfQuadsHasExpectedPixelsAndSurvivesPngRoundTrip)
{
    SoftwareRenderer r;  // 800 × 480 showing 800 × 480
    r.setFilter(SoftwareRenderer::Filter::Nearest);
    r.beginFrame(kBlack);
    // Opaque red at the bottom-left corner in design points.
    fillRect(r, Rect(0, 0, 100, 50), Color4B(255, 0, 0, 255));
    // Half-transparent blue over its right half.
    fillRect(r, Rect(50, 0, 100, 50), Color4B(0, 0, 255, 128));
    // A 2 × 2 picture (top row red/green, bottom row blue/white) tinted by half grey.
    Texture2D* tex = makeTexture(2, 2, {Color4B(255, 0, 0, 255), Color4B(0, 255, 0, 255), Color4B(0, 0, 255, 255),
                                        Color4B(255, 255, 255, 255)});
    fillRect(r, Rect(400, 200, 20, 20), Color4B(128, 128, 128, 255), tex);
    r.endFrame();

    // Design y = 0 is the framebuffer's bottom row.
    EXPECT_EQ(r.getPixel(10, 479), Color4B(255, 0, 0, 255));
    EXPECT_EQ(r.getPixel(10, 430), Color4B(255, 0, 0, 255));
    EXPECT_EQ(r.getPixel(10, 429), kBlack);
    EXPECT_EQ(r.getPixel(80, 470), Color4B(127, 0, 128, 255));   // blue over red
    EXPECT_EQ(r.getPixel(120, 470), Color4B(0, 0, 128, 255));    // blue over black
    EXPECT_EQ(r.getPixel(150, 470), kBlack);                     // right edge is exclusive
    // Picture: design rect y 200..220 is rows 260..279; its top-left texel is red.
    EXPECT_EQ(r.getPixel(405, 265), Color4B(128, 0, 0, 255));
    EXPECT_EQ(r.getPixel(415, 265), Color4B(0, 128, 0, 255));
    EXPECT_EQ(r.getPixel(405, 275), Color4B(0, 0, 128, 255));
    EXPECT_EQ(r.getPixel(415, 275), Color4B(128, 128, 128, 255));

    const std::string path = ::testing::TempDir() + "software_renderer_shot.png";
    ASSERT_TRUE(r.writePng(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 800);
    EXPECT_EQ(rgba->h, 480);
    int mismatches = 0;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const Color4B expected = r.getPixel(x, y);
            const std::uint8_t* p = row + x * 4;
            if (Color4B(p[0], p[1], p[2], p[3]) != expected) {
                ++mismatches;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
    SDL_FreeSurface(rgba);
    std::remove(path.c_str());
}

TEST_F(SoftwareRendererTest, WritePngToAnUnwritablePathFailsWithALogLine)
{
    SoftwareRenderer r(16, 16, Size(16, 16));
    LogCapture capture;
    EXPECT_FALSE(r.writePng("/nonexistent-folder/shot.png"));
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_NE(capture.lines[0].find("/nonexistent-folder/shot.png"), std::string::npos);
}

TEST_F(SoftwareRendererTest, ClipRectInDesignPointsUsesEachAxisScale)
{
    // 1200 × 360 pixels showing 800 × 480 points: x × 1.5, y × 0.75.
    SoftwareRenderer r(1200, 360, Size(800, 480));
    r.beginFrame(kBlack);
    r.pushClipRect(Rect(100, 80, 200, 160));
    fillRect(r, Rect(0, 0, 800, 480), Color4B(255, 255, 255, 255));
    // A nested clip only narrows; drawing green inside it.
    r.pushClipRect(Rect(0, 0, 150, 480));
    fillRect(r, Rect(0, 0, 800, 480), Color4B(0, 255, 0, 255));
    r.popClipRect();
    r.popClipRect();
    r.endFrame();

    // Expected pixel box: x [150, 450), rows [(480 − 240) · 0.75, (480 − 80) · 0.75) = [180, 300).
    // Nested: x [150, 225).
    struct Probe {
        int x, y;
        Color4B expected;
    };
    const Color4B white(255, 255, 255, 255), green(0, 255, 0, 255);
    const Probe probes[] = {
        {149, 200, kBlack}, {150, 200, green}, {224, 200, green}, {225, 200, white}, {449, 200, white},
        {450, 200, kBlack}, {300, 179, kBlack}, {300, 180, white}, {300, 299, white}, {300, 300, kBlack},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(r.getPixel(p.x, p.y), p.expected) << "at " << p.x << "," << p.y;
    }

    // After the pops nothing clips any more.
    EXPECT_EQ(r.currentClip().x0, 0);
    EXPECT_EQ(r.currentClip().x1, 1200);
}

TEST_F(SoftwareRendererTest, DisjointNestedClipDrawsNothingAndUnbalancedPopIsLogged)
{
    SoftwareRenderer r(80, 48, Size(800, 480));
    r.beginFrame(kBlack);
    r.pushClipRect(Rect(0, 0, 100, 100));
    r.pushClipRect(Rect(500, 300, 100, 100));
    fillRect(r, Rect(0, 0, 800, 480), Color4B(255, 255, 255, 255));
    r.popClipRect();
    r.popClipRect();
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 80; ++x) {
            ASSERT_EQ(r.getPixel(x, y), kBlack);
        }
    }
    LogCapture capture;
    r.popClipRect();
    EXPECT_EQ(capture.lines.size(), 1u);
}

TEST_F(SoftwareRendererTest, SharedEdgesAreBlendedExactlyOnce)
{
    // Half-transparent shapes split into triangles in several ways: a pixel
    // covered twice would come out brighter than its neighbours.
    SoftwareRenderer r(64, 64, Size(64, 64));
    r.beginFrame(kBlack);
    const Color4B c(255, 255, 255, 128);
    fillRect(r, Rect(3.3f, 5.7f, 40.1f, 30.6f), c);
    // A fan around an off-grid centre.
    std::vector<Vertex> fan;
    fan.push_back({Vec2(50.2f, 50.1f), Vec2(), c});
    for (int i = 0; i <= 12; ++i) {
        const float angle = static_cast<float>(i) * 6.2831853f / 12;
        fan.push_back({Vec2(50.2f + 10 * std::cos(angle), 50.1f + 10 * std::sin(angle)), Vec2(), c});
    }
    std::vector<std::uint16_t> indices;
    for (std::uint16_t i = 1; i <= 12; ++i) {
        indices.insert(indices.end(), {0, i, static_cast<std::uint16_t>(i + 1)});
    }
    r.drawTriangles(nullptr, fan.data(), fan.size(), indices.data(), indices.size(), DrawInfo{"test", ""});
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const std::uint8_t v = r.getPixel(x, y).r;
            ASSERT_TRUE(v == 0 || v == 128) << "pixel " << x << "," << y << " = " << int(v);
        }
    }
}

TEST_F(SoftwareRendererTest, FilteringAndVertexColours)
{
    // A 2 × 1 picture, black then white, stretched over 8 pixels.
    Texture2D* tex = makeTexture(2, 1, {Color4B(0, 0, 0, 255), Color4B(255, 255, 255, 255)});
    SoftwareRenderer r(8, 1, Size(8, 1));

    r.setFilter(SoftwareRenderer::Filter::Nearest);
    r.beginFrame(Color4B(0, 0, 0, 0));
    fillRect(r, Rect(0, 0, 8, 1), Color4B(255, 255, 255, 255), tex);
    const int nearest[8] = {0, 0, 0, 0, 255, 255, 255, 255};
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(r.getPixel(x, 0).r, nearest[x]) << x;
    }

    r.setFilter(SoftwareRenderer::Filter::Bilinear);
    r.beginFrame(Color4B(0, 0, 0, 0));
    fillRect(r, Rect(0, 0, 8, 1), Color4B(255, 255, 255, 255), tex);
    // Clamped at the ends, a ramp in between that rises monotonically.
    EXPECT_EQ(r.getPixel(0, 0).r, 0);
    EXPECT_EQ(r.getPixel(7, 0).r, 255);
    for (int x = 1; x < 8; ++x) {
        EXPECT_LE(r.getPixel(x - 1, 0).r, r.getPixel(x, 0).r);
    }
    EXPECT_GT(r.getPixel(4, 0).r, 0);
    EXPECT_LT(r.getPixel(3, 0).r, 255);

    // Per-vertex colours are interpolated: red on the left, blue on the right.
    r.beginFrame(Color4B(0, 0, 0, 255));
    const Vertex corners[4] = {
        {Vec2(0, 0), Vec2(), Color4B(255, 0, 0, 255)},
        {Vec2(8, 0), Vec2(), Color4B(0, 0, 255, 255)},
        {Vec2(0, 1), Vec2(), Color4B(255, 0, 0, 255)},
        {Vec2(8, 1), Vec2(), Color4B(0, 0, 255, 255)},
    };
    r.drawQuad(nullptr, corners, DrawInfo{"test", ""});
    EXPECT_GT(r.getPixel(0, 0).r, 200);
    EXPECT_LT(r.getPixel(0, 0).b, 50);
    EXPECT_LT(r.getPixel(7, 0).r, 50);
    EXPECT_GT(r.getPixel(7, 0).b, 200);
}

TEST_F(SoftwareRendererTest, BadGeometryIsSkippedWithoutCrashing)
{
    SoftwareRenderer r(32, 32, Size(32, 32));
    r.beginFrame(kBlack);
    const float nan = std::nanf("");
    const Vertex v[4] = {
        {Vec2(0, 0), Vec2(nan, 0), Color4B()},
        {Vec2(1e30f, 0), Vec2(), Color4B()},
        {Vec2(nan, 5), Vec2(), Color4B()},
        {Vec2(10, 10), Vec2(), Color4B()},
    };
    const std::uint16_t badIndices[3] = {0, 1, 9};
    LogCapture capture;
    Texture2D* tex = makeTexture(1, 1, {Color4B()});
    r.drawQuad(tex, v, DrawInfo{"test", ""});
    r.drawTriangles(nullptr, v, 4, badIndices, 3, DrawInfo{"bad", ""});
    EXPECT_EQ(capture.lines.size(), 1u);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            ASSERT_EQ(r.getPixel(x, y), kBlack);
        }
    }
    // A refused viewport keeps the previous framebuffer.
    r.setViewport(0, 10, Size(800, 480));
    EXPECT_EQ(r.getPixelWidth(), 32);
}

TEST_F(SoftwareRendererTest, OneToOnePicturesAtFractionalOffsetsShowTheNearestTexel)
{
    // An 8 × 2 picture of distinct columns, opaque in row 0 and half
    // transparent in row 1, drawn 1:1 in bilinear mode: at any offset each
    // pixel shows the texel nearest its centre, unblurred, and the opaque
    // row (copied whole) matches what blending it would give.
    std::vector<Color4B> texels;
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 8; ++x)
            texels.emplace_back(static_cast<std::uint8_t>(x * 30), 50, 200, row == 0 ? 255 : 128);
    Texture2D* tex = makeTexture(8, 2, texels);
    SoftwareRenderer r(16, 2, Size(16, 2));
    r.setFilter(SoftwareRenderer::Filter::Bilinear);
    struct Case { float offset; int firstPixel; int firstTexel; };
    // Offset 2.3: pixel 2's centre (2.5) lies 0.2 into texel 0. Offset 2.7:
    // pixel 3's centre lies 0.8 into texel 0, pixel 2 is left uncovered.
    for (const Case& c : {Case{2.0f, 2, 0}, Case{2.3f, 2, 0}, Case{2.7f, 3, 0}}) {
        r.beginFrame(Color4B(0, 0, 0, 255));
        fillRect(r, Rect(c.offset, 0, 8, 2), Color4B(255, 255, 255, 255), tex);
        for (int x = c.firstPixel; x < c.firstPixel + 7; ++x) {
            const int texel = c.firstTexel + x - c.firstPixel;
            EXPECT_EQ(r.getPixel(x, 0).r, texel * 30) << c.offset << " pixel " << x;
            EXPECT_EQ(r.getPixel(x, 0).a, 255) << c.offset << " pixel " << x;
            EXPECT_NEAR(r.getPixel(x, 1).r, texel * 30 * 128 / 255, 1) << c.offset << " pixel " << x;
        }
    }

    // Scaled, the same picture is still filtered: a ramp between columns.
    r.beginFrame(Color4B(0, 0, 0, 255));
    fillRect(r, Rect(0, 0, 16, 2), Color4B(255, 255, 255, 255), tex);
    EXPECT_GT(r.getPixel(8, 0).r, 3 * 30);
    EXPECT_LT(r.getPixel(8, 0).r, 4 * 30);
}
