#pragma once
// A line (or box) of text in a system font. Any font name works: names that
// are not a font file fall back to the installed CJK font. The content size
// follows the text at once; the picture is redrawn only when the text, font,
// size, box or alignment changed, at the next draw. Colour and opacity tint
// the white glyphs.
#include "engine/nodes/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextRasterizer.h"

#include <string>

namespace engine {

class Texture2D;

class LabelTTF : public Node {
public:
    // A zero `dimensions` sizes the label to its text; a positive width wraps
    // lines to it and a positive height fixes the box.
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions = Size(), TextHAlignment hAlignment = TextHAlignment::Left,
                            TextVAlignment vAlignment = TextVAlignment::Top);
    static LabelTTF* create();
    ~LabelTTF() override;

    bool init() override;
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);

    const char* getKindName() const override { return "label"; }

    // The label keeps the text as shown: a character cut off at the end (a
    // byte-counted reveal) is dropped and malformed bytes become U+FFFD, so
    // what it reports (draw info, tree dump) is always valid UTF-8.
    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return _style.fontName; }
    void setFontSize(float fontSize);
    float getFontSize() const { return _style.fontSize; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return _style.dimensions; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return _style.hAlignment; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return _style.vAlignment; }

    // The picture of the current text, redrawn first if anything changed;
    // null for empty text.
    Texture2D* getTexture();
    // How many times the picture has been drawn, for tests and statistics.
    unsigned getRenderCount() const { return _renderCount; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    LabelTTF() = default;

private:
    void styleChanged();
    void refreshTexture();

    std::string _text;
    TextStyle _style;
    Texture2D* _texture = nullptr;  // retained
    bool _textureDirty = true;
    unsigned _renderCount = 0;
    DrawInfo _drawInfo{"text", std::string()};
};

} // namespace engine
