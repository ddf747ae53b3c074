/*
 * Rasterizes indexed triangles into an RGBA8 buffer in memory, deciding coverage in integers.
 * drawTriangles maps design points to pixels, rasterize picks one of six fillTriangle variants,
 * and fillTriangle solves one covered span per row, samples and tints the texture, then hands each
 * pixel to blendPixel. Clip rectangles are cut to the framebuffer when pushed, and fillTriangle
 * relies on that to stay inside _pixels. A frame runs beginFrame, then clip and draw calls, then
 * endFrame; the pixels stay readable until the next beginFrame or accepted setViewport.
 */
#include "engine/render/SoftwareRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Bounds the buffer at 16384 · 16384 · 4 bytes, which is 1 GiB, and keeps a row's byte count well
// inside the int pitch that writePng passes.
constexpr int kMaxFramebufferSide = 16384;
// Vertices are snapped to 1/16 pixel so that coverage is decided exactly, in
// integers, and shared edges of neighbouring triangles are filled once.
constexpr int kSubpixelBits = 4;
// 64-bit, so the products it enters are computed in 64 bits. The centre of pixel 3 lies at 3 · 16
// + 8 = 56 subpixels.
constexpr std::int64_t kSubpixel = 1 << kSubpixelBits;
// Beyond this a snapped coordinate could overflow the edge products.
constexpr float kMaxCoordinate = 4.0e6f;

// v / 255 rounded to nearest without a division, for v up to 255 · 255. For 32640 (128 · 255):
// 32768 after the bias, then (32768 + 128) >> 8 = 128.
inline std::uint32_t div255(std::uint32_t v)
{
    v += 128;
    return (v + (v >> 8)) >> 8;
}


// NaN and infinities become the lower bound, so no out-of-range float ever
// reaches an integer conversion.
inline float clampFloat(float v, float lo, float hi)
{
    if (!(v >= lo)) {
        return lo;
    }
    return v > hi ? hi : v;
}

// 16.16 fixed point, saturated far beyond any texture so the conversion is
// always defined.
inline std::int64_t toFixed(float v)
{
    // 2.5 becomes 163840. At the limit the value is about 6.6e13, so adding it up across 16384
    // pixels still fits in 64 bits.
    return static_cast<std::int64_t>(clampFloat(v, -1.0e9f, 1.0e9f) * 65536.0f);
}

