/*
 * Draws a number by moving and showing ready-made glyph sprites instead of creating new ones for
 * each value. setKeyName must succeed first, as it cuts the strip into the sprites; setNumber then
 * stores the text, updateNumber turns alignment and offset into a start and a step, and drawFrom
 * places the glyphs. Changing the offset or the alignment does not redraw: it shows at the next
 * setNumber or updateNumber.
 */
#include "RHGameLayer/Number.h"

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace {
constexpr int kLastGlyph = Number::kGlyphCount - 1;
}

bool Number::init()
{
    return initWithColor(engine::Color4B(0, 0, 0, 0), 0, 0);
}

void Number::setKeyName(const char* key)
{
    const std::string file = std::string(key ? key : "") + "0.png";
    engine::Texture2D* strip = key ? engine::TextureCache::shared().addImage(file) : nullptr;
    if (!strip) {
        engine::logError("图片关键字无效: %s", file.c_str());
        return;
    }
    // Reached only once the new strip has loaded, so a bad key leaves glyphs already in use
    // untouched. The new sprites start hidden and appear with the next update.
    removeGlyphs();
    for (int set = 0; set < 3; ++set) {
        for (int glyph = 0; glyph < kGlyphsPerSet; ++glyph) {
            const engine::Rect rect(glyph * kGlyphWidth, 0, kGlyphWidth, kGlyphHeight);
            engine::Sprite* sprite = engine::Sprite::createWithTexture(strip, rect);
            if (!sprite) continue;
            sprite->setVisible(false);
            addChild(sprite);
            _glyphs[set * kGlyphsPerSet + glyph] = sprite;
        }
    }
    _ready = _glyphs[0] != nullptr;
    _keyName = key;
}

void Number::removeGlyphs()
{
    for (engine::Sprite*& glyph : _glyphs) {
        if (glyph) glyph->removeFromParentAndCleanup(true);
        glyph = nullptr;
    }
    _ready = false;
}

engine::Sprite* Number::getGlyph(int index) const
{
    return index >= 0 && index < kGlyphCount ? _glyphs[index] : nullptr;
}

void Number::setAlignment(NUMBER_ALIGNMENT alignment)
{
    if (_ready && alignment != _alignment) _alignment = alignment;
}

void Number::setNumber(int value)
{
    std::ostringstream text;
    text << value;
    setNumber(text.str().c_str());
}

void Number::setNumber(std::string& text)
{
    setNumber(text.c_str());
}

void Number::setNumber(const char* text)
{
    if (!_ready || !text) return;
    // Text longer than ten characters keeps its first ten, which leaves room for the terminator.
    _length = static_cast<int>(std::min<std::size_t>(std::strlen(text), kMaxDigits));
    std::memcpy(_digits, text, static_cast<std::size_t>(_length));
    _digits[_length] = '\0';
    updateNumber();
}

void Number::updateNumber()
{
    if (!_ready) return;
    // Positions are glyph centres. With width 34.5, offset 0.1 and three digits, the step is 31.05
    // and the spread 62.1: left alignment starts at 17.25, right alignment at -79.35, so that its
    // last digit is centred at -17.25.
    const float width = _glyphs[0]->boundingBox().size.width;
    const float step = width * (1 - _offsetX);
    const float spread = _length > 0 ? (_length - 1) * step : 0;
    switch (_alignment) {
    case NUMBER_ALIGNMENT_RIGHT: drawFrom(-(width * 0.5f + spread), step); break;
    case NUMBER_ALIGNMENT_CENTER: drawFrom(-(width * 0.5f + spread * 0.5f), step); break;
    case NUMBER_ALIGNMENT_LEFT:
    default: drawFrom(width * 0.5f, step); break;
    }
}

void Number::drawFrom(float startX, float step)
{
    // Everything is hidden first because the loop below reads visibility as "already used in this
    // number".
    for (engine::Sprite* glyph : _glyphs) {
        if (glyph) glyph->setVisible(false);
    }
    float x = startX;
    for (int i = 0; i < _length; ++i, x += step) {
        const char c = _digits[i];
        int index;
        if (c == ',') {
            // There is one comma sprite; a further comma leaves its place empty.
            if (_glyphs[kLastGlyph] && _glyphs[kLastGlyph]->isVisible()) continue;
            index = kLastGlyph;
        } else {
            const int digit = c >= '0' && c <= '9' ? c - '0' : 0;
            index = digit;
            // A repeated digit takes its sprite from the second or third set in turn. With the
            // cursor at 1, "777" uses glyphs 7, 18 and 29. The cursor is shared by all digits and
            // keeps its value between draws.
            if (_glyphs[digit] && _glyphs[digit]->isVisible()) {
                // The duplicate is taken even if it is already placed, so a
                // fourth occurrence moves an earlier one.
                index = _copyCursor * kGlyphsPerSet + digit;
                _copyCursor = _copyCursor == 1 ? 2 : 1;
            }
        }
        engine::Sprite* glyph = _glyphs[index];
        if (!glyph) continue;
        glyph->setPosition(x, glyph->getContentSize().height * 0.5f);
        glyph->setVisible(true);
    }
    if (_glyphs[0]) setContentSize(_glyphs[0]->getContentSize());
}
