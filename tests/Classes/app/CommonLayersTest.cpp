/*
 * Creates two layer classes on their own, without a running scene, and checks their size and
 * opacity, plus the panel's drawing and the veil's colour. Both tests end by draining the
 * autorelease pool, so that objects from create() do not carry over.
 */
#include "app/BaseLayer.h"
#include "app/MyColorLayer.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/render/RecordingRenderer.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(CommonLayers, BasePanelKeepsItsSizeButDrawsNothing)
{
    BaseLayer* panel = BaseLayer::create();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getContentSize(), Size(135, 615));
    EXPECT_EQ(panel->getOpacity(), 0);

    RecordingRenderer renderer;
    // Visiting the panel directly with a recording renderer would catch even one draw call.
    panel->visit(renderer, AffineTransform::identity());
    EXPECT_TRUE(renderer.calls().empty());
    AutoreleasePool::current().drain();
}

TEST(CommonLayers, VeilCoversTheWholeWindowAtItsOrigin)
{
    MyColorLayer* veil = MyColorLayer::create();
    ASSERT_NE(veil, nullptr);
    veil->setPosition(0, 0);
    const Size window = Director::shared().getWinSize();
    EXPECT_EQ(veil->boundingBox(), Rect(0, 0, window.width, window.height));
    EXPECT_EQ(veil->getColor(), Color3B(0, 0, 0));
    EXPECT_EQ(veil->getOpacity(), 158);
    AutoreleasePool::current().drain();
}
