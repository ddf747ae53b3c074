/*
 * Checks what a sprite shows: which picture and region it takes, how big its box is, and which
 * corners, texture coordinates and colour reach the renderer. Tests read the quad either straight
 * from quadCorners() or from the single call that drawOnce() records. Corners run bottom-left,
 * bottom-right, top-left, top-right, and v is 0 at the picture's top; the expected numbers rely on
 * both.
 */
#include "FrameFixture.h"

#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"

using namespace engine;
using enginetest::FrameFixture;

namespace {

class SpriteTest : public FrameFixture {
protected:
    static Texture2D* picture(int w, int h, const char* name) { return Texture2D::createPlaceholder(w, h, name); }

    // The result refers into the fixture's renderer, so use it before the next drawOnce() starts
    // another frame. With nothing drawn, at(0) throws, since the EXPECT alone would not stop the
    // test.
    const RecordingRenderer::Call& drawOnce(Node* node)
    {
        renderer.beginFrame(Color4B());
        node->visit(renderer, AffineTransform::identity());
        renderer.endFrame();
        auto draws = renderer.draws("sprite");
        EXPECT_EQ(draws.size(), 1u);
        return *draws.at(0);
    }

    RecordingRenderer renderer;
};

TEST_F(SpriteTest, MissingPictureGivesNull)
{
    EXPECT_EQ(Sprite::create("no/such/picture.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("no_such_frame.png"), nullptr);
    EXPECT_EQ(SpriteBatchNode::createWithFile("no/such/picture.png", 29), nullptr);
}

TEST_F(SpriteTest, TextureSwapKeepsTheRectAndContentSize)
{
    Sprite* sprite = Sprite::createWithTexture(picture(40, 40, "icon"), Rect(0, 0, 20, 20));
    sprite->setScale(0.2f);
    Texture2D* bomb = picture(100, 80, "Bomb.png");
    // The same 20 × 20 region is now cut from the new picture. Neither the scale nor the picture's
    // own 100 × 80 alters the content size.
    sprite->setTexture(bomb);
    EXPECT_EQ(sprite->getTexture(), bomb);
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 20, 20));
    EXPECT_EQ(sprite->getContentSize(), Size(20, 20));
    EXPECT_EQ(sprite->getPictureName(), "Bomb.png") << "the tree dump names the swapped picture";

    // An empty sprite has nothing to keep and takes the whole picture.
    Sprite* empty = Sprite::create();
    empty->setTexture(bomb);
    EXPECT_EQ(empty->getContentSize(), Size(100, 80));
}

TEST_F(SpriteTest, ContentSizeChangesTheBoxButNotTheQuad)
{
    Sprite* sprite = Sprite::createWithTexture(picture(50, 40, "box"));
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(100, 100);
    sprite->setContentSize(Size(10, 8));
    EXPECT_EQ(sprite->boundingBox(), Rect(100, 100, 10, 8));
    const Rect drawn = drawOnce(sprite).bounds();
    // The quad still follows the 50 × 40 texture rectangle, while the box shrank to 10 × 8. With
    // the anchor at (0, 0) both start at (100, 100).
    EXPECT_EQ(drawn, Rect(100, 100, 50, 40));
    RefPtr<Sprite> keep(sprite);
}

TEST_F(SpriteTest, FractionalRectsFlipsAndColourReachTheQuad)
{
    Texture2D* glyphs = picture(345, 40, "number.png");
    // The region runs from 34.5 × 3 = 103.5 to 138 in a width of 345, which is u 0.3 to 0.4.
    // Rounding it to whole pixels would shift both.
    Sprite* digit = Sprite::createWithTexture(glyphs, Rect(34.5f * 3, 0, 34.5f, 40));
    digit->setPictureName("number.png");
    digit->setFlipX(true);
    digit->setColor(Color3B(255, 0, 0));
    digit->setOpacity(128);
    RefPtr<Sprite> keep(digit);
    EXPECT_FLOAT_EQ(digit->getContentSize().width, 34.5f);

    const auto& call = drawOnce(digit);
    EXPECT_EQ(call.name, "number.png");
    ASSERT_EQ(call.vertices.size(), 4u);
    // Flipped: the bottom-left corner shows the rectangle's right edge.
    EXPECT_FLOAT_EQ(call.vertices[0].texCoord.x, 0.4f);
    EXPECT_FLOAT_EQ(call.vertices[1].texCoord.x, 0.3f);
    EXPECT_FLOAT_EQ(call.vertices[0].texCoord.y, 1.0f);
    EXPECT_EQ(call.vertices[2].color, Color4B(255, 0, 0, 128));
}

TEST_F(SpriteTest, RotatedSheetFrameIsDrawnUpright)
{
    // A 20 × 10 picture stored turned clockwise at (0, 0) of a 10 × 20 sheet.
    Texture2D* sheet = picture(10, 20, "sheet.png");
    // The rectangle gives the upright size, 20 × 10; with the rotated flag it takes up 10 across
    // and 20 down in the sheet.
    SpriteFrame* frame = SpriteFrame::create(sheet, Rect(0, 0, 20, 10), true);
    frame->setName("hero_01.png");
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    RefPtr<Sprite> keep(sprite);
    EXPECT_EQ(sprite->getContentSize(), Size(20, 10));
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));
    EXPECT_EQ(sprite->getPictureName(), "hero_01.png");

    Vertex q[4];
    sprite->quadCorners(q);
    EXPECT_EQ(q[3].position, Vec2(20, 10));
    // The picture's top-left corner sits at the region's top-right.
    EXPECT_EQ(q[2].texCoord, Vec2(1, 0));
    EXPECT_EQ(q[0].texCoord, Vec2(0, 0));
    EXPECT_EQ(q[3].texCoord, Vec2(1, 1));
}

