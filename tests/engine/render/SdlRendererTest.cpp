// The SDL renderer drawn through SDL's software renderer into an offscreen
// surface, so no display is needed. Framebuffers are deliberately not
// 800 × 480 so that the per-axis scale and the y flip show.
#include "engine/render/SdlRenderer.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace engine;

namespace {

const Size kDesign(800, 480);

// Owns a 32-bit surface and the SDL software renderer that paints into it, so tests can read back
// the pixels. If the surface cannot be created, sdl stays null too.
struct Offscreen {
    Offscreen(int w, int h)
    {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    }
    ~Offscreen()
    {
        // The renderer draws into the surface, so it has to go first.
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
    }
    // A copy would destroy the same two handles a second time.
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    Color4B pixel(int x, int y) const
    {
        // Rows are stepped by pitch, in bytes, because SDL may pad them. RGBA32 means the bytes
        // lie in R, G, B, A order on any machine, and y = 0 is the top row.
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        const std::uint8_t* p = row + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
};

// Corners bottom-left, bottom-right, top-left, top-right, as Renderer::drawQuad wants.
void drawRect(Renderer& r, const Texture2D* texture, const Rect& rect, Color4B color)
{
    // v is 1 at the bottom corners and 0 at the top ones, so the texture's row 0 ends up at the
    // top of the rectangle.
    const Vertex corners[4] = {
        {{rect.getMinX(), rect.getMinY()}, {0, 1}, color},
        {{rect.getMaxX(), rect.getMinY()}, {1, 1}, color},
        {{rect.getMinX(), rect.getMaxY()}, {0, 0}, color},
        {{rect.getMaxX(), rect.getMaxY()}, {1, 0}, color},
    };
    r.drawQuad(texture, corners, DrawInfo{"test", "rect"});
}

// A texture made here does not outlast a drain of the autorelease pool unless the caller retains
// it.
Texture2D* solidTexture(int w, int h, Color4B c, const char* name = "solid")
{
    // Sized up front and filled by index: growing it pixel by pixel trips a
    // false -Wstringop-overflow in GCC 12's optimiser.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r;
        px[i + 1] = c.g;
        px[i + 2] = c.b;
        px[i + 3] = c.a;
    }
    return Texture2D::createWithPixels(w, h, std::move(px), name);
}

::testing::AssertionResult near(Color4B actual, Color4B expected, int tolerance = 2)
{
    auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b) &&
        close(actual.a, expected.a)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b)
                                         << "," << int(actual.a) << ") expected (" << int(expected.r) << ","
                                         << int(expected.g) << "," << int(expected.b) << "," << int(expected.a)
                                         << ")";
}

// Collects log lines while it lives and puts the previous sink back when it goes.
struct CapturedLog {
    CapturedLog()
    {
        // The sink holds this, so the object must stay where it is for as long as the sink is
        // installed.
        previous = setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~CapturedLog() { setLogSink(previous); }
    bool contains(const std::string& text) const
    {
        for (const auto& l : lines) {
            if (l.find(text) != std::string::npos) return true;
        }
        return false;
    }
    std::vector<std::string> lines;
    LogSink previous;
};

const Color4B kClear(0, 0, 0, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
const Color4B kWhite(255, 255, 255, 255);

class SdlRendererTest : public ::testing::Test {
protected:
    // Runs after the test body, when its local renderers are already gone, so textures left in the
    // pool are destroyed after the renderers that drew them.
    void TearDown() override { AutoreleasePool::current().drain(); }
};

} // namespace

TEST_F(SdlRendererTest, DesignSpaceFillsTheFramebufferWithYUpAndIndependentAxes)
{
    // 400 × 360: x scale 0.5, y scale 0.75.
    Offscreen target(400, 360);
    ASSERT_NE(target.sdl, nullptr) << SDL_GetError();
    SdlRenderer r(target.sdl);
    r.setViewport(400, 360, kDesign);
    r.beginFrame(kClear);
    // Covers pixel columns 0 to 200 and rows (480 − 240) · 0.75 = 180 to 360. The probes sit a few
    // pixels either side of those edges, so a swapped scale or a missing flip shows.
    drawRect(r, nullptr, Rect(0, 0, 400, 240), kRed);  // lower-left quarter of the design
    r.endFrame();

    EXPECT_TRUE(near(target.pixel(2, 357), kRed));    // bottom-left corner
    EXPECT_TRUE(near(target.pixel(197, 183), kRed));  // just inside the top-right of the quarter
    EXPECT_TRUE(near(target.pixel(203, 357), kClear));
    EXPECT_TRUE(near(target.pixel(2, 177), kClear));
}

TEST_F(SdlRendererTest, TexturesMapRowZeroToTheTopAndAreTintedAndBlendedByVertexColour)
{
    Offscreen target(200, 120);
    SdlRenderer r(target.sdl);
    r.setViewport(200, 120, kDesign);
    // Row 0 (top): red, green; row 1: blue, white.
    Texture2D* quadrants = Texture2D::createWithPixels(
        2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}, "quadrants");
    ASSERT_NE(quadrants, nullptr);

