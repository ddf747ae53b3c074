/*
 * Builds sprite frames, each holding one reference on its texture from create() until its
 * destructor gives it back.
 */
#include "engine/render/SpriteFrame.h"

#include "engine/render/Texture2D.h"

#include <new>

namespace engine {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize)
{
    if (!texture) {
        return nullptr;
    }
    auto* f = new (std::nothrow) SpriteFrame();
    if (!f) {
        return nullptr;
    }
    texture->retain();
    f->_texture = texture;
    f->_rect = rect;
    f->_rotated = rotated;
    f->_offset = offset;
    // Both sides must be positive: 0 × 20 falls back to the rectangle's size, taken as given even
    // for a rotated frame.
    f->_originalSize = (originalSize.width > 0 && originalSize.height > 0) ? originalSize : rect.size;
    f->autorelease();
    return f;
}

SpriteFrame::~SpriteFrame()
{
    if (_texture) {
        _texture->release();
    }
}

} // namespace engine
