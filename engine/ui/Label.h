#pragma once
// A text widget: UTF-8 text, font, size, alignment within an optional area.
// Its box is the area when one is set, else the measured size of the text.
#include "engine/formats/layout/LayoutData.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

using TextAlignment = layout::HorizontalAlignment;

class Label : public Widget {
public:
    ENGINE_CREATE_FUNC(Label)
    bool init() override;
    const char* getKindName() const override { return "label"; }

    // A byte-counted cut of CJK text may end inside a character; it is kept
    // as given and the drawing side drops the incomplete tail.
    void setText(const std::string& text) override;
    const std::string& getStringValue() const override { return _text; }
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return _fontName; }
    void setTextHorizontalAlignment(TextAlignment alignment);
    TextAlignment getTextHorizontalAlignment() const { return _alignment; }
    // Zero: the text's own size on one line.
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const { return _areaSize; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void describe(nlohmann::json& out) const override;

protected:
    Label() = default;

private:
    void updateSize();

    RefPtr<LabelTTF> _renderer;  // kept out of the tree

    std::string _text;
    std::string _fontName;
    float _fontSize = 20;
    TextAlignment _alignment = TextAlignment::Left;
    Size _areaSize;
};

} // namespace ui
} // namespace engine