    r.beginFrame(kClear);
    // Each texel covers 100 × 60 pixels. The probes lie near the outer corners, far from the texel
    // borders where filtering could mix colours.
    drawRect(r, quadrants, Rect(0, 0, 800, 480), kWhite);
    r.endFrame();
    EXPECT_TRUE(near(target.pixel(10, 10), kRed));
    EXPECT_TRUE(near(target.pixel(190, 10), kGreen));
    EXPECT_TRUE(near(target.pixel(10, 110), kBlue));
    EXPECT_TRUE(near(target.pixel(190, 110), kWhite));

    // Half-transparent yellow tint over black: white texels become dark yellow,
    // and a flat half-transparent quad blends the same way.
    r.beginFrame(kClear);
    // White times the tint is (255, 255, 0), and alpha 128 over black leaves 128 in red and green.
    // The red texel gives (128, 0, 0) first; the blue quad then keeps 127/255 of it, about 64, and
    // adds 128 blue.
    drawRect(r, quadrants, Rect(0, 0, 800, 480), Color4B(255, 255, 0, 128));
    drawRect(r, nullptr, Rect(0, 0, 400, 480), Color4B(0, 0, 255, 128));
    r.endFrame();
    EXPECT_TRUE(near(target.pixel(190, 110), Color4B(128, 128, 0, 255), 3));
    EXPECT_TRUE(near(target.pixel(10, 10), Color4B(64, 0, 128, 255), 3));  // red tinted, then blue over it
}

TEST_F(SdlRendererTest, ChangedPixelsAreUploadedAgainOnTheNextDraw)
{
    Offscreen target(80, 48);
    SdlRenderer r(target.sdl);
    r.setViewport(80, 48, kDesign);
    Texture2D* t = solidTexture(2, 2, kRed);
    ASSERT_NE(t, nullptr);

    // New colour at the same size, then a larger and a smaller picture: a renderer that kept its
    // old copy, or only handled equal sizes, would fail one of the steps.
    const struct {
        int size;
        Color4B color;
    } steps[] = {{2, kRed}, {2, kGreen}, {4, kBlue}, {1, kWhite}};
    for (const auto& step : steps) {
        std::vector<std::uint8_t> px;
        for (int i = 0; i < step.size * step.size; ++i) {
            px.insert(px.end(), {step.color.r, step.color.g, step.color.b, step.color.a});
        }
        // px is moved away here, which is why each step builds a new vector.
        ASSERT_TRUE(t->setPixels(step.size, step.size, std::move(px)));
        r.beginFrame(kClear);
        drawRect(r, t, Rect(0, 0, 800, 480), kWhite);
        r.endFrame();
        EXPECT_TRUE(near(target.pixel(40, 24), step.color)) << "texture of size " << step.size;
    }
}

