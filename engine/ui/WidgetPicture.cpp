/*
 * Loads a widget's picture as a sprite and draws it, or a plain coloured quad, under a given
 * transform. Position, scale, colour and opacity are set again on every draw, so earlier values of
 * these on the sprite do not last.
 */
#include "engine/ui/WidgetPicture.h"

#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace ui {

RefPtr<Sprite> loadPictureSprite(const std::string& name, TextureSource source)
{
    if (name.empty()) {
        return {};
    }
    Sprite* sprite = source == TextureSource::Frame ? Sprite::createWithSpriteFrameName(name) : Sprite::create(name);
    return RefPtr<Sprite>(sprite);
}

void drawPictureInBox(Sprite* sprite, Renderer& renderer, const AffineTransform& nodeToWorld, const Size& box,
                      bool stretch, const Color3B& color, std::uint8_t opacity)
{
    if (!sprite) {
        return;
    }
    const Size own = sprite->getContentSize();
    sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    sprite->setPosition(Vec2(box.width / 2, box.height / 2));
    // A picture without width or height would divide by zero, so it keeps scale 1. Otherwise each
    // axis scales alone: 50 by 20 in a box of 100 by 20 gives 2 and 1.
    if (stretch && own.width > 0 && own.height > 0) {
        sprite->setScale(box.width / own.width, box.height / own.height);
    } else {
        sprite->setScale(1);
    }
    sprite->setColor(color);
    sprite->setOpacity(opacity);
    sprite->visit(renderer, nodeToWorld);
}

void drawColorRect(Renderer& renderer, const AffineTransform& nodeToWorld, const Rect& rect, const Color4B& color)
{
    if (color.a == 0 || rect.size.width <= 0 || rect.size.height <= 0) {
        return;
    }
    const Vec2 corners[4] = {
        {rect.getMinX(), rect.getMinY()},
        {rect.getMaxX(), rect.getMinY()},
        {rect.getMinX(), rect.getMaxY()},
        {rect.getMaxX(), rect.getMaxY()},
    };
    Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i].position = nodeToWorld.apply(corners[i]);
        // For i from 0 to 3 this gives (0,1), (1,1), (0,0), (1,0), so the lowest y pairs with v =
        // 1, matching the corner order above.
        vertices[i].texCoord = Vec2(i % 2 ? 1.0f : 0.0f, i < 2 ? 1.0f : 0.0f);
        vertices[i].color = color;
    }
    DrawInfo info;
    info.kind = "color";
    renderer.drawQuad(nullptr, vertices, info);
}

} // namespace ui
} // namespace engine
