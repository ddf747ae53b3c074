/*
 * Shows part of a bar picture by narrowing its texture rectangle at draw time, which crops the
 * picture instead of squeezing it. The full rectangle saved at load is the base for each draw, so
 * repeated draws do not shrink it further.
 */
#include "engine/ui/LoadingBar.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace ui {

void LoadingBar::loadTexture(const std::string& name, TextureSource source)
{
    _bar = loadPictureSprite(name, source);
    _fullRect = _bar ? _bar->getTextureRect() : Rect();
    if (_bar) {
        setContentSize(_bar->getContentSize());
    }
}

void LoadingBar::setPercent(float percent)
{
    // std::clamp would pass NaN through, so non-finite input becomes 0, positive infinity
    // included.
    _percent = std::isfinite(percent) ? std::clamp(percent, 0.0f, 100.0f) : 0.0f;
}

void LoadingBar::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    if (!_bar || _percent <= 0) {
        return;
    }
    const float shown = _fullRect.size.width * _percent / 100.0f;
    const bool fromLeft = _direction == BarDirection::LeftToRight;
    Rect rect = _fullRect;
    rect.size.width = shown;
    if (!fromLeft) {
        // With a 200 wide rectangle starting at 0 and 25 percent, the 50 shown begin at x = 150
        // and are anchored to the widget's right edge.
        rect.origin.x = _fullRect.getMaxX() - shown;
    }
    _bar->setTextureRect(rect);
    _bar->setAnchorPoint(Vec2(fromLeft ? 0.0f : 1.0f, 0));
    _bar->setPosition(Vec2(fromLeft ? 0.0f : getContentSize().width, 0));
    _bar->setScale(1);
    _bar->setColor(getDisplayedColor());
    _bar->setOpacity(getDisplayedOpacity());
    _bar->visit(renderer, nodeToWorld);
}

void LoadingBar::describe(nlohmann::json& out) const
{
    Widget::describe(out);
    out["percent"] = _percent;
}

} // namespace ui
} // namespace engine
