/*
 * Draws text by moving a single sprite along the line, pointing it at a different cell of the
 * character picture for each byte. setProperty loads the picture and records its full area and
 * cell size; draw then works from those, skipping bytes outside the grid.
 */
#include "engine/ui/AtlasLabel.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace ui {

void AtlasLabel::setProperty(const std::string& text, const std::string& charMap, float itemWidth,
                             float itemHeight, char startChar, TextureSource source)
{
    _glyph = loadPictureSprite(charMap, source);
    // Saved here because draw keeps narrowing the sprite's own rectangle to one cell.
    _mapRect = _glyph ? _glyph->getTextureRect() : Rect();
    _itemWidth = itemWidth;
    _itemHeight = itemHeight;
    _startChar = startChar;
    setText(text);
}

void AtlasLabel::setText(const std::string& text)
{
    _text = text;
    // The width counts bytes, so a three-byte UTF-8 character takes three cells.
    setContentSize(Size(_itemWidth * static_cast<float>(_text.size()), _itemHeight));
}

void AtlasLabel::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    if (!_glyph || _itemWidth <= 0 || _itemHeight <= 0) {
        return;
    }
    // Only whole cells count: a 105 wide picture with cells 10 wide has 10 columns.
    const int columns = static_cast<int>(_mapRect.size.width / _itemWidth);
    const int rows = static_cast<int>(_mapRect.size.height / _itemHeight);
    if (columns <= 0 || rows <= 0) {
        return;
    }
    _glyph->setAnchorPoint(Vec2(0, 0));
    _glyph->setColor(getDisplayedColor());
    _glyph->setOpacity(getDisplayedOpacity());
    for (std::size_t i = 0; i < _text.size(); ++i) {
        // With '0' as start and 5 columns, '7' gives cell 7, which is column 2 of row 1.
        const int cell = static_cast<unsigned char>(_text[i]) - static_cast<unsigned char>(_startChar);
        if (cell < 0 || cell >= columns * rows) {
            // Characters the strip does not have leave a gap.
            continue;
        }
        const Rect rect(_mapRect.getMinX() + static_cast<float>(cell % columns) * _itemWidth,
                        _mapRect.getMinY() + static_cast<float>(cell / columns) * _itemHeight, _itemWidth,
                        _itemHeight);
        _glyph->setTextureRect(rect);
        _glyph->setPosition(Vec2(static_cast<float>(i) * _itemWidth, 0));
        _glyph->visit(renderer, nodeToWorld);
    }
}

void AtlasLabel::describe(nlohmann::json& out) const
{
    Widget::describe(out);
    out["text"] = _text;
}

} // namespace ui
} // namespace engine
