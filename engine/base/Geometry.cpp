/*
 * Bounding boxes and affine transforms are computed here as new values; the operands are left
 * unchanged. translated, scaled and rotated each fill an identity transform with one step and
 * concat it with the receiver, so the new step acts on a point before the existing transform does.
 */
#include "engine/base/Geometry.h"

#include <algorithm>

namespace engine {

Rect Rect::unionWithRect(const Rect& r) const
{
    const float minX = std::min(getMinX(), r.getMinX());
    const float minY = std::min(getMinY(), r.getMinY());
    const float maxX = std::max(getMaxX(), r.getMaxX());
    const float maxY = std::max(getMaxY(), r.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// Rotation can bring any corner to an extreme, so all four are mapped and their bounding box is
// returned. A unit square turned by 45 degrees gives a box about 1.41 wide.
Rect AffineTransform::apply(const Rect& r) const
{
    const Vec2 corners[4] = {
        apply(Vec2(r.getMinX(), r.getMinY())),
        apply(Vec2(r.getMaxX(), r.getMinY())),
        apply(Vec2(r.getMinX(), r.getMaxY())),
        apply(Vec2(r.getMaxX(), r.getMaxY())),
    };
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::inverted() const
{
    const float det = a * d - b * c;
    // A zero determinant has no inverse; the transform comes back unchanged.
    if (det == 0) {
        return *this;
    }
    const float inv = 1.0f / det;
    AffineTransform r;
    r.a = inv * d;
    r.b = -inv * b;
    r.c = -inv * c;
    r.d = inv * a;
    // With a = d = 2, b = c = 0 and tx = 6, inv is 0.25 and the new tx is -3: x = 1 maps to 8, and
    // 8 * 0.5 - 3 is 1 again.
    r.tx = inv * (c * ty - d * tx);
    r.ty = inv * (b * tx - a * ty);
    return r;
}

AffineTransform AffineTransform::translated(float x, float y) const
{
    AffineTransform t;
    t.tx = x;
    t.ty = y;
    return t.concat(*this);
}

AffineTransform AffineTransform::scaled(float sx, float sy) const
{
    AffineTransform s;
    s.a = sx;
    s.d = sy;
    return s.concat(*this);
}

AffineTransform AffineTransform::rotated(float radians) const
{
    AffineTransform r;
    const float cs = std::cos(radians), sn = std::sin(radians);
    r.a = cs;
    r.b = sn;
    r.c = -sn;
    r.d = cs;
    return r.concat(*this);
}

} // namespace engine
