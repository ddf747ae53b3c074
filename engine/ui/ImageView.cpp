/*
 * Shows one picture at its own size until a size is set from outside, after which the picture is
 * stretched to that size.
 */
#include "engine/ui/ImageView.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace ui {

void ImageView::loadTexture(const std::string& name, TextureSource source)
{
    _textureName = name;
    _sprite = loadPictureSprite(name, source);
    if (_sprite && !_explicitSize) {
        // The base version is called because this class's override would mark the size as
        // explicit, and later pictures would no longer resize the widget.
        Widget::setContentSize(_sprite->getContentSize());
    }
}

void ImageView::setSize(const Size& size) { setContentSize(size); }

void ImageView::setContentSize(const Size& size)
{
    _explicitSize = true;
    Widget::setContentSize(size);
}

void ImageView::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    drawPictureInBox(_sprite.get(), renderer, nodeToWorld, getContentSize(), _explicitSize, getDisplayedColor(),
                     getDisplayedOpacity());
}

void ImageView::describe(nlohmann::json& out) const
{
    Widget::describe(out);
    out["picture"] = _textureName;
}

} // namespace ui
} // namespace engine
