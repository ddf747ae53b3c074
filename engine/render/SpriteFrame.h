#pragma once
// A rectangle of a texture to show: the rectangle in texture pixels (may be
// fractional), whether it is stored rotated 90° clockwise in the sheet, the
// offset of its centre from the untrimmed picture's centre, and the
// untrimmed size.
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <string>

namespace engine {

class Texture2D;

class SpriteFrame : public Ref {
public:
    // Autoreleased; retains the texture. Null for a null texture.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated = false,
                               const Vec2& offset = Vec2(), const Size& originalSize = Size());
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return _texture; }
    const Rect& getRect() const { return _rect; }
    bool isRotated() const { return _rotated; }
    const Vec2& getOffset() const { return _offset; }
    // The untrimmed size; the rectangle's size when none was given.
    const Size& getOriginalSize() const { return _originalSize; }
    const std::string& getName() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }

private:
    SpriteFrame() = default;
    Texture2D* _texture = nullptr;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
    std::string _name;
};

} // namespace engine
