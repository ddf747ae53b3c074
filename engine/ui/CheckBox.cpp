/*
 * Draws a two-state box from up to five pictures and flips its state when a touch ends over it.
 * The loaders fill one sprite slot each, and draw() chooses among the slots from the bright,
 * pressed and selected states on each call, so pictures can be swapped between draws. The plain
 * background alone sets the widget's size. The listener runs from touchEnded() only, after the
 * state has changed.
 */
#include "engine/ui/CheckBox.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace ui {

bool CheckBox::init()
{
    if (!Widget::init()) {
        return false;
    }
    setTouchEnabled(true);
    return true;
}

void CheckBox::loadTextures(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled, TextureSource source)
{
    loadTextureBackGround(background, source);
    loadTextureBackGroundSelected(backgroundSelected, source);
    loadTextureFrontCross(cross, source);
    loadTextureBackGroundDisabled(backgroundDisabled, source);
    loadTextureFrontCrossDisabled(crossDisabled, source);
}

void CheckBox::loadTextureBackGround(const std::string& name, TextureSource source)
{
    // An empty result replaces the old sprite too, yet the widget keeps the size it had.
    _background = loadPictureSprite(name, source);
    if (_background) {
        setContentSize(_background->getContentSize());
    }
}

void CheckBox::loadTextureBackGroundSelected(const std::string& name, TextureSource source)
{
    _backgroundSelected = loadPictureSprite(name, source);
}

void CheckBox::loadTextureFrontCross(const std::string& name, TextureSource source)
{
    _cross = loadPictureSprite(name, source);
}

void CheckBox::loadTextureBackGroundDisabled(const std::string& name, TextureSource source)
{
    _backgroundDisabled = loadPictureSprite(name, source);
}

void CheckBox::loadTextureFrontCrossDisabled(const std::string& name, TextureSource source)
{
    _crossDisabled = loadPictureSprite(name, source);
}

void CheckBox::touchEnded(const Vec2& worldPoint)
{
    // Taken before the base class handles the release, so nothing done there can alter the result.
    const bool inside = hitTest(worldPoint);
    Widget::touchEnded(worldPoint);
    if (inside) {
        _selected = !_selected;
        if (_stateListener) {
            // The listener may drop the last reference to this box or install another listener.
            // The extra reference and the copy keep the box and the running function alive until
            // the call returns.
            RefPtr<CheckBox> keepAlive(this);
            StateListener listener = _stateListener;
            listener(this, _selected);
        }
    }
}

void CheckBox::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    Sprite* box = _background.get();
    Sprite* mark = _cross.get();
    // Disabled pictures fall back one by one: with a disabled box but no disabled mark, the plain
    // mark is used. Pressing swaps the box only.
    if (!isBright()) {
        box = _backgroundDisabled ? _backgroundDisabled.get() : box;
        mark = _crossDisabled ? _crossDisabled.get() : mark;
    } else if (isPressed() && _backgroundSelected) {
        box = _backgroundSelected.get();
    }
    const Size size = getContentSize();
    drawPictureInBox(box, renderer, nodeToWorld, size, false, getDisplayedColor(), getDisplayedOpacity());
    if (_selected) {
        drawPictureInBox(mark, renderer, nodeToWorld, size, false, getDisplayedColor(), getDisplayedOpacity());
    }
}

void CheckBox::describe(nlohmann::json& out) const
{
    Widget::describe(out);
    out["selected"] = _selected;
}

} // namespace ui
} // namespace engine