// memcpy makes the read valid at any alignment. On a little-endian machine red lands in the low
// byte, the layout that pack builds and blendPixel takes apart.
inline std::uint32_t loadTexel(const std::uint8_t* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Blends two RGBA8 words by w/256, two channels per multiply.
inline std::uint32_t lerpPacked(std::uint32_t a, std::uint32_t b, std::uint32_t w)
{
    // w runs from 0 to 255, so the weights sum to 256 and each lane stays within 16 bits. The
    // result is truncated: 255 and 0 at w = 128 give 127. Equal inputs, or w = 0, return a
    // unchanged.
    const std::uint32_t iw = 256 - w;
    const std::uint32_t rb = (((a & 0x00FF00FFu) * iw + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    const std::uint32_t ga = ((((a >> 8) & 0x00FF00FFu) * iw + ((b >> 8) & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    return rb | (ga << 8);
}

// Each argument must already be at most 255, as a larger one would spill into the next channel.
inline std::uint32_t pack(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a)
{
    return r | (g << 8) | (b << 16) | (a << 24);
}

// div255 on two 16-bit lanes at once; each lane holds at most 255 · 255.
inline std::uint32_t div255Packed(std::uint32_t v)
{
    // No carry crosses the lanes: 65025 + 128 + 254 = 65407 still fits in 16 bits. The steps are
    // those of div255, so both round alike.
    v += 0x00800080u;
    return ((v + ((v >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Straight-alpha "over": source alpha weights the colours, the destination
// alpha accumulates.
inline void blendPixel(std::uint8_t* dst, std::uint32_t src)
{
    // An opaque source replaces the pixel and a fully transparent one leaves it untouched, so only
    // partial alpha pays for reading the destination.
    const std::uint32_t a = src >> 24;
    if (a == 255) {
        std::memcpy(dst, &src, 4);
    } else if (a != 0) {
        std::uint32_t d;
        std::memcpy(&d, dst, 4);
        // Half-transparent red (255, alpha 128) over opaque black: red is 255 · 128 / 255 = 128,
        // and alpha is 128 + 255 · 127 / 255 = 255.
        const std::uint32_t inv = 255 - a;
        // Red and blue share one multiply, green and the destination alpha
        // the other; the source alpha is added back after.
        const std::uint32_t rb = div255Packed((src & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * inv);
        const std::uint32_t ga = div255Packed(((src >> 8) & 0xFFu) * a + ((d >> 8) & 0x00FF00FFu) * inv);
        const std::uint32_t out = rb | (ga << 8);
        // The sum cannot overflow the byte: the scaled destination alpha is at most 255 - a.
        const std::uint32_t result = (out & 0x00FFFFFFu) | ((a + (out >> 24)) << 24);
        std::memcpy(dst, &result, 4);
    }
}

// Rounds to nearest after clamping; the top value 255.5 still truncates to 255. NaN gives 0.
inline std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(clampFloat(v, 0.0f, 255.0f) + 0.5f); }

} // namespace

// A vertex in framebuffer pixels with y down, not yet snapped. The attributes share one array so a
// single loop can set up all their gradients; rasterize and fillTriangle depend on this index
// order.
struct SoftwareRenderer::ScreenVertex {
    float x = 0, y = 0;
    // u, v, r, g, b, a
    float attr[6] = {};
};

SoftwareRenderer::SoftwareRenderer() : SoftwareRenderer(800, 480, Size(800, 480)) {}

// A refused size leaves _pixels empty, and the default viewport is then used, so a constructed
// renderer has a buffer to draw into.
SoftwareRenderer::SoftwareRenderer(int pixelWidth, int pixelHeight, const Size& designSize)
{
    setViewport(pixelWidth, pixelHeight, designSize);
    if (_pixels.empty()) {
        setViewport(800, 480, Size(800, 480));
    }
}

// All the checks come before the first assignment, so a refused call keeps the old size, scales,
// pixels and clips together.
void SoftwareRenderer::setViewport(int pixelWidth, int pixelHeight, const Size& designSize)
{
    // Written as !(x > 0) so that a NaN design size is refused as well; x <= 0 would let it
    // through.
    if (pixelWidth <= 0 || pixelHeight <= 0 || pixelWidth > kMaxFramebufferSide || pixelHeight > kMaxFramebufferSide ||
        !(designSize.width > 0) || !(designSize.height > 0) || !std::isfinite(designSize.width) ||
        !std::isfinite(designSize.height)) {
        logError("SoftwareRenderer: refusing viewport %d x %d pixels for design %g x %g", pixelWidth, pixelHeight,
                 static_cast<double>(designSize.width), static_cast<double>(designSize.height));
        return;
    }
    _width = pixelWidth;
    _height = pixelHeight;
    _designSize = designSize;
    _scaleX = static_cast<float>(pixelWidth) / designSize.width;
    _scaleY = static_cast<float>(pixelHeight) / designSize.height;
    // Clears to transparent black. The clips go too, since they are stored in pixels of the old
    // framebuffer and could reach outside the new one.
    _pixels.assign(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4, 0);
    _clipStack.clear();
}

void SoftwareRenderer::beginFrame(const Color4B& clearColor)
{
    if (!_clipStack.empty()) {
        logError("SoftwareRenderer: %zu clip rectangles still pushed at the start of a frame; dropped",
                 _clipStack.size());
        _clipStack.clear();
    }
    if (_pixels.empty()) {
        return;
    }
    const std::uint8_t rgba[4] = {clearColor.r, clearColor.g, clearColor.b, clearColor.a};
    std::memcpy(_pixels.data(), rgba, 4);
    // Doubling copies: a handful of memcpy calls instead of a byte loop.
    std::size_t filled = 4;
    while (filled < _pixels.size()) {
        // Never longer than the part already filled, so source and destination do not overlap, and
        // always a multiple of 4, so the colour pattern stays aligned. An 800 × 480 buffer of
        // 1,536,000 bytes takes 19 copies.
        const std::size_t chunk = std::min(filled, _pixels.size() - filled);
        std::memcpy(_pixels.data() + filled, _pixels.data(), chunk);
        filled += chunk;
    }
}

void SoftwareRenderer::endFrame()
{
    if (!_clipStack.empty()) {
        logError("SoftwareRenderer: %zu clip rectangles not popped by the end of the frame", _clipStack.size());
        _clipStack.clear();
    }
}

Color4B SoftwareRenderer::getPixel(int x, int y) const
{
    // Both axes need the test: an x past the right edge would otherwise read from the next row.
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return Color4B(0, 0, 0, 0);
    }
    const std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
                                      static_cast<std::size_t>(x)) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

SoftwareRenderer::PixelRect SoftwareRenderer::designToPixels(const Rect& r) const
{
    // Rounded edges, so rectangles that share an edge in points share it in
    // pixels too and neither gap nor overlap appears between them.
    auto px = [this](float x) {
        return static_cast<int>(std::lround(clampFloat(x * _scaleX, -kMaxCoordinate, kMaxCoordinate)));
    };
    auto py = [this](float y) {
        return static_cast<int>(
            std::lround(clampFloat((_designSize.height - y) * _scaleY, -kMaxCoordinate, kMaxCoordinate)));
    };
    // The flip makes the design's upper edge the smaller pixel row. With a 480-point design at
    // scale 1, y from 10 to 30 gives y0 = 450 and y1 = 470.
    PixelRect out;
    out.x0 = px(r.getMinX());
    out.x1 = px(r.getMaxX());
    out.y0 = py(r.getMaxY());
    out.y1 = py(r.getMinY());
    return out;
}

// The top entry is already the intersection of the whole stack, so nothing below it needs looking
// at.
SoftwareRenderer::PixelRect SoftwareRenderer::currentClip() const
{
    if (!_clipStack.empty()) {
        return _clipStack.back();
    }
    return PixelRect{0, 0, _width, _height};
}

// Intersecting with the clip in force means a nested clip can only shrink the area, and starting
// from the whole framebuffer keeps each stored clip inside it.
void SoftwareRenderer::pushClipRect(const Rect& designRect)
{
    PixelRect wanted = designToPixels(designRect);
    const PixelRect outer = currentClip();
    PixelRect clip;
    clip.x0 = std::max(wanted.x0, outer.x0);
    clip.y0 = std::max(wanted.y0, outer.y0);
    clip.x1 = std::min(wanted.x1, outer.x1);
    clip.y1 = std::min(wanted.y1, outer.y1);
    // Disjoint rectangles give x0 >= x1 or y0 >= y1; they are stored as the all-zero rectangle. It
    // is pushed all the same, so that the matching popClipRect removes this entry and not an outer
    // one.
    if (clip.empty()) {
        clip = PixelRect{};
    }
    _clipStack.push_back(clip);
}

void SoftwareRenderer::popClipRect()
{
    if (_clipStack.empty()) {
        logError("SoftwareRenderer: popClipRect without a matching pushClipRect");
        return;
    }
    _clipStack.pop_back();
}

// Triangles are drawn in index order, which matters because each blends over the ones before it.
// One or two indices left over at the end are ignored.
void SoftwareRenderer::drawTriangles(const Texture2D* texture, const Vertex* vertices, std::size_t vertexCount,
                                     const std::uint16_t* indices, std::size_t indexCount, const DrawInfo& info)
{
    const PixelRect clip = currentClip();
    if (clip.empty() || !vertices || !indices || indexCount < 3) {
        return;
    }
    // Checked once here because the sampling loops clamp to the texture's stated width and height
    // and never look at the buffer's length.
    if (texture && (texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0 ||
                    texture->getPixels().size() < static_cast<std::size_t>(texture->getPixelsWide()) *
                                                      static_cast<std::size_t>(texture->getPixelsHigh()) * 4)) {
        logError("SoftwareRenderer: texture \"%s\" has no pixels; draw \"%s\" skipped", texture->getName().c_str(),
                 info.kind ? info.kind : "");
        return;
    }
    // Fills one vertex and returns whether it can be rasterized. Colours are not tested, since
    // toByte turns NaN and out-of-range values into 0 to 255.
    auto toScreen = [this](const Vertex& in, ScreenVertex& out) {
        out.x = in.position.x * _scaleX;
        out.y = (_designSize.height - in.position.y) * _scaleY;
        out.attr[0] = in.texCoord.x;
        out.attr[1] = in.texCoord.y;
        out.attr[2] = in.color.r;
        out.attr[3] = in.color.g;
        out.attr[4] = in.color.b;
        out.attr[5] = in.color.a;
        return std::isfinite(out.x) && std::isfinite(out.y) && std::fabs(out.x) < kMaxCoordinate &&
               std::fabs(out.y) < kMaxCoordinate && std::isfinite(out.attr[0]) && std::isfinite(out.attr[1]);
    };
    for (std::size_t i = 0; i + 2 < indexCount; i += 3) {
        // A bad index ends the whole draw call, though the triangles before it stay drawn. A
        // vertex with an unusable position or texture coordinate drops its own triangle only.
        if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount || indices[i + 2] >= vertexCount) {
            logError("SoftwareRenderer: draw \"%s\" has an index beyond its %zu vertices; rest skipped",
                     info.kind ? info.kind : "", vertexCount);
            return;
        }
        ScreenVertex a, b, c;
        if (!toScreen(vertices[indices[i]], a) || !toScreen(vertices[indices[i + 1]], b) ||
            !toScreen(vertices[indices[i + 2]], c)) {
            continue;
        }
        rasterize(texture, a, b, c, clip);
    }
}

void SoftwareRenderer::rasterize(const Texture2D* texture, const ScreenVertex& a, const ScreenVertex& b,
                                 const ScreenVertex& c, const PixelRect& clip)
{
    const ScreenVertex v[3] = {a, b, c};
    // Only the colours at indices 2 to 5 are compared; texture coordinates nearly always differ.
    // If all three corners match, fillTriangle can round the tint once instead of at each pixel.
    bool gouraud = false;
    for (int k = 2; k < 6; ++k) {
        if (a.attr[k] != b.attr[k] || a.attr[k] != c.attr[k]) {
            gouraud = true;
        }
    }
    // The tint alpha multiplies the texel alpha, so a flat zero hides the triangle whatever its
    // texture holds.
    if (!gouraud && a.attr[5] == 0) {
        return;
    }
    // Dispatch once per triangle, never per pixel.
    if (!texture) {
        if (gouraud) {
            fillTriangle<false, false, true>(nullptr, v, clip);
        } else {
            fillTriangle<false, false, false>(nullptr, v, clip);
        }
    } else if (_filter == Filter::Bilinear) {
        if (gouraud) {
            fillTriangle<true, true, true>(texture, v, clip);
        } else {
            fillTriangle<true, true, false>(texture, v, clip);
        }
    } else {
        if (gouraud) {
            fillTriangle<true, false, true>(texture, v, clip);
        } else {
            fillTriangle<true, false, false>(texture, v, clip);
        }
    }
}

// Fills one triangle inside clip: snap, order the corners clockwise, set up edges and attribute
// gradients, then solve and paint a span per row. The template flags let the compiler drop unused
// branches from the pixel loop. clip must lie within the framebuffer, and texture may be null only
// when Textured is false.
template <bool Textured, bool Bilinear, bool Gouraud>
void SoftwareRenderer::fillTriangle(const Texture2D* texture, const ScreenVertex* input, const PixelRect& clip)
{
    // Snapped positions in subpixels.
    std::int64_t sx[3], sy[3];
    for (int k = 0; k < 3; ++k) {
        // Coverage and gradients both use these snapped positions, so a vertex shared by two
        // triangles lands on the same subpixel in both.
        sx[k] = std::llround(input[k].x * static_cast<float>(kSubpixel));
        sy[k] = std::llround(input[k].y * static_cast<float>(kSubpixel));
    }
    // Positive when p lies to the right of a→b as seen on screen with y down. For (0,0), (16,0),
    // (0,16) it gives 16 · 16 = 256, a clockwise triangle.
    auto edgeAt = [](std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by, std::int64_t px,
                     std::int64_t py) { return (bx - ax) * (py - ay) - (by - ay) * (px - ax); };
    std::int64_t area = edgeAt(sx[0], sy[0], sx[1], sy[1], sx[2], sy[2]);
    // Corners that snap onto one line cover no pixel, and there would be no plane to interpolate
    // over.
    if (area == 0) {
        return;
    }
    int order[3] = {0, 1, 2};
    if (area < 0) {
        // Either winding is drawn; make it clockwise on screen (y down).
        std::swap(order[1], order[2]);
        area = -area;
    }
    std::int64_t X[3], Y[3];
    const ScreenVertex* v[3];
    for (int k = 0; k < 3; ++k) {
        X[k] = sx[order[k]];
        Y[k] = sy[order[k]];
        v[k] = &input[order[k]];
    }

    // Edge k is opposite vertex k: from vertex k+1 to vertex k+2. Pixels
    // exactly on an edge belong to it only for top and left edges, so shared
    // edges are neither skipped nor drawn twice (which would double-blend).
    std::int64_t stepX[3], bias[3];
    for (int k = 0; k < 3; ++k) {
        const int from = (k + 1) % 3;
        const int to = (k + 2) % 3;
        const std::int64_t dx = X[to] - X[from];
        const std::int64_t dy = Y[to] - Y[from];
        // How much edge k's function changes for one pixel to the right; its sign tells whether
        // the edge limits the span on the left or on the right.
        stepX[k] = -dy * kSubpixel;
        // In clockwise order with y down, a top edge runs rightwards and a left edge runs upwards.
        const bool topLeft = (dy == 0 && dx > 0) || dy < 0;
        // Subtracting 1 turns the test w >= 0 into w > 0 for the other edges, which is exact
        // because w is an integer.
        bias[k] = topLeft ? 0 : -1;
    }

    const std::int64_t minX = std::min({X[0], X[1], X[2]});
    const std::int64_t maxX = std::max({X[0], X[1], X[2]});
    const std::int64_t minY = std::min({Y[0], Y[1], Y[2]});
    const std::int64_t maxY = std::max({Y[0], Y[1], Y[2]});
    // The shift rounds down for negative positions too, so a triangle that starts left of the
    // framebuffer is cut at the clip edge. clip.x1 and clip.y1 are exclusive, while x1 and y1 here
    // are inclusive.
    const int x0 = static_cast<int>(std::max<std::int64_t>(clip.x0, minX >> kSubpixelBits));
    const int x1 = static_cast<int>(std::min<std::int64_t>(clip.x1 - 1, maxX >> kSubpixelBits));
    const int y0 = static_cast<int>(std::max<std::int64_t>(clip.y0, minY >> kSubpixelBits));
    const int y1 = static_cast<int>(std::min<std::int64_t>(clip.y1 - 1, maxY >> kSubpixelBits));
    if (x0 > x1 || y0 > y1) {
        return;
    }

    // Attribute planes over the snapped triangle: f(x, y) = f0 + gx·(x − x0) + gy·(y − y0).
    const float fx0 = static_cast<float>(X[0]) / kSubpixel, fy0 = static_cast<float>(Y[0]) / kSubpixel;
    const float ex1 = static_cast<float>(X[1]) / kSubpixel - fx0, ey1 = static_cast<float>(Y[1]) / kSubpixel - fy0;
    const float ex2 = static_cast<float>(X[2]) / kSubpixel - fx0, ey2 = static_cast<float>(Y[2]) / kSubpixel - fy0;
    // Solves the two equations given by the edges from corner 0. With corners (0,0), (10,0),
    // (0,10) and values 0, 1, 0, det is 100, gx is 1 · 10 / 100 = 0.1 and gy is 0.
    const float det = ex1 * ey2 - ex2 * ey1;
    constexpr int kAttrCount = 6;
    float gx[kAttrCount], gy[kAttrCount], base[kAttrCount];
    for (int k = 0; k < kAttrCount; ++k) {
        const float d1 = v[1]->attr[k] - v[0]->attr[k];
        const float d2 = v[2]->attr[k] - v[0]->attr[k];
        gx[k] = (d1 * ey2 - d2 * ey1) / det;
        gy[k] = (d2 * ex1 - d1 * ex2) / det;
        base[k] = v[0]->attr[k];
    }

    const std::uint8_t* texels = nullptr;
    int texW = 0, texH = 0;
    std::int64_t maxU = 0, maxV = 0;
    if (Textured) {
        texels = texture->getPixels().data();
        texW = texture->getPixelsWide();
        texH = texture->getPixelsHigh();
        // Texture coordinates interpolated straight in texels; bilinear
        // sampling centres its 2 × 2 footprint on the texel centres.
        const float su = static_cast<float>(texW), sv = static_cast<float>(texH);
        const float shift = Bilinear ? 0.5f : 0.0f;
        gx[0] *= su;
        gy[0] *= su;
        base[0] = base[0] * su - shift;
        gx[1] *= sv;
        gy[1] *= sv;
        base[1] = base[1] * sv - shift;
        // Largest coordinate that still reads inside the texture. For a width of 4, bilinear stops
        // at 3.0, where the weight of the next texel is zero, and nearest stops just below 4.0,
        // which still truncates to texel 3.
        maxU = Bilinear ? (static_cast<std::int64_t>(texW - 1) << 16) : (static_cast<std::int64_t>(texW) << 16) - 1;
        maxV = Bilinear ? (static_cast<std::int64_t>(texH - 1) << 16) : (static_cast<std::int64_t>(texH) << 16) - 1;
    }
    // Taken from corner 0, which stands for the whole triangle when Gouraud is false; otherwise
    // the pixel loop overwrites them.
    const std::uint32_t flatR = toByte(base[2]), flatG = toByte(base[3]), flatB = toByte(base[4]),
                        flatA = toByte(base[5]);
    // A white, opaque tint leaves texels as they are: the usual sprite.
    const bool untinted = !Gouraud && flatR == 255 && flatG == 255 && flatB == 255 && flatA == 255;
    const std::size_t rowStride = static_cast<std::size_t>(_width) * 4;

    for (int y = y0; y <= y1; ++y) {
        // The covered span of this row, solved from the three edge functions
        // instead of testing every pixel of the bounding box.
        const std::int64_t py = static_cast<std::int64_t>(y) * kSubpixel + kSubpixel / 2;
        const std::int64_t px = static_cast<std::int64_t>(x0) * kSubpixel + kSubpixel / 2;
        int lo = x0;
        int hi = x1;
        for (int k = 0; k < 3 && lo <= hi; ++k) {
            const int from = (k + 1) % 3;
            const int to = (k + 2) % 3;
            // Evaluated at x0, not at lo, so the limits below are offsets from x0 and do not
            // depend on the order in which the edges are taken.
            const std::int64_t w = edgeAt(X[from], Y[from], X[to], Y[to], px, py) + bias[k];
            const std::int64_t step = stepX[k];
            if (step > 0) {
                if (w < 0) {
                    // Rounds up to the first covered pixel. With w = -100 and step = 64 it skips 2
                    // pixels, where the function reaches 28.
                    const std::int64_t skip = (-w + step - 1) / step;
                    lo = static_cast<int>(std::max<std::int64_t>(lo, x0 + skip));
                }
            } else if (step < 0) {
                if (w < 0) {
                    hi = lo - 1;
                } else {
                    // Rounds down to the last covered pixel. With w = 100 and step = -64 that is
                    // x0 + 1, where 36 remains.
                    hi = static_cast<int>(std::min<std::int64_t>(hi, x0 + w / -step));
                }
            } else if (w < 0) {
                // A horizontal edge has the same value along the row, so it accepts or rejects the
                // row as a whole.
                hi = lo - 1;
            }
        }
        if (lo > hi) {
            continue;
        }
        // Attributes are evaluated afresh at the centre of each span's first pixel, so rounding
        // from stepping does not build up from row to row.
        const float cx = static_cast<float>(lo) + 0.5f - fx0;
        const float cy = static_cast<float>(y) + 0.5f - fy0;
        float f[kAttrCount];
        for (int k = 0; k < kAttrCount; ++k) {
            f[k] = base[k] + gx[k] * cx + gy[k] * cy;
        }
        std::uint8_t* dst = &_pixels[static_cast<std::size_t>(y) * rowStride + static_cast<std::size_t>(lo) * 4];
        // Texel coordinates step in 16.16 fixed point along the span.
        std::int64_t tu = 0, tv = 0, du = 0, dv = 0;
        if (Textured) {
            tu = toFixed(f[0]);
            tv = toFixed(f[1]);
            du = toFixed(gx[0]);
            dv = toFixed(gx[1]);
        }
        // A picture drawn 1:1 on texel centres (the usual unscaled sprite)
        // keeps every bilinear weight at zero along the span: sample it
        // directly.
        bool filtered = Bilinear;
        if (Bilinear) {
            const std::int64_t n = hi - lo;
            const std::int64_t driftU = (tu & 0xFFFF) + (du > 65536 ? du - 65536 : 65536 - du) * n;
            const std::int64_t driftV = (tv & 0xFFFF) + (dv < 0 ? -dv : dv) * n;
            filtered = !(driftU < 256 && driftV < 256);
        }
        if (Textured && !Gouraud && untinted && !filtered && dv == 0) {
            // The usual unrotated, untinted sprite: one texel row per span.
            const std::int64_t cv = tv < 0 ? 0 : (tv > maxV ? maxV : tv);
            const std::uint8_t* row = texels + static_cast<std::size_t>(cv >> 16) * static_cast<std::size_t>(texW) * 4;
            for (int x = lo; x <= hi; ++x, dst += 4, tu += du) {
                const std::int64_t cu = tu < 0 ? 0 : (tu > maxU ? maxU : tu);
                blendPixel(dst, loadTexel(row + static_cast<std::size_t>(cu >> 16) * 4));
            }
            continue;
        }
        for (int x = lo; x <= hi; ++x, dst += 4) {
            std::uint32_t r = flatR, g = flatG, b = flatB, a = flatA;
            if (Gouraud) {
                r = toByte(f[2]);
                g = toByte(f[3]);
                b = toByte(f[4]);
                a = toByte(f[5]);
            }
            std::uint32_t src;
            if (Textured) {
                // Clamping repeats the border texels outside the picture. Only the copies are
                // clamped; tu and tv step on unclamped, so a span that starts outside enters the
                // picture at the right place.
                const std::int64_t cu = tu < 0 ? 0 : (tu > maxU ? maxU : tu);
                const std::int64_t cv = tv < 0 ? 0 : (tv > maxV ? maxV : tv);
                const int ix = static_cast<int>(cu >> 16);
                const int iy = static_cast<int>(cv >> 16);
                const std::uint8_t* t00 = texels + (static_cast<std::size_t>(iy) * texW + ix) * 4;
                std::uint32_t texel;
                if (Bilinear && filtered) {
                    // At the last column or row the offset is 0, so the neighbour is the texel
                    // itself and nothing past the buffer is read.
                    const std::size_t dx = ix + 1 < texW ? 4 : 0;
                    const std::size_t dy = iy + 1 < texH ? static_cast<std::size_t>(texW) * 4 : 0;
                    // The top 8 bits of the fraction: 0x8000, halfway between two texels, gives a
                    // weight of 128.
                    const std::uint32_t wx = static_cast<std::uint32_t>((cu >> 8) & 0xFF);
                    const std::uint32_t wy = static_cast<std::uint32_t>((cv >> 8) & 0xFF);
                    const std::uint32_t top = lerpPacked(loadTexel(t00), loadTexel(t00 + dx), wx);
                    const std::uint32_t bottom = lerpPacked(loadTexel(t00 + dy), loadTexel(t00 + dy + dx), wx);
                    texel = lerpPacked(top, bottom, wy);
                } else {
                    texel = loadTexel(t00);
                }
                if (untinted) {
                    src = texel;
                } else {
                    src = pack(div255((texel & 0xFF) * r), div255(((texel >> 8) & 0xFF) * g),
                               div255(((texel >> 16) & 0xFF) * b), div255((texel >> 24) * a));
                }
                tu += du;
                tv += dv;
            } else {
                src = pack(r, g, b, a);
            }
            blendPixel(dst, src);
            // Only the colours are stepped here; the texture coordinates advance through tu and
            // tv.
            if (Gouraud) {
                for (int k = 2; k < kAttrCount; ++k) {
                    f[k] += gx[k];
                }
            }
        }
    }
}

bool SoftwareRenderer::writePng(const std::string& path) const
{
    // The surface borrows _pixels without copying, so freeing it leaves the framebuffer alone. The
    // const_cast is needed because SDL takes a non-const pointer; the surface is only read from.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(_pixels.data()), _width, _height, 32, _width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        logError("SoftwareRenderer: cannot write \"%s\": %s", path.c_str(), SDL_GetError());
        return false;
    }
    // Closed here rather than by IMG_SavePNG, which ignores the close: the
    // last buffered bytes reach the disk only then, and a full disk shows
    // there.
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "wb");
    // The 0 tells SDL_image not to close the stream, which leaves the close and its result to the
    // next step. A file that could not be opened counts as a failed save.
    int result = file ? IMG_SavePNG_RW(surface, file, 0) : -1;
    if (file && SDL_RWclose(file) != 0) {
        result = -1;
    }
    SDL_FreeSurface(surface);
    if (result != 0) {
        logError("SoftwareRenderer: cannot write \"%s\": %s", path.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

} // namespace engine
