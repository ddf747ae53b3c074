/*
 * Wraps a text renderer in a widget and keeps the widget's box in step with it. init() creates the
 * renderer, and the setters and draw() use it without a check, so init() must have succeeded
 * first. Setters for the text, font and area store the value, pass it on and then call
 * updateSize(); alignment leaves the box alone.
 */
#include "engine/ui/Label.h"

#include "engine/render/TextRasterizer.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace ui {

namespace {

TextHAlignment toTextAlignment(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::Left: return TextHAlignment::Left;
    case TextAlignment::Center: return TextHAlignment::Center;
    case TextAlignment::Right: return TextHAlignment::Right;
    }
    return TextHAlignment::Left;
}

} // namespace

bool Label::init()
{
    if (!Widget::init()) {
        return false;
    }
    _renderer = LabelTTF::create("", _fontName, _fontSize);
    return static_cast<bool>(_renderer);
}

void Label::setText(const std::string& text)
{
    _text = text;
    _renderer->setString(text);
    updateSize();
}

void Label::setFontSize(float size)
{
    _fontSize = size;
    _renderer->setFontSize(size);
    updateSize();
}

void Label::setFontName(const std::string& name)
{
    _fontName = name;
    _renderer->setFontName(name);
    updateSize();
}

void Label::setTextHorizontalAlignment(TextAlignment alignment)
{
    _alignment = alignment;
    _renderer->setHorizontalAlignment(toTextAlignment(alignment));
}

void Label::setTextAreaSize(const Size& size)
{
    _areaSize = size;
    _renderer->setDimensions(size);
    updateSize();
}

void Label::updateSize()
{
    // One positive side is enough for the area to decide the box.
    if (_areaSize.width > 0 || _areaSize.height > 0) {
        setContentSize(_areaSize);
        return;
    }
    // Empty text gets a zero box without asking the renderer for a size.
    setContentSize(_text.empty() ? Size() : _renderer->getContentSize());
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    // The renderer is outside the tree and has no parent to inherit from, so colour and opacity
    // are handed over at each draw, and its lower-left corner is pinned to the widget's origin.
    _renderer->setAnchorPoint(Vec2(0, 0));
    _renderer->setPosition(Vec2(0, 0));
    _renderer->setColor(getDisplayedColor());
    _renderer->setOpacity(getDisplayedOpacity());
    _renderer->visit(renderer, nodeToWorld);
}

void Label::describe(nlohmann::json& out) const
{
    Widget::describe(out);
    // The dump is JSON; the text rasteriser's clean-up keeps it valid UTF-8
    // when a byte cut ended inside a character.
    out["text"] = TextRasterizer::sanitizeUtf8(_text);
    out["fontSize"] = _fontSize;
}

} // namespace ui
} // namespace engine
