/*
 * Draws a picture chosen by the bright and pressed states, with a centred title over it. The size
 * follows the normal picture until setContentSize or setSize is called; from then on the explicit
 * size stands. One shade, dimmed when a disabled button has no picture for that state, colours
 * both picture and title.
 */
#include "engine/ui/Button.h"

#include "engine/render/TextRasterizer.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace ui {

bool Button::init()
{
    if (!Widget::init()) {
        return false;
    }
    setTouchEnabled(true);
    _title = LabelTTF::create("", "", 20);
    // Without a title init fails, because the other methods use `_title` unchecked.
    return static_cast<bool>(_title);
}

void Button::setTitleText(const std::string& text) { _title->setString(text); }

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureSource source)
{
    loadTextureNormal(normal, source);
    loadTexturePressed(pressed, source);
    loadTextureDisabled(disabled, source);
}

void Button::loadTextureNormal(const std::string& name, TextureSource source)
{
    _normalName = name;
    _normal = loadPictureSprite(name, source);
    if (_normal && !_explicitSize) {
        // Calls the base version, since the button's own setContentSize would mark the size as
        // explicit and stop later normal pictures from setting it.
        Widget::setContentSize(_normal->getContentSize());
    }
}

void Button::loadTexturePressed(const std::string& name, TextureSource source)
{
    _pressed = loadPictureSprite(name, source);
}

void Button::loadTextureDisabled(const std::string& name, TextureSource source)
{
    _disabled = loadPictureSprite(name, source);
}

void Button::setSize(const Size& size) { setContentSize(size); }

void Button::setContentSize(const Size& size)
{
    // Nothing resets this, so pictures loaded afterwards no longer change the size.
    _explicitSize = true;
    Widget::setContentSize(size);
}

const char* Button::currentLook() const
{
    if (!isBright()) {
        return "disabled";
    }
    return isPressed() ? "pressed" : "normal";
}

// A state without a picture falls through to the normal one, and the result is null when that is
// absent as well.
Sprite* Button::currentSprite() const
{
    if (!isBright() && _disabled) {
        return _disabled.get();
    }
    if (isBright() && isPressed() && _pressed) {
        return _pressed.get();
    }
    return _normal.get();
}

void Button::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    const Size box = getContentSize();
    // Without a disabled picture of its own a disabled button still looks
    // it: its normal picture and title are drawn dimmed.
    Color3B shade = getDisplayedColor();
    if (!isBright() && !_disabled) {
        // A white shade of 255 becomes 114 here, the fraction being cut off.
        shade = Color3B(static_cast<std::uint8_t>(shade.r * kDimmed), static_cast<std::uint8_t>(shade.g * kDimmed),
                        static_cast<std::uint8_t>(shade.b * kDimmed));
    }
    drawPictureInBox(currentSprite(), renderer, nodeToWorld, box, _explicitSize, shade, getDisplayedOpacity());
    if (!_title->getString().empty()) {
        // Multiplying by the shade passes the tint and any dimming on to the title: a channel of
        // 200 under a shade of 114 gives 89.
        _title->setColor(Color3B(static_cast<std::uint8_t>(_titleColor.r * shade.r / 255),
                                 static_cast<std::uint8_t>(_titleColor.g * shade.g / 255),
                                 static_cast<std::uint8_t>(_titleColor.b * shade.b / 255)));
        _title->setOpacity(getDisplayedOpacity());
        _title->setAnchorPoint(Vec2(0.5f, 0.5f));
        _title->setPosition(Vec2(box.width / 2, box.height / 2));
        // The title is not a child node, so it is visited by hand, after the picture so that it
        // lies on top.
        _title->visit(renderer, nodeToWorld);
    }
}

void Button::describe(nlohmann::json& out) const
{
    Widget::describe(out);
    out["picture"] = _normalName;
    if (!_title->getString().empty()) {
        // The JSON library throws by default when it dumps invalid UTF-8, which a title cut inside
        // a character would contain.
        out["text"] = TextRasterizer::sanitizeUtf8(_title->getString());
    }
}

} // namespace ui
} // namespace engine
