#include "engine/ui/Button.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace ui {

bool Button::init()
{
    if (!Widget::init()) {
        return false;
    }
    setTouchEnabled(true);
    return true;
}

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
    // The title waits for the text label node; the pictures carry the look.
    drawPictureInBox(currentSprite(), renderer, nodeToWorld, getContentSize(), _explicitSize, getDisplayedColor(),
                     getDisplayedOpacity());
}

void Button::describe(nlohmann::json& out) const
{
    Widget::describe(out);
    out["picture"] = _normalName;
    if (!_titleText.empty()) {
        out["text"] = _titleText;
    }
}

} // namespace ui
} // namespace engine