TEST_F(SpriteTest, TrimmedFrameKeepsItsUntrimmedBox)
{
    Texture2D* sheet = picture(64, 64, "sheet.png");
    // 10 × 10 of a 30 × 30 picture, its centre 5 right of the picture's centre.
    SpriteFrame* frame = SpriteFrame::create(sheet, Rect(0, 0, 10, 10), false, Vec2(5, 0), Size(30, 30));
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    RefPtr<Sprite> keep(sprite);
    EXPECT_EQ(sprite->getContentSize(), Size(30, 30));
    Vertex q[4];
    sprite->quadCorners(q);
    // The box's centre is (15, 15). The offset moves the trimmed part's centre to (20, 15), and
    // taking off half of 10 × 10 gives (15, 10).
    EXPECT_EQ(q[0].position, Vec2(15, 10));
}

// A sprite drawn again after any change shows what a sprite made with that
// state from the start shows.
TEST_F(SpriteTest, EveryChangeReachesTheNextDraw)
{
    Texture2D* sheet = picture(64, 32, "sheet");
    Sprite* sprite = Sprite::createWithTexture(sheet, Rect(2, 2, 8, 4));
    ASSERT_NE(sprite, nullptr);
    // Compares positions and texture coordinates exactly, without a tolerance; colour is left out.
    const auto sameQuad = [](const Sprite& a, const Sprite& b) {
        Vertex x[4], y[4];
        a.quadCorners(x);
        b.quadCorners(y);
        for (int k = 0; k < 4; ++k) {
            if (!(x[k].position == y[k].position && x[k].texCoord == y[k].texCoord)) return false;
        }
        return true;
    };
    Vertex corners[4];
    // Reading the corners first makes the sprite work out its quad, so a result kept from before
    // the flip would show up in the comparison.
    sprite->quadCorners(corners);
    sprite->setFlipX(true);
    Sprite* flipped = Sprite::createWithTexture(sheet, Rect(2, 2, 8, 4));
    flipped->setFlipX(true);
    EXPECT_TRUE(sameQuad(*sprite, *flipped));

    sprite->setFlipX(false);
    sprite->setTextureRect(Rect(10, 6, 12, 10), true);
    EXPECT_TRUE(sameQuad(*sprite, *Sprite::createWithTexture(sheet, Rect(10, 6, 12, 10), true)));

    SpriteFrame* trimmed = SpriteFrame::create(sheet, Rect(20, 0, 6, 6), false, Vec2(1, -2), Size(10, 10));
    ASSERT_NE(trimmed, nullptr);
    sprite->setDisplayFrame(trimmed);
    EXPECT_TRUE(sameQuad(*sprite, *Sprite::createWithSpriteFrame(trimmed)));

    // The same picture object, drawn again at another size (text re-rendered).
    sprite->quadCorners(corners);
    ASSERT_TRUE(sheet->setPixels(128, 64, std::vector<std::uint8_t>(128 * 64 * 4, 0)));
    sprite->quadCorners(corners);
    // The trimmed region ends at x 20 + 6 = 26. The texture is now 128 wide, so u must be 26 /
    // 128; a value kept from before would be 26 / 64.
    EXPECT_EQ(corners[1].texCoord.x, 26.0f / 128.0f);
    EXPECT_TRUE(sameQuad(*sprite, *Sprite::createWithSpriteFrame(trimmed)));
}

TEST_F(SpriteTest, BatchNodeHoldsItsTexture)
{
    Texture2D* bullets = picture(8, 8, "bullet.png");
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(bullets, 29);
    ASSERT_NE(batch, nullptr);
    RefPtr<SpriteBatchNode> keep(batch);
    // The drain gives up the pool's reference to the texture, so the batch must hold one of its
    // own for the name to be readable.
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(batch->getTexture()->getName(), "bullet.png");
}

} // namespace
