/*
 * Checks that a clipping node confines its children to a rectangle, first through the recorded
 * push, draw and pop calls, then through pixels of the software renderer. The trees are visited by
 * hand from an identity transform, so the root's coordinates are the renderer's points. The push
 * has to come before the children and the pop before the next sibling, or the clip would miss one
 * or leak onto the other.
 */
#include "engine/nodes/ClippingRectNode.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

// Scaling the 4 × 4 texture by w / 4 and h / 4 gives a box of w × h points, so a width of 50 takes
// a scale of 12.5. With anchor (0, 0) the box's lower-left corner is at the position.
Sprite* whiteSprite(float w, float h)
{
    std::vector<std::uint8_t> rgba(4 * 4 * 4, 255);
    Sprite* s = Sprite::createWithTexture(Texture2D::createWithPixels(4, 4, std::move(rgba), "white"));
    s->setAnchorPoint(Vec2(0, 0));
    s->setScale(w / 4, h / 4);
    return s;
}

class ClippingTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::current().drain(); }
};

} // namespace

TEST_F(ClippingTest, ClipsChildrenToItsRegionCarriedByItsTransform)
{
    RefPtr<Node> root(Node::create());
    ClippingRectNode* clip = ClippingRectNode::create(Rect(0, 0, 200, 100));
    clip->setAnchorPoint(Vec2(0, 0));
    clip->setPosition(Vec2(100, 50));
    clip->addChild(whiteSprite(50, 50), -1);
    clip->addChild(whiteSprite(500, 500));
    root->addChild(clip);
    root->addChild(whiteSprite(10, 10));  // after the clipping node: not clipped

    RecordingRenderer r;
    r.beginFrame(Color4B());
    root->visit(r, AffineTransform::identity());
    r.endFrame();

    const auto& calls = r.calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].type, RecordingRenderer::CallType::PushClip);
    EXPECT_EQ(calls[0].clip, Rect(100, 50, 200, 100));
    EXPECT_TRUE(calls[1].clipped);  // the negative-z child is inside the clip too
    EXPECT_TRUE(calls[2].clipped);
    EXPECT_EQ(calls[2].clip, Rect(100, 50, 200, 100));
    EXPECT_EQ(calls[3].type, RecordingRenderer::CallType::PopClip);
    EXPECT_FALSE(calls[4].clipped);

    // Switched off: no clip at all. Scaled: the region scales with it.
    clip->setClippingEnabled(false);
    r.beginFrame(Color4B());
    root->visit(r, AffineTransform::identity());
    // Equal counts mean that no push or pop was recorded.
    EXPECT_EQ(r.draws().size(), r.calls().size());
    clip->setClippingEnabled(true);
    clip->setScale(2);
    r.beginFrame(Color4B());
    root->visit(r, AffineTransform::identity());
    // The region starts at the node's origin, so doubling 200 × 100 leaves the corner at (100,
    // 50).
    EXPECT_EQ(r.calls()[0].clip, Rect(100, 50, 400, 200));
    EXPECT_EQ(r.clipDepth(), 0u);
}

TEST_F(ClippingTest, HalfScreenScissorLandsOnTheRightPixelsAtAnyWindowSize)
{
    // The character wheel: (0, 0, visible width / 2, visible height) in
    // points, on a 1000 × 600 framebuffer.
    RefPtr<Node> root(Node::create());
    // 1000 / 800 and 600 / 480 are both 1.25, so the region's edge at 400 points is pixel edge
    // 500: column 499 is the last inside. The sprite spans all 800 points, so only the clip can
    // keep column 500 black.
    ClippingRectNode* clip = ClippingRectNode::create(Rect(0, 0, 400, 480));
    clip->setAnchorPoint(Vec2(0, 0));
    clip->addChild(whiteSprite(800, 480));
    root->addChild(clip);

    SoftwareRenderer r(1000, 600, Size(800, 480));
    r.beginFrame(Color4B(0, 0, 0, 255));
    root->visit(r, AffineTransform::identity());
    r.endFrame();
    for (int y : {0, 299, 599}) {
        EXPECT_EQ(r.getPixel(499, y).r, 255) << y;
        EXPECT_EQ(r.getPixel(500, y).r, 0) << y;
    }
}

TEST_F(ClippingTest, DefaultRegionIsTheContentBox)
{
    ClippingRectNode* clip = ClippingRectNode::create();
    // Set after creation, so the default region has to follow the content size.
    clip->setContentSize(Size(30, 40));
    EXPECT_EQ(clip->getClippingRegion(), Rect(0, 0, 30, 40));
    EXPECT_STREQ(clip->getKindName(), "clipping");
}
