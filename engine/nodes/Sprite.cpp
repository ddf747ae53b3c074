/*
 * Shows a rectangle of a texture as a tinted quad. The factories allocate a sprite, initialise it
 * through setTexture and setTextureRect or through setDisplayFrame, and hand it back autoreleased.
 * Those setters hold the state that quadCorners turns into four corners in node space, cached
 * until something they depend on changes. At draw time the corners are copied, transformed,
 * coloured and passed to the renderer.
 */
#include "engine/nodes/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

namespace {
// Shared ending of the factories: takes over a freshly allocated sprite, which may be null, and
// runs the given initialiser on it. Failure deletes the sprite and yields null; success returns it
// autoreleased, so a caller that wants to keep it must retain it or add it to a parent.
template <class Init>
Sprite* makeSprite(Sprite* sprite, Init&& init)
{
    if (sprite && init(*sprite)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}
} // namespace

// Sprite has a protected constructor; the factories below live in the class
// and may use it.
Sprite* Sprite::create()
{
    return makeSprite(new (std::nothrow) Sprite(), [](Sprite& s) { return s.init(); });
}

Sprite* Sprite::create(const std::string& file)
{
    Texture2D* texture = TextureCache::shared().addImage(file);
    if (!texture) {
        return nullptr;
    }
    Sprite* sprite = createWithTexture(texture);
    if (sprite) {
        // Has to follow creation, because setTexture stores the texture's own name as the picture
        // name.
        sprite->setPictureName(file);
    }
    return sprite;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect)
{
    Texture2D* texture = TextureCache::shared().addImage(file);
    if (!texture) {
        return nullptr;
    }
    Sprite* sprite = createWithTexture(texture, rect);
    if (sprite) {
        sprite->setPictureName(file);
    }
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture)
{
    if (!texture) {
        logError("Sprite::createWithTexture: null texture");
        return nullptr;
    }
    const Size size = texture->getContentSize();
    return createWithTexture(texture, Rect(0, 0, size.width, size.height));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    if (!texture) {
        logError("Sprite::createWithTexture: null texture");
        return nullptr;
    }
    return makeSprite(new (std::nothrow) Sprite(),
                      [&](Sprite& s) { return s.initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    if (!frame) {
        logError("Sprite::createWithSpriteFrame: null frame");
        return nullptr;
    }
    return makeSprite(new (std::nothrow) Sprite(), [&](Sprite& s) { return s.initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName)
{
    SpriteFrame* frame = SpriteFrameCache::shared().spriteFrameByName(frameName);
    if (!frame) {
        logError("Sprite::createWithSpriteFrameName: no sprite frame named \"%s\"", frameName.c_str());
        return nullptr;
    }
    Sprite* sprite = createWithSpriteFrame(frame);
    if (sprite) {
        // Replaces the name that setDisplayFrame took from the frame with the one used for the
        // lookup.
        sprite->setPictureName(frameName);
    }
    return sprite;
}

Sprite::~Sprite()
{
    if (_texture) {
        _texture->release();
    }
}

bool Sprite::init()
{
    return Node::init();
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    if (!Node::init()) {
        return false;
    }
    // The texture must go first: on a sprite without one, setTexture selects the whole picture and
    // would overwrite a rectangle set earlier. A 32x32 rectangle of a 256x256 texture is thus
    // briefly 256x256 before the next line narrows it.
    setTexture(texture);
    setTextureRect(rect, rotated);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame)
{
    if (!frame || !Node::init()) {
        return false;
    }
    setDisplayFrame(frame);
    return true;
}

void Sprite::setTexture(Texture2D* texture)
{
    if (texture == _texture) {
        return;
    }
    // Remembered before the swap, since afterwards the old state can no longer be told. Setting
    // null keeps the rectangle, but the next texture then counts as the first and resets it to the
    // whole picture.
    const bool hadTexture = _texture != nullptr;
    if (texture) {
        texture->retain();
    }
    if (_texture) {
        _texture->release();
    }
    // The corner cache needs no clearing here, because quadCorners compares the texture pointer
    // and its pixel size itself.
    _texture = texture;
    _shownFrame = nullptr;
    if (!hadTexture && texture) {
        // Nothing to keep: an empty sprite takes the whole picture.
        const Size size = texture->getContentSize();
        setTextureRect(Rect(0, 0, size.width, size.height));
    }
    // The tree dump and the renderers name what the sprite shows now.
    if (texture) setPictureName(texture->getName());
}

void Sprite::setTextureRect(const Rect& rect, bool rotated)
{
    setTextureRect(rect, rotated, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize)
{
    _rect = rect;
    _rectRotated = rotated;
    _untrimmedSize = untrimmedSize;
    // A plain rectangle has no trim offset and belongs to no frame, so both are reset. Callers
    // that show a frame must set them after this call.
    _frameOffset = Vec2();
    _shownFrame = nullptr;
    _cornerCache.valid = false;
    setContentSize(untrimmedSize);
}

void Sprite::setDisplayFrame(SpriteFrame* frame)
{
    if (!frame) {
        logError("Sprite::setDisplayFrame: null frame");
        return;
    }
    // Swaps the texture directly instead of through setTexture, which would first select the whole
    // picture on an empty sprite.
    if (frame->getTexture() != _texture) {
        Texture2D* texture = frame->getTexture();
        texture->retain();
        if (_texture) {
            _texture->release();
        }
        _texture = texture;
    }
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    // Set after setTextureRect, which zeroes the offset and forgets the shown frame.
    _frameOffset = frame->getOffset();
    _cornerCache.valid = false;
    _shownFrame = frame;
    if (!frame->getName().empty()) {
        setPictureName(frame->getName());
    }
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const
{
    if (!frame) {
        return false;
    }
    if (frame == _shownFrame) {
        return true;
    }
    // A different frame object describing the same region also counts as displayed. The remembered
    // pointer above is only compared, never dereferenced.
    return frame->getTexture() == _texture && frame->getRect() == _rect &&
           frame->isRotated() == _rectRotated && frame->getOffset() == _frameOffset;
}

SpriteFrame* Sprite::displayFrame() const
{
    if (!_texture) {
        return nullptr;
    }
    SpriteFrame* frame = SpriteFrame::create(_texture, _rect, _rectRotated, _frameOffset, _untrimmedSize);
    if (frame) {
        frame->setName(getPictureName());
    }
    return frame;
}

void Sprite::quadCorners(Vertex corners[4]) const
{
    // Worked out again only when the rectangle, the picture's size or a flip
    // changed: most sprites draw the same quad frame after frame.
    CornerCache& cache = _cornerCache;
    const int wide = _texture ? _texture->getPixelsWide() : 0;
    const int high = _texture ? _texture->getPixelsHigh() : 0;
    // The rectangle, rotation, untrimmed size and offset are not compared here, so code that
    // changes one of them must clear the valid flag. The flip setters need not, as flips are
    // compared.
    if (!cache.valid || cache.texture != _texture || cache.textureWide != wide || cache.textureHigh != high ||
        cache.flipX != _flipX || cache.flipY != _flipY) {
        computeQuadCorners(cache.corners);
        cache.valid = true;
        cache.texture = _texture;
        cache.textureWide = wide;
        cache.textureHigh = high;
        cache.flipX = _flipX;
        cache.flipY = _flipY;
    }
    // One copy of a known size, which the compiler turns into a few wide
    // moves, where a copy per vertex moves each field on its own.
    static_assert(std::is_trivially_copyable_v<Vertex>, "vertices are copied as bytes");
    std::memcpy(corners, cache.corners, 4 * sizeof(Vertex));
}

void Sprite::computeQuadCorners(Vertex corners[4]) const
{
    // The trimmed rectangle sits inside the untrimmed box, shifted by the
    // frame offset.
    const float x0 = (_untrimmedSize.width - _rect.size.width) / 2 + _frameOffset.x;
    // With an untrimmed size of 100x80, a 60x40 rectangle and offset (5, -10), x runs from 20 + 5
    // = 25 to 85 and y from 20 - 10 = 10 to 50.
    const float y0 = (_untrimmedSize.height - _rect.size.height) / 2 + _frameOffset.y;
    const float x1 = x0 + _rect.size.width;
    const float y1 = y0 + _rect.size.height;
    corners[0].position = Vec2(x0, y0);
    corners[1].position = Vec2(x1, y0);
    corners[2].position = Vec2(x0, y1);
    corners[3].position = Vec2(x1, y1);

    Vec2 bl, br, tl, tr;
    if (_texture) {
        const float w = static_cast<float>(_texture->getPixelsWide());
        const float h = static_cast<float>(_texture->getPixelsHigh());
        const float left = _rect.origin.x / w;
        const float top = _rect.origin.y / h;
        if (_rectRotated) {
            // Stored turned 90° clockwise: the picture's top edge runs down
            // the right side of the sheet region.
            const float right = (_rect.origin.x + _rect.size.height) / w;
            // The rectangle keeps the upright picture's size, so width and height trade places on
            // the sheet. Origin (100, 50) with size 60x20 covers x 100 to 120 and y 50 to 110; the
            // picture's lower left samples (100, 50) and its upper right (120, 110).
            const float bottom = (_rect.origin.y + _rect.size.width) / h;
            bl = Vec2(left, top);
            br = Vec2(left, bottom);
            tl = Vec2(right, top);
            tr = Vec2(right, bottom);
        } else {
            const float right = (_rect.origin.x + _rect.size.width) / w;
            const float bottom = (_rect.origin.y + _rect.size.height) / h;
            // Texture coordinates grow downwards while node space grows upwards, so the lower
            // corners take the larger vertical value.
            bl = Vec2(left, bottom);
            br = Vec2(right, bottom);
            tl = Vec2(left, top);
            tr = Vec2(right, top);
        }
    }
    // Flips exchange texture coordinates only. Positions keep their corner order, which
    // ProgressTimer's interpolation also depends on; both flips together turn the picture by 180°.
    if (_flipX) {
        std::swap(bl, br);
        std::swap(tl, tr);
    }
    if (_flipY) {
        std::swap(bl, tl);
        std::swap(br, tr);
    }
    corners[0].texCoord = bl;
    corners[1].texCoord = br;
    corners[2].texCoord = tl;
    corners[3].texCoord = tr;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    if (!_texture) {
        return;
    }
    Vertex corners[4];
    quadCorners(corners);
    const Color4B color(getDisplayedColor(), getDisplayedOpacity());
    for (Vertex& v : corners) {
        // Works on the local copy, so the cached corners stay in node space for the next draw.
        v.position = nodeToWorld.apply(v.position);
        v.color = color;
    }
    renderer.drawQuad(_texture, corners, _drawInfo);
}

} // namespace engine
