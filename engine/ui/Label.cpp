#include "engine/ui/Label.h"

#include "engine/render/TextRasterizer.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace ui {

void Label::setText(const std::string& text)
{
    _text = text;
    updateSize();
}

void Label::setFontSize(float size)
{
    _fontSize = size;
    updateSize();
}

void Label::setFontName(const std::string& name)
{
    _fontName = name;
    updateSize();
}

void Label::setTextAreaSize(const Size& size)
{
    _areaSize = size;
    updateSize();
}

void Label::updateSize()
{
    if (_areaSize.width > 0 || _areaSize.height > 0) {
        setContentSize(_areaSize);
        return;
    }
    TextStyle style;
    style.fontName = _fontName;
    style.fontSize = _fontSize;
    setContentSize(_text.empty() ? Size() : TextRasterizer::shared().measure(_text, style));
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
