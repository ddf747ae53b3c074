#pragma once
// A decimal number drawn from a strip of digit glyphs ("<key>0.png": the
// digits 0 to 9 and a comma, each 34.5 × 42). Three sets of the glyphs are
// kept so one digit can appear up to three times in a number.
#include "engine/nodes/Layer.h"

#include <string>

namespace engine {
class Sprite;
}

enum NUMBER_ALIGNMENT {
    NUMBER_ALIGNMENT_LEFT = 0,
    NUMBER_ALIGNMENT_RIGHT = 1,
    NUMBER_ALIGNMENT_CENTER = 2,
};

class Number : public engine::LayerColor {
public:
    static constexpr int kMaxDigits = 10;
    static constexpr int kGlyphsPerSet = 11;
    static constexpr int kGlyphCount = 3 * kGlyphsPerSet;
    static constexpr float kGlyphWidth = 34.5f;
    static constexpr float kGlyphHeight = 42.0f;

    ENGINE_CREATE_FUNC(Number)
    bool init() override;
    const char* getKindName() const override { return "Number"; }

    // Loads "<key>0.png"; a strip that cannot be loaded leaves the widget
    // not ready, so every setter but this one and setOffsetX does nothing.
    void setKeyName(const char* key);
    void setOffsetX(float offsetX) { _offsetX = offsetX; }
    void setAlignment(NUMBER_ALIGNMENT alignment);
    void setNumber(int value);
    void setNumber(const char* text);
    void setNumber(std::string& text);
    void updateNumber();

    bool isReady() const { return _ready; }
    NUMBER_ALIGNMENT getAlignment() const { return _alignment; }
    const char* getDigits() const { return _digits; }
    int getLength() const { return _length; }
    const std::string& getKeyName() const { return _keyName; }
    // A glyph sprite by index (0-10 first set, 11-21 second, 22-32 third).
    engine::Sprite* getGlyph(int index) const;

protected:
    Number() = default;

private:
    void drawFrom(float startX, float step);
    void removeGlyphs();

    NUMBER_ALIGNMENT _alignment = NUMBER_ALIGNMENT_LEFT;
    char _digits[kMaxDigits + 1] = "0";
    bool _ready = false;
    float _offsetX = 0;
    int _length = 1;
    int _copyCursor = 1;
    std::string _keyName;
    engine::Sprite* _glyphs[kGlyphCount] = {};  // children
};
