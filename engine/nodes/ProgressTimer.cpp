/*
 * Draws the part of a sprite's picture that a percentage selects. The sprite lends its texture,
 * quad corners, colour and opacity, while the timer's own transform places the result. Each draw
 * has shapeVertices cut the outline from the sprite's current corners, then tints, transforms and
 * indexes it, so a changed flip, frame or percentage shows at the next draw.
 */
#include "engine/nodes/ProgressTimer.h"

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// A point of the sprite's quad by its normalised position (s right, t up):
// the corners interpolated, so rotated and flipped frames come out right.
Vertex interpolate(const Vertex corners[4], float s, float t)
{
    auto mix = [](const Vec2& a, const Vec2& b, float k) { return a + (b - a) * k; };
    const Vec2 bottomPos = mix(corners[0].position, corners[1].position, s);
    const Vec2 topPos = mix(corners[2].position, corners[3].position, s);
    const Vec2 bottomTex = mix(corners[0].texCoord, corners[1].texCoord, s);
    const Vec2 topTex = mix(corners[2].texCoord, corners[3].texCoord, s);
    // Only position and texture coordinates are mixed; draw sets the colour afterwards.
    Vertex v;
    v.position = mix(bottomPos, topPos, t);
    v.texCoord = mix(bottomTex, topTex, t);
    return v;
}

} // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite)
{
    auto* timer = new (std::nothrow) ProgressTimer();
    if (timer && timer->initWithSprite(sprite)) {
        timer->autorelease();
        return timer;
    }
    delete timer;
    return nullptr;
}

ProgressTimer::~ProgressTimer()
{
    if (_sprite) {
        _sprite->release();
    }
}

bool ProgressTimer::initWithSprite(Sprite* sprite)
{
    if (!sprite) {
        logError("ProgressTimer: created without a sprite");
        return false;
    }
    if (!Node::init()) {
        return false;
    }
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite)
{
    if (sprite == _sprite) {
        return;
    }
    // Retaining the new sprite before releasing the old one keeps it alive even if the old one
    // held its last other reference.
    if (sprite) {
        sprite->retain();
    }
    if (_sprite) {
        _sprite->release();
    }
    _sprite = sprite;
    // The size is copied here once; a later size change of the same sprite does not reach the
    // timer.
    setContentSize(_sprite ? _sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percentage)
{
    if (!(percentage >= 0)) {
        percentage = 0;  // also NaN
    }
    _percentage = std::min(percentage, 100.0f);
}

std::vector<Vertex> ProgressTimer::shapeVertices() const
{
    std::vector<Vertex> out;
    // Draw relies on this: a non-empty outline means that the sprite and its texture exist.
    if (!_sprite || !_sprite->getTexture() || _percentage <= 0) {
        return out;
    }
    Vertex corners[4];
    _sprite->quadCorners(corners);
    const float fraction = _percentage / 100.0f;

    if (_type == Type::Bar) {
        out.push_back(interpolate(corners, 0, 0));
        out.push_back(interpolate(corners, fraction, 0));
        out.push_back(interpolate(corners, 0, 1));
        out.push_back(interpolate(corners, fraction, 1));
        return out;
    }

    // In the picture's normalised square the rim corners lie at 45°, 135°,
    // 225° and 315° clockwise from 12 o'clock.
    struct RimPoint {
        float angle, s, t;
    };
    static const RimPoint kRim[] = {
        {0.125f, 1, 1}, {0.375f, 1, 0}, {0.625f, 0, 0}, {0.875f, 0, 1},
    };
    // The centre and the 12 o'clock point start a triangle fan. At 50 % the corners (1, 1) and (1,
    // 0) follow, then the end point (0.5, 0): five vertices, three triangles.
    out.push_back(interpolate(corners, 0.5f, 0.5f));
    out.push_back(interpolate(corners, 0.5f, 1));
    for (const RimPoint& p : kRim) {
        // Strictly less, because at exactly 12.5 % the end point computed below already falls on
        // the corner (1, 1).
        if (p.angle < fraction) {
            out.push_back(interpolate(corners, p.s, p.t));
        }
    }
    const float angle = fraction * kTwoPi;
    const float dx = std::sin(angle);
    const float dy = std::cos(angle);
    // Stretches the unit direction until its longer component is 0.5, which puts the end point on
    // the square's edge. The larger of |sin| and |cos| is at least about 0.7, so the divisor
    // cannot be zero.
    const float reach = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    out.push_back(interpolate(corners, 0.5f + dx * reach, 0.5f + dy * reach));
    return out;
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    std::vector<Vertex> vertices = shapeVertices();
    if (vertices.size() < 3) {
        return;
    }
    const Color3B own = getDisplayedColor();
    const Color3B picture = _sprite->getColor();
    // The products are formed as int before the narrowing cast: 128 * 128 / 255 gives 64.
    const Color4B color(static_cast<std::uint8_t>(own.r * picture.r / 255),
                        static_cast<std::uint8_t>(own.g * picture.g / 255),
                        static_cast<std::uint8_t>(own.b * picture.b / 255),
                        static_cast<std::uint8_t>(getDisplayedOpacity() * _sprite->getOpacity() / 255));
    for (Vertex& v : vertices) {
        v.position = nodeToWorld.apply(v.position);
        v.color = color;
    }
    std::vector<std::uint16_t> indices;
    if (_type == Type::Bar) {
        indices = {0, 1, 2, 2, 1, 3};
    } else {
        // Each triangle joins the centre to two neighbouring rim points, which is why
        // shapeVertices must list them in clockwise order.
        for (std::uint16_t i = 1; static_cast<std::size_t>(i) + 1 < vertices.size(); ++i) {
            indices.insert(indices.end(), {0, i, static_cast<std::uint16_t>(i + 1)});
        }
    }
    renderer.drawTriangles(_sprite->getTexture(), vertices.data(), vertices.size(), indices.data(), indices.size(),
                           DrawInfo{"progress", _sprite->getPictureName()});
}

} // namespace engine
