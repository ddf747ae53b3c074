/*
 * Shows text by rasterising it into a texture and drawing that as one tinted quad. Changes of text
 * or style go through styleChanged, which updates the content size and marks the texture stale;
 * draw asks getTexture, which rebuilds it if needed. The setters skip equal values, so repeating a
 * setting every frame costs no new picture. The label holds one reference on its texture.
 */
#include "engine/nodes/LabelTTF.h"

#include "engine/render/Texture2D.h"

#include <new>

namespace engine {

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    auto* label = new (std::nothrow) LabelTTF();
    if (label && label->initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment)) {
        label->autorelease();
        return label;
    }
    // A label whose init failed was not autoreleased, so it is deleted directly; deleting null
    // does nothing.
    delete label;
    return nullptr;
}

LabelTTF* LabelTTF::create()
{
    return create("", "", 12);
}

LabelTTF::~LabelTTF()
{
    if (_texture) {
        _texture->release();
    }
}

bool LabelTTF::init()
{
    return initWithString("", "", 12, Size(), TextHAlignment::Left, TextVAlignment::Top);
}

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    if (!Node::init()) {
        return false;
    }
    _text = TextRasterizer::sanitizeUtf8(text);
    _style.fontName = fontName;
    _style.fontSize = fontSize;
    _style.dimensions = dimensions;
    _style.hAlignment = hAlignment;
    _style.vAlignment = vAlignment;
    styleChanged();
    return true;
}

void LabelTTF::setString(const std::string& text)
{
    // Compared after cleaning: \"A\" followed by two of a character's three bytes cleans to \"A\",
    // so a reveal that is still inside that character changes nothing and triggers no redraw.
    std::string shown = TextRasterizer::sanitizeUtf8(text);
    if (shown == _text) {
        return;
    }
    _text = std::move(shown);
    styleChanged();
}

void LabelTTF::setFontName(const std::string& fontName)
{
    if (fontName == _style.fontName) {
        return;
    }
    _style.fontName = fontName;
    styleChanged();
}

void LabelTTF::setFontSize(float fontSize)
{
    if (fontSize == _style.fontSize) {
        return;
    }
    _style.fontSize = fontSize;
    styleChanged();
}

void LabelTTF::setDimensions(const Size& dimensions)
{
    if (dimensions == _style.dimensions) {
        return;
    }
    _style.dimensions = dimensions;
    styleChanged();
}

void LabelTTF::setHorizontalAlignment(TextHAlignment alignment)
{
    if (alignment == _style.hAlignment) {
        return;
    }
    _style.hAlignment = alignment;
    styleChanged();
}

void LabelTTF::setVerticalAlignment(TextVAlignment alignment)
{
    if (alignment == _style.vAlignment) {
        return;
    }
    _style.vAlignment = alignment;
    styleChanged();
}

void LabelTTF::styleChanged()
{
    // Measuring is cheap and callers read the size right after a change
    // (placing, hit boxes); drawing the glyphs waits for the next frame, so
    // several changes in one frame cost one picture.
    setContentSize(TextRasterizer::shared().measure(_text, _style));
    _drawInfo.name = _text;
    _textureDirty = true;
}

void LabelTTF::refreshTexture()
{
    // Cleared before rendering, so a render that yields nothing is not retried at every draw; the
    // next change sets it again.
    _textureDirty = false;
    TextBitmap bitmap;
    if (!TextRasterizer::shared().render(_text, _style, bitmap)) {
        // Letting the old texture go keeps the previous text from staying on screen when there is
        // nothing to render.
        if (_texture) {
            _texture->release();
            _texture = nullptr;
        }
        return;
    }
    ++_renderCount;
    if (_texture) {
        // Same texture object, new pixels: renderers re-upload on the new generation.
        _texture->setPixels(bitmap.width, bitmap.height, std::move(bitmap.rgba));
        return;
    }
    _texture = Texture2D::createWithPixels(bitmap.width, bitmap.height, std::move(bitmap.rgba), "label");
    // This retain is matched by the release in the destructor or in the failed-render branch
    // above.
    if (_texture) {
        _texture->retain();
    }
}

Texture2D* LabelTTF::getTexture()
{
    if (_textureDirty) {
        refreshTexture();
    }
    return _texture;
}

void LabelTTF::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    Texture2D* texture = getTexture();
    if (!texture) {
        return;
    }
    const float w = static_cast<float>(texture->getPixelsWide());
    const float h = static_cast<float>(texture->getPixelsHigh());
    const Color4B color(getDisplayedColor(), getDisplayedOpacity());
    // The quad spans the bitmap's pixel size in node units. Texture v runs down from the top row
    // while y runs up, so the lower-left corner (0, 0) takes v = 1 and the upper-left (0, h) takes
    // v = 0; without the flip the text would stand upside down.
    Vertex corners[4] = {
        {nodeToWorld.apply(Vec2(0, 0)), Vec2(0, 1), color},
        {nodeToWorld.apply(Vec2(w, 0)), Vec2(1, 1), color},
        {nodeToWorld.apply(Vec2(0, h)), Vec2(0, 0), color},
        {nodeToWorld.apply(Vec2(w, h)), Vec2(1, 0), color},
    };
    renderer.drawQuad(texture, corners, _drawInfo);
}

} // namespace engine
