#include "engine/render/SoftwareRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kMaxFramebufferSide = 16384;
// Vertices are snapped to 1/16 pixel so that coverage is decided exactly, in
// integers, and shared edges of neighbouring triangles are filled once.
constexpr int kSubpixelBits = 4;
constexpr std::int64_t kSubpixel = 1 << kSubpixelBits;
// Beyond this a snapped coordinate could overflow the edge products.
constexpr float kMaxCoordinate = 4.0e6f;

inline std::uint32_t div255(std::uint32_t v)
{
    v += 128;
    return (v + (v >> 8)) >> 8;
}

inline int clampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// NaN and infinities become the lower bound, so no out-of-range float ever
// reaches an integer conversion.
inline float clampFloat(float v, float lo, float hi)
{
    if (!(v >= lo)) {
        return lo;
    }
    return v > hi ? hi : v;
}

inline std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(clampFloat(v, 0.0f, 255.0f) + 0.5f); }

} // namespace

struct SoftwareRenderer::ScreenVertex {
    float x = 0, y = 0;
    // u, v, r, g, b, a
    float attr[6] = {};
};

SoftwareRenderer::SoftwareRenderer() : SoftwareRenderer(800, 480, Size(800, 480)) {}

SoftwareRenderer::SoftwareRenderer(int pixelWidth, int pixelHeight, const Size& designSize)
{
    setViewport(pixelWidth, pixelHeight, designSize);
    if (_pixels.empty()) {
        setViewport(800, 480, Size(800, 480));
    }
}