TEST_F(SdlRendererTest, ClipRectanglesAreConvertedPerAxisAndFlipped)
{
    Offscreen target(400, 360);
    SdlRenderer r(target.sdl);
    r.setViewport(400, 360, kDesign);

    // The x scale is 0.5 and the y scale 0.75, with y measured from the top. For Rect(100, 80,
    // 200, 160) that is x 50, width 100, top (480 − 240) · 0.75 = 180 and height 120. The last
    // case has its bottom at (480 − 400) · 0.75 = 60, while its top and right edges are cut off at
    // the framebuffer's.
    const struct {
        Rect design;
        SDL_Rect pixels;
    } cases[] = {
        {Rect(0, 0, 800, 480), {0, 0, 400, 360}},
        {Rect(0, 0, 400, 480), {0, 0, 200, 360}},  // the character wheel's half screen
        {Rect(100, 80, 200, 160), {50, 180, 100, 120}},
        {Rect(0, 0, 10, 10), {0, 353, 5, 7}},  // each edge rounded: the top at 352.5 goes to 353
        {Rect(700, 400, 300, 300), {350, 0, 50, 60}},  // clamped to the framebuffer
    };
    for (const auto& c : cases) {
        r.pushClipRect(c.design);
        SDL_Rect got{};
        ASSERT_TRUE(r.currentClip(got));
        EXPECT_EQ(got.x, c.pixels.x) << c.design.origin.x << "," << c.design.origin.y;
        EXPECT_EQ(got.y, c.pixels.y) << c.design.origin.x << "," << c.design.origin.y;
        EXPECT_EQ(got.w, c.pixels.w) << c.design.origin.x << "," << c.design.origin.y;
        EXPECT_EQ(got.h, c.pixels.h) << c.design.origin.x << "," << c.design.origin.y;
        // Popped in every round, as the next rectangle would otherwise be intersected with this
        // one. With nothing pushed, currentClip returns false.
        r.popClipRect();
        SDL_Rect none{};
        EXPECT_FALSE(r.currentClip(none));
    }
}

TEST_F(SdlRendererTest, NestedClipsIntersectAndOnlyTheClippedAreaIsPainted)
{
    Offscreen target(400, 360);
    SdlRenderer r(target.sdl);
    r.setViewport(400, 360, kDesign);
    r.beginFrame(kClear);

    r.pushClipRect(Rect(100, 80, 200, 160));  // pixels x 50…150, y 180…300
    r.pushClipRect(Rect(200, 0, 800, 480));   // intersected: design x 200…300
    // Design x 200 to 300 becomes pixels 100 to 150; the rows come from the outer clip, since the
    // inner one spans the full height.
    SDL_Rect inner{};
    ASSERT_TRUE(r.currentClip(inner));
    EXPECT_EQ(inner.x, 100);
    EXPECT_EQ(inner.w, 50);
    EXPECT_EQ(inner.y, 180);
    EXPECT_EQ(inner.h, 120);
    drawRect(r, nullptr, Rect(0, 0, 800, 480), kRed);
    r.popClipRect();

    // An empty intersection must not be taken for no clip at all: the blue would then cover the
    // red painted before it.
    r.pushClipRect(Rect(600, 0, 10, 10));  // disjoint from the outer clip: nothing at all
    drawRect(r, nullptr, Rect(0, 0, 800, 480), kBlue);
    r.popClipRect();

    // Starts at design x 0 but may only show from pixel 50 on, which proves that popping restores
    // the outer clip and does not switch clipping off. Pixel 90 lies between this strip and the
    // red one and stays clear.
    drawRect(r, nullptr, Rect(0, 0, 140, 480), kGreen);  // outer clip again: x 50…70
    r.popClipRect();
    r.endFrame();

    EXPECT_TRUE(near(target.pixel(120, 240), kRed));
    EXPECT_TRUE(near(target.pixel(60, 240), kGreen));
    EXPECT_TRUE(near(target.pixel(90, 240), kClear));
    EXPECT_TRUE(near(target.pixel(120, 170), kClear));  // above the clip
    EXPECT_TRUE(near(target.pixel(120, 310), kClear));  // below it
    EXPECT_TRUE(near(target.pixel(30, 240), kClear));
    EXPECT_TRUE(near(target.pixel(305, 355), kClear));  // the blue draw went nowhere
}

