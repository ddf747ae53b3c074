/*
 * Follows a progress timer from its percentage to the pixels: clamping, the vertices of a radial
 * fan and of a bar, the draw call, the rasterised result and the actions that animate the value.
 * The percentage is the shared state: setters and actions write it, and shapeVertices() and
 * visit() turn it into a shape. The textures are plain white, so geometry alone decides which
 * pixels light up.
 */
#include "engine/nodes/ProgressTimer.h"

#include "FrameFixture.h"
#include "engine/actions/ProgressActions.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

Sprite* whiteSprite(int w, int h)
{
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4), 255);
    return Sprite::createWithTexture(Texture2D::createWithPixels(w, h, std::move(rgba), "act_bar.png"));
}

class ProgressTimerTest : public enginetest::FrameFixture {};

} // namespace

TEST_F(ProgressTimerTest, PercentageIsClampedToZeroToHundred)
{
    ProgressTimer* bar = ProgressTimer::create(whiteSprite(10, 10));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPercentage(), 0);
    // NaN comes right after 150, which leaves the value at 100, so a setter that merely ignored
    // NaN would miss the expected 0.
    const struct {
        float in, out;
    } cases[] = {{50, 50}, {99.5f, 99.5f}, {-1, 0}, {150, 100}, {std::nanf(""), 0}, {100, 100}};
    for (const auto& c : cases) {
        bar->setPercentage(c.in);
        EXPECT_EQ(bar->getPercentage(), c.out) << c.in;
    }
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
}

TEST_F(ProgressTimerTest, RadialFanRunsClockwiseFromTwelveOClock)
{
    ProgressTimer* bar = ProgressTimer::create(whiteSprite(100, 100));
    EXPECT_EQ(bar->getContentSize(), Size(100, 100));
    struct Case {
        float percentage;
        std::vector<Vec2> points;  // centre, then rim clockwise
    };
    // The rim starts at the top middle, (50, 100). 12.5 % is 45 degrees and ends exactly on the
    // corner (100, 100), which appears only once; 25 % goes on to (100, 50). At 100 % the rim
    // returns to its starting point, which is therefore listed twice. At 0 there are no points,
    // not even the centre.
    const Case cases[] = {
        {0, {}},
        {12.5f, {{50, 50}, {50, 100}, {100, 100}}},
        {25, {{50, 50}, {50, 100}, {100, 100}, {100, 50}}},
        {50, {{50, 50}, {50, 100}, {100, 100}, {100, 0}, {50, 0}}},
        {100, {{50, 50}, {50, 100}, {100, 100}, {100, 0}, {0, 0}, {0, 100}, {50, 100}}},
    };
    for (const Case& c : cases) {
        bar->setPercentage(c.percentage);
        const std::vector<Vertex> shape = bar->shapeVertices();
        ASSERT_EQ(shape.size(), c.points.size()) << c.percentage;
        for (std::size_t i = 0; i < shape.size(); ++i) {
            EXPECT_TRUE(shape[i].position.fuzzyEquals(c.points[i], 1e-3f))
                << c.percentage << "% point " << i << ": " << shape[i].position.x << "," << shape[i].position.y;
        }
    }
    // A bar fills from the left.
    bar->setType(ProgressTimer::Type::Bar);
    bar->setPercentage(30);
    const std::vector<Vertex> strip = bar->shapeVertices();
    ASSERT_EQ(strip.size(), 4u);
    // 30 % of a width of 100 puts the top-right corner at x 30 and its u at 0.3, so the picture is
    // uncovered rather than squeezed.
    EXPECT_TRUE(strip[3].position.fuzzyEquals(Vec2(30, 100), 1e-3f));
    EXPECT_TRUE(strip[3].texCoord.fuzzyEquals(Vec2(0.3f, 0), 1e-4f));
    bar->setType(ProgressTimer::Type::Radial);

    // Texture coordinates follow the positions (v = 0 at the picture's top).
    bar->setPercentage(25);
    const std::vector<Vertex> shape = bar->shapeVertices();
    EXPECT_TRUE(shape[1].texCoord.fuzzyEquals(Vec2(0.5f, 0), 1e-4f));
    EXPECT_TRUE(shape[3].texCoord.fuzzyEquals(Vec2(1, 0.5f), 1e-4f));
}

TEST_F(ProgressTimerTest, DrawsAFanThatFillsTheRightHalfAtFiftyPercent)
{
    ProgressTimer* bar = ProgressTimer::create(whiteSprite(40, 40));
    bar->setPosition(Vec2(20, 20));  // centred anchor: fills (0, 0)–(40, 40)
    bar->setPercentage(50);

    RecordingRenderer recording;
    recording.beginFrame(Color4B());
    bar->visit(recording, AffineTransform::identity());
    ASSERT_EQ(recording.draws("progress").size(), 1u);
    EXPECT_EQ(recording.draws("progress")[0]->name, "act_bar.png");

    SoftwareRenderer pixels(40, 40, Size(40, 40));
    pixels.beginFrame(Color4B(0, 0, 0, 255));
    bar->visit(pixels, AffineTransform::identity());
    pixels.endFrame();
    for (int y = 0; y < 40; ++y) {
        // The centre is at x 20, so column 19 must keep the black clear colour and column 20 must
        // be covered. Checking these two tests the edge itself.
        EXPECT_EQ(pixels.getPixel(19, y).r, 0) << y;
        EXPECT_EQ(pixels.getPixel(20, y).r, 255) << y;
    }
    bar->setPercentage(0);
    // The new frame starts with no recorded calls, so an empty list means that 0 % issued no draw
    // at all.
    recording.beginFrame(Color4B());
    bar->visit(recording, AffineTransform::identity());
    EXPECT_TRUE(recording.draws().empty());
}

TEST_F(ProgressTimerTest, ProgressActionsDriveThePercentage)
{
    ProgressTimer* bar = ProgressTimer::create(whiteSprite(10, 10));
    root->addChild(bar);
    bar->runAction(ProgressFromTo::create(0.2f, 0, 60));
    // Thirteen frames must cover the 0.2 s, so the end value is read after the action has
    // finished.
    frames(13);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 60);
    // A step beyond 100 reads back as 100.
    bar->runAction(ProgressFromTo::create(0.2f, 60, 160));
    frames(13);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
}
