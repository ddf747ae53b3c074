/*
 * Draws a tinted colour fill, then a stretched picture over it, and clips the children between the
 * two hooks around their drawing. Subclasses can decide on clipping by overriding
 * isClippingEnabled().
 */
#include "engine/ui/Panel.h"

#include "engine/render/Renderer.h"

namespace engine {
namespace ui {

bool Panel::init()
{
    if (!Widget::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0, 0));
    return true;
}

void Panel::setBackgroundColor(const Color3B& color)
{
    _hasBackgroundColor = true;
    _backgroundColor = color;
}

void Panel::setBackgroundImage(const std::string& name, TextureSource source)
{
    _backgroundImage = loadPictureSprite(name, source);
}

void Panel::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    const Size box = getContentSize();
    if (_hasBackgroundColor) {
        // The displayed colour scales each channel: 200 under a shade of 128 gives 200 * 128 / 255
        // = 100, rounded down. Opacity combines in the same way.
        const Color3B shade = getDisplayedColor();
        const Color3B fill(static_cast<std::uint8_t>(_backgroundColor.r * shade.r / 255),
                           static_cast<std::uint8_t>(_backgroundColor.g * shade.g / 255),
                           static_cast<std::uint8_t>(_backgroundColor.b * shade.b / 255));
        const auto alpha = static_cast<std::uint8_t>(_backgroundOpacity * getDisplayedOpacity() / 255);
        drawColorRect(renderer, nodeToWorld, Rect(Vec2(), box), Color4B(fill, alpha));
    }
    drawPictureInBox(_backgroundImage.get(), renderer, nodeToWorld, box, true, getDisplayedColor(),
                     getDisplayedOpacity());
}

void Panel::beforeChildrenDraw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    // Remembers whether a clip was pushed, so that the pop still matches if clipping is switched
    // on or off while the children draw.
    _clipPushed = isClippingEnabled();
    if (_clipPushed) {
        renderer.pushClipRect(nodeToWorld.apply(Rect(Vec2(), getContentSize())));
    }
}

void Panel::afterChildrenDraw(Renderer& renderer, const AffineTransform&)
{
    if (_clipPushed) {
        renderer.popClipRect();
        _clipPushed = false;
    }
}

} // namespace ui
} // namespace engine
