/*
 * Checks a text label from two sides: its content size, which must be right straight after a
 * setter, and its picture, whose making is counted over drawn frames. The label is visited alone
 * into a recording renderer, so the draw list holds its quad or nothing. Position and tint are
 * expected to act on the quad, while a change of text or font costs a new picture at the next
 * draw.
 */
#include "engine/nodes/LabelTTF.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

class LabelTTFTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::current().drain(); }

    // One frame of the label alone, as the director would visit it.
    void drawFrame(LabelTTF* label)
    {
        renderer.beginFrame(Color4B());
        label->visit(renderer, AffineTransform::identity());
        renderer.endFrame();
    }

    // draws() hands out pointers into this recording, so read them before the next drawFrame.
    RecordingRenderer renderer;
};

// Six characters of three UTF-8 bytes each, so any length that is not a multiple of 3 cuts one
// apart.
const char* const kHint = "触摸屏幕继续";

} // namespace

TEST_F(LabelTTFTest, DrawsOneTintedTextQuadOfItsContentSizeAtItsAnchor)
{
    // As the result screen makes its hint: created at 30, then set to 24.
    LabelTTF* label = LabelTTF::create(kHint, "Arial", 30);
    ASSERT_NE(label, nullptr);
    // Kept as a copy, so that it still holds the old size after the font changes.
    const Size at30 = label->getContentSize();
    label->setFontSize(24);
    const Size at24 = label->getContentSize();
    EXPECT_LT(at24.width, at30.width);
    TextStyle style;
    style.fontName = "Arial";
    style.fontSize = 24;
    EXPECT_EQ(at24, TextRasterizer::shared().measure(kHint, style));

    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(Vec2(10, 100));
    label->setColor(Color3B(251, 200, 21));
    label->setOpacity(128);
    drawFrame(label);

    const auto draws = renderer.draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->kind, "text");
    EXPECT_EQ(draws[0]->name, kHint);
    ASSERT_NE(draws[0]->texture, nullptr);
    EXPECT_EQ(draws[0]->texture->getContentSize(), at24);
    // Anchor (0, 0.5) puts the left edge at x 10 and the middle at y 100: a text 30 high would
    // start at y 85.
    EXPECT_EQ(draws[0]->bounds(), Rect(10, 100 - at24.height / 2, at24.width, at24.height));
    for (const Vertex& v : draws[0]->vertices) {
        EXPECT_EQ(v.color, Color4B(251, 200, 21, 128));
    }
    EXPECT_STREQ(label->getKindName(), "label");
}

TEST_F(LabelTTFTest, RedrawsItsPictureOnlyWhenSomethingChanged)
{
    LabelTTF* label = LabelTTF::create("Loading.", "", 24);
    drawFrame(label);
    drawFrame(label);
    EXPECT_EQ(label->getRenderCount(), 1u);

    // Same values, colour and position: no new picture.
    label->setString("Loading.");
    label->setFontSize(24);
    label->setHorizontalAlignment(TextHAlignment::Left);
    label->setColor(Color3B(255, 0, 0));
    label->setPosition(Vec2(5, 5));
    drawFrame(label);
    EXPECT_EQ(label->getRenderCount(), 1u);

    // Several changes within a frame cost one picture, which is the same
    // texture object with new pixels.
    const Texture2D* before = label->getTexture();
    // Read now, because the texture object stays the same and would later report the new number.
    const unsigned generation = before->getGeneration();
    label->setString("Loading..");
    label->setString("Loading...");
    label->setFontName("missing.ttf");
    drawFrame(label);
    EXPECT_EQ(label->getRenderCount(), 2u);
    EXPECT_EQ(label->getTexture(), before);
    EXPECT_GT(label->getTexture()->getGeneration(), generation);
    EXPECT_EQ(renderer.draws()[0]->name, "Loading...");
}

TEST_F(LabelTTFTest, TruncatedUtf8AndEmptyTextAreSafe)
{
    const std::string full = kHint;
    LabelTTF* label = LabelTTF::create("", "Arial", 24);
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    drawFrame(label);
    EXPECT_TRUE(renderer.draws().empty());

    // The prologue reveals 3·n bytes; a cut one byte further must look the same.
    label->setString(full.substr(0, 7));
    drawFrame(label);
    const Size cut = label->getContentSize();
    // Seven bytes are two whole characters and the first byte of a third; the stray byte is gone
    // from the stored string too, not just from the picture.
    EXPECT_EQ(label->getString(), full.substr(0, 6));
    ASSERT_EQ(renderer.draws().size(), 1u);
    EXPECT_EQ(renderer.draws()[0]->name, full.substr(0, 6));
    // Same text as shown: no new picture.
    label->setString(full.substr(0, 6));
    drawFrame(label);
    EXPECT_EQ(label->getContentSize(), cut);
    // One in total: the empty label drew no picture, the cut text made the first, and setting its
    // six bytes again changed nothing.
    EXPECT_EQ(label->getRenderCount(), 1u);

    // Back to empty drops the picture.
    label->setString("");
    drawFrame(label);
    EXPECT_TRUE(renderer.draws().empty());
    // A texture pointer taken from the label earlier must not be relied on past this point.
    EXPECT_EQ(label->getTexture(), nullptr);
}

TEST_F(LabelTTFTest, DimensionsFixTheBoxAndWrap)
{
    // Width 120 is fixed and makes the text wrap; height 0 leaves the height to the number of
    // lines.
    LabelTTF* label = LabelTTF::create("a long line of words that cannot fit", "Arial", 18, Size(120, 0),
                                       TextHAlignment::Center);
    EXPECT_EQ(label->getContentSize().width, 120);
    const float wrappedHeight = label->getContentSize().height;
    label->setDimensions(Size(0, 0));
    EXPECT_GT(label->getContentSize().width, 120);
    EXPECT_LT(label->getContentSize().height, wrappedHeight);
    // With both sides given, the box is exactly that, whatever the text measures.
    label->setDimensions(Size(300, 60));
    EXPECT_EQ(label->getContentSize(), Size(300, 60));
    EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::Center);
}