TEST_F(SdlRendererTest, BadCallsAreLoggedAndChangeNothing)
{
    // Declared before the renderer and so destroyed after it, which keeps the sink in place for
    // the renderer's whole life.
    CapturedLog log;
    Offscreen target(80, 48);
    SdlRenderer r(target.sdl);
    r.setViewport(80, 48, kDesign);
    r.beginFrame(kClear);

    r.popClipRect();
    EXPECT_TRUE(log.contains("popClipRect without a matching push"));

    const Vertex tri[3] = {{{0, 0}, {0, 0}, kRed}, {{800, 0}, {0, 0}, kRed}, {{0, 480}, {0, 0}, kRed}};
    // Index 7 is past the three vertices. The draw's name is what the log is searched for, so the
    // message has to say which draw was refused.
    const std::uint16_t outOfRange[3] = {0, 1, 7};
    r.drawTriangles(nullptr, tri, 3, outOfRange, 3, DrawInfo{"test", "bad indices"});
    EXPECT_TRUE(log.contains("bad indices"));
    // No vertices, then a null vertex array: the calls only have to return, and no log line is
    // asked for.
    r.drawTriangles(nullptr, tri, 0, outOfRange, 3, DrawInfo{});
    r.drawTriangles(nullptr, nullptr, 3, outOfRange, 3, DrawInfo{});

    r.setViewport(0, 48, kDesign);
    EXPECT_TRUE(log.contains("ignoring viewport"));
    EXPECT_EQ(r.getPixelWidth(), 80);  // the old viewport stays

    // Left without a pop on purpose. The log is checked after both endFrame and the next
    // beginFrame, so the test does not fix which of them reports it.
    r.pushClipRect(Rect(0, 0, 100, 100));
    r.endFrame();
    r.beginFrame(kClear);  // the forgotten push is dropped at the next frame
    SDL_Rect clip{};
    EXPECT_FALSE(r.currentClip(clip));
    EXPECT_TRUE(log.contains("clip rectangles still pushed"));
    r.endFrame();
    EXPECT_TRUE(near(target.pixel(10, 40), kClear));
}

// Textures live in caches and pools on their own schedule; either side may go
// first, and a texture may be drawn by more than one renderer. ASan checks
// that no side frees or touches what the other already let go.
TEST_F(SdlRendererTest, TextureAndRendererMayDieInEitherOrder)
{
    Texture2D* outlives = solidTexture(2, 2, kRed, "outlives");
    Texture2D* diesFirst = solidTexture(2, 2, kGreen, "diesFirst");
    // With its own references taken and the pool drained, the test alone decides through release()
    // when each texture dies.
    outlives->retain();
    diesFirst->retain();
    AutoreleasePool::current().drain();
    {
        Offscreen a(80, 48);
        Offscreen b(80, 48);
        // Declared after the surfaces, so both SdlRenderers are destroyed while the SDL renderers
        // they use still exist.
        SdlRenderer ra(a.sdl);
        SdlRenderer rb(b.sdl);
        // The third round returns to the first renderer after the second has drawn the same
        // textures, so neither may rely on being the last one to have used them.
        for (SdlRenderer* r : {&ra, &rb, &ra}) {  // handed back and forth
            r->setViewport(80, 48, kDesign);
            r->beginFrame(kClear);
            drawRect(*r, outlives, Rect(0, 0, 400, 480), kWhite);
            drawRect(*r, diesFirst, Rect(400, 0, 400, 480), kWhite);
            r->endFrame();
        }
        EXPECT_TRUE(near(a.pixel(10, 24), kRed));
        EXPECT_TRUE(near(a.pixel(70, 24), kGreen));
        EXPECT_TRUE(near(b.pixel(10, 24), kRed));
        // Dies while both renderers are alive; the other texture is released only after this block
        // has destroyed them.
        diesFirst->release();
    }
    // The texture still carries backend data although both renderers are gone, so the release
    // below has to clean that up without them.
    EXPECT_NE(outlives->backendData, nullptr);
    outlives->release();
}

TEST_F(SdlRendererTest, ReloadingAllTexturesUploadsThemAgain)
{
    Offscreen target(80, 48);
    SdlRenderer r(target.sdl);
    r.setViewport(80, 48, kDesign);
    Texture2D* t = solidTexture(2, 2, kBlue);
    // The second round is the real check: it draws after reloadAllTextures, so the blue has to
    // come from the texture's pixels once more.
    for (int frame = 0; frame < 2; ++frame) {
        r.beginFrame(kClear);
        drawRect(r, t, Rect(0, 0, 800, 480), kWhite);
        r.endFrame();
        EXPECT_TRUE(near(target.pixel(40, 24), kBlue));
        r.reloadAllTextures();
    }
}
