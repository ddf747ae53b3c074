#pragma once
// Text drawn from a picture of equally sized cells in character order,
// starting with `startChar` (digit strips and the like).
#include "engine/nodes/Sprite.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetPicture.h"

namespace engine {
namespace ui {

class AtlasLabel : public Widget {
public:
    ENGINE_CREATE_FUNC(AtlasLabel)
    const char* getKindName() const override { return "atlasLabel"; }

    void setProperty(const std::string& text, const std::string& charMap, float itemWidth, float itemHeight,
                     char startChar, TextureSource source = TextureSource::File);
    // The same call every text widget has.
    void setText(const std::string& text) override;
    void setStringValue(const std::string& text) { setText(text); }
    const std::string& getStringValue() const override { return _text; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void describe(nlohmann::json& out) const override;

protected:
    AtlasLabel() = default;

private:
    RefPtr<Sprite> _glyph;
    Rect _mapRect;
    std::string _text;
    float _itemWidth = 0;
    float _itemHeight = 0;
    char _startChar = '0';
};

} // namespace ui
} // namespace engine