void SoftwareRenderer::setViewport(int pixelWidth, int pixelHeight, const Size& designSize)
{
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
    for (std::size_t i = 0; i < _pixels.size(); i += 4) {
        _pixels[i] = clearColor.r;
        _pixels[i + 1] = clearColor.g;
        _pixels[i + 2] = clearColor.b;
        _pixels[i + 3] = clearColor.a;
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
    PixelRect out;
    out.x0 = px(r.getMinX());
    out.x1 = px(r.getMaxX());
    out.y0 = py(r.getMaxY());
    out.y1 = py(r.getMinY());
    return out;
}

SoftwareRenderer::PixelRect SoftwareRenderer::currentClip() const
{
    if (!_clipStack.empty()) {
        return _clipStack.back();
    }
    return PixelRect{0, 0, _width, _height};
}

void SoftwareRenderer::pushClipRect(const Rect& designRect)
{
    PixelRect wanted = designToPixels(designRect);
    const PixelRect outer = currentClip();
    PixelRect clip;
    clip.x0 = std::max(wanted.x0, outer.x0);
    clip.y0 = std::max(wanted.y0, outer.y0);
    clip.x1 = std::min(wanted.x1, outer.x1);
    clip.y1 = std::min(wanted.y1, outer.y1);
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

void SoftwareRenderer::drawTriangles(const Texture2D* texture, const Vertex* vertices, std::size_t vertexCount,
                                     const std::uint16_t* indices, std::size_t indexCount, const DrawInfo& info)
{
    const PixelRect clip = currentClip();
    if (clip.empty() || !vertices || !indices || indexCount < 3) {
        return;
    }
    if (texture && (texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0 ||
                    texture->getPixels().size() < static_cast<std::size_t>(texture->getPixelsWide()) *
                                                      static_cast<std::size_t>(texture->getPixelsHigh()) * 4)) {
        logError("SoftwareRenderer: texture \"%s\" has no pixels; draw \"%s\" skipped", texture->getName().c_str(),
                 info.kind ? info.kind : "");
        return;
    }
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
    bool gouraud = false;
    for (int k = 2; k < 6; ++k) {
        if (a.attr[k] != b.attr[k] || a.attr[k] != c.attr[k]) {
            gouraud = true;
        }
    }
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

template <bool Textured, bool Bilinear, bool Gouraud>
void SoftwareRenderer::fillTriangle(const Texture2D* texture, const ScreenVertex* input, const PixelRect& clip)
{
    // Snapped positions in subpixels.
    std::int64_t sx[3], sy[3];
    for (int k = 0; k < 3; ++k) {
        sx[k] = std::llround(input[k].x * static_cast<float>(kSubpixel));
        sy[k] = std::llround(input[k].y * static_cast<float>(kSubpixel));
    }
    auto edgeAt = [](std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by, std::int64_t px,
                     std::int64_t py) { return (bx - ax) * (py - ay) - (by - ay) * (px - ax); };
    std::int64_t area = edgeAt(sx[0], sy[0], sx[1], sy[1], sx[2], sy[2]);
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
        stepX[k] = -dy * kSubpixel;
        const bool topLeft = (dy == 0 && dx > 0) || dy < 0;
        bias[k] = topLeft ? 0 : -1;
    }

    const std::int64_t minX = std::min({X[0], X[1], X[2]});
    const std::int64_t maxX = std::max({X[0], X[1], X[2]});
    const std::int64_t minY = std::min({Y[0], Y[1], Y[2]});
    const std::int64_t maxY = std::max({Y[0], Y[1], Y[2]});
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
    float texWf = 0, texHf = 0;
    if (Textured) {
        texels = texture->getPixels().data();
        texW = texture->getPixelsWide();
        texH = texture->getPixelsHigh();
        texWf = static_cast<float>(texW);
        texHf = static_cast<float>(texH);
    }
    const std::uint32_t flatR = toByte(base[2]), flatG = toByte(base[3]), flatB = toByte(base[4]),
                        flatA = toByte(base[5]);

    for (int y = y0; y <= y1; ++y) {
        const std::int64_t py = static_cast<std::int64_t>(y) * kSubpixel + kSubpixel / 2;
        const std::int64_t px = static_cast<std::int64_t>(x0) * kSubpixel + kSubpixel / 2;
        std::int64_t w[3];
        for (int k = 0; k < 3; ++k) {
            const int from = (k + 1) % 3;
            const int to = (k + 2) % 3;
            w[k] = edgeAt(X[from], Y[from], X[to], Y[to], px, py) + bias[k];
        }
        const float cx = static_cast<float>(x0) + 0.5f - fx0;
        const float cy = static_cast<float>(y) + 0.5f - fy0;
        float f[kAttrCount];
        for (int k = 0; k < kAttrCount; ++k) {
            f[k] = base[k] + gx[k] * cx + gy[k] * cy;
        }
        std::uint8_t* dst = &_pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
                                      static_cast<std::size_t>(x0)) * 4];
        for (int x = x0; x <= x1; ++x, dst += 4) {
            if ((w[0] | w[1] | w[2]) >= 0) {
                std::uint32_t r = flatR, g = flatG, b = flatB, a = flatA;
                if (Gouraud) {
                    r = toByte(f[2]);
                    g = toByte(f[3]);
                    b = toByte(f[4]);
                    a = toByte(f[5]);
                }
                if (Textured) {
                    std::uint32_t tr, tg, tb, ta;
                    if (Bilinear) {
                        const float tu = clampFloat(f[0] * texWf - 0.5f, 0.0f, texWf - 1.0f);
                        const float tv = clampFloat(f[1] * texHf - 0.5f, 0.0f, texHf - 1.0f);
                        const int ix = static_cast<int>(tu);
                        const int iy = static_cast<int>(tv);
                        const int ix1 = std::min(ix + 1, texW - 1);
                        const int iy1 = std::min(iy + 1, texH - 1);
                        const std::uint32_t fxw = static_cast<std::uint32_t>((tu - static_cast<float>(ix)) * 256.0f);
                        const std::uint32_t fyw = static_cast<std::uint32_t>((tv - static_cast<float>(iy)) * 256.0f);
                        const std::uint8_t* t00 = texels + (static_cast<std::size_t>(iy) * texW + ix) * 4;
                        const std::uint8_t* t10 = texels + (static_cast<std::size_t>(iy) * texW + ix1) * 4;
                        const std::uint8_t* t01 = texels + (static_cast<std::size_t>(iy1) * texW + ix) * 4;
                        const std::uint8_t* t11 = texels + (static_cast<std::size_t>(iy1) * texW + ix1) * 4;
                        std::uint32_t out[4];
                        for (int ch = 0; ch < 4; ++ch) {
                            const std::uint32_t top = t00[ch] * (256 - fxw) + t10[ch] * fxw;
                            const std::uint32_t bottom = t01[ch] * (256 - fxw) + t11[ch] * fxw;
                            out[ch] = (top * (256 - fyw) + bottom * fyw + 32768) >> 16;
                        }
                        tr = out[0];
                        tg = out[1];
                        tb = out[2];
                        ta = out[3];
                    } else {
                        const int ix = clampInt(static_cast<int>(clampFloat(f[0] * texWf, 0.0f, texWf - 1.0f)), 0,
                                                texW - 1);
                        const int iy = clampInt(static_cast<int>(clampFloat(f[1] * texHf, 0.0f, texHf - 1.0f)), 0,
                                                texH - 1);
                        const std::uint8_t* t = texels + (static_cast<std::size_t>(iy) * texW + ix) * 4;
                        tr = t[0];
                        tg = t[1];
                        tb = t[2];
                        ta = t[3];
                    }
                    r = div255(tr * r);
                    g = div255(tg * g);
                    b = div255(tb * b);
                    a = div255(ta * a);
                }
                if (a == 255) {
                    dst[0] = static_cast<std::uint8_t>(r);
                    dst[1] = static_cast<std::uint8_t>(g);
                    dst[2] = static_cast<std::uint8_t>(b);
                    dst[3] = 255;
                } else if (a != 0) {
                    const std::uint32_t inv = 255 - a;
                    dst[0] = static_cast<std::uint8_t>(div255(r * a + dst[0] * inv));
                    dst[1] = static_cast<std::uint8_t>(div255(g * a + dst[1] * inv));
                    dst[2] = static_cast<std::uint8_t>(div255(b * a + dst[2] * inv));
                    dst[3] = static_cast<std::uint8_t>(a + div255(dst[3] * inv));
                }
            }
            for (int k = 0; k < 3; ++k) {
                w[k] += stepX[k];
            }
            if (Textured || Gouraud) {
                for (int k = 0; k < kAttrCount; ++k) {
                    f[k] += gx[k];
                }
            }
        }
    }
}

bool SoftwareRenderer::writePng(const std::string& path) const
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(_pixels.data()), _width, _height, 32, _width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        logError("SoftwareRenderer: cannot write \"%s\": %s", path.c_str(), SDL_GetError());
        return false;
    }
    const int result = IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (result != 0) {
        logError("SoftwareRenderer: cannot write \"%s\": %s", path.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

} // namespace engine
