// Draws the title screen's pictures and the loading screen's background:
// gradients and shapes by hand, the title text through the engine's text
// rasteriser. The output depends only on this file and the installed font,
// so running it again gives the same pictures.
//
// Usage: make_title_art RESOURCES_DIR
#include "engine/render/TextRasterizer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Colour is straight, not premultiplied by alpha, which is why blend() divides by the resulting
// alpha. Channels run from 0 to 1.
struct Rgba {
    float r, g, b, a;
};

// Alpha is interpolated along with the colour. t is not clamped, so a value outside 0 to 1
// extrapolates past the end colours.
Rgba mix(const Rgba& x, const Rgba& y, float t)
{
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

class Picture {
public:
    // Pixels start as transparent black, so the logo and buttons stay clear wherever nothing is
    // drawn.
    Picture(int width, int height) : _w(width), _h(height), _px(static_cast<std::size_t>(width * height)) {}
    int width() const { return _w; }
    int height() const { return _h; }

    // Source-over blend of one pixel; `coverage` scales the colour's alpha.
    void blend(int x, int y, const Rgba& c, float coverage = 1)
    {
        // Clipping here lets the drawing methods run past the edges, as drawSkyline() does by
        // starting at x = -10.
        if (x < 0 || y < 0 || x >= _w || y >= _h) return;
        Rgba& d = _px[static_cast<std::size_t>(y * _w + x)];
        const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
        // Example: alpha 0.5 over an existing 0.5 gives 0.75, and the new colour then weighs 0.5 /
        // 0.75, or two thirds.
        const float outA = a + d.a * (1 - a);
        // Both layers are fully transparent here, and going on would divide by zero.
        if (outA <= 0) return;
        d.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
        d.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
        d.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
        d.a = outA;
    }

    // Top to bottom through the given stops (positions 0 to 1).
    void verticalGradient(const std::vector<std::pair<float, Rgba>>& stops)
    {
        for (int y = 0; y < _h; ++y) {
            // Dividing by height minus one puts the last row exactly at 1, so the picture needs at
            // least two rows.
            const float t = static_cast<float>(y) / static_cast<float>(_h - 1);
            // Stops must be non-empty and in ascending order. The last colour serves any row
            // beyond the last position.
            Rgba c = stops.back().second;
            for (std::size_t i = 1; i < stops.size(); ++i) {
                if (t <= stops[i].first) {
                    const float span = stops[i].first - stops[i - 1].first;
                    // With stops at 0.45 and 0.72, t = 0.585 gives 0.135 / 0.27, an even mix. Two
                    // stops at the same position would otherwise divide by zero.
                    c = mix(stops[i - 1].second, stops[i].second, span > 0 ? (t - stops[i - 1].first) / span : 0);
                    break;
                }
            }
            for (int x = 0; x < _w; ++x) blend(x, y, c);
        }
    }

    void disc(float cx, float cy, float radius, const Rgba& c)
    {
        for (int y = static_cast<int>(cy - radius - 1); y <= static_cast<int>(cy + radius + 1); ++y) {
            for (int x = static_cast<int>(cx - radius - 1); x <= static_cast<int>(cx + radius + 1); ++x) {
                // Distance is taken from the pixel's centre. For radius 70, coverage is full at
                // 69.5, half at 70 and zero at 70.5, which smooths the edge; the loops reach one
                // pixel further out to include that ramp.
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                blend(x, y, c, std::clamp(radius - d + 0.5f, 0.0f, 1.0f));
            }
        }
    }

    // A rectangle with rounded corners, optionally shaded from top to bottom.
    void roundedRect(float x0, float y0, float x1, float y1, float radius, const Rgba& top, const Rgba& bottom)
    {
        for (int y = static_cast<int>(y0); y < static_cast<int>(std::ceil(y1)); ++y) {
            const Rgba c = mix(top, bottom, (y + 0.5f - y0) / (y1 - y0));
            for (int x = static_cast<int>(x0); x < static_cast<int>(std::ceil(x1)); ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                // qx and qy measure how far the pixel lies beyond the inner rectangle left after
                // insetting each side by the radius. Both are zero inside it; only in a corner are
                // both positive, which makes the boundary an arc there. For a 200 by 64 shape with
                // radius 18, pixel (0, 0) gives 17.5 each, a distance of 24.7, and so no coverage.
                const float qx = std::max({x0 + radius - px, px - (x1 - radius), 0.0f});
                const float qy = std::max({y0 + radius - py, py - (y1 - radius), 0.0f});
                const float outside = std::hypot(qx, qy) - radius;
                blend(x, y, c, std::clamp(0.5f - outside, 0.0f, 1.0f));
            }
        }
    }

    void rect(int x0, int y0, int x1, int y1, const Rgba& c)
    {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) blend(x, y, c);
        }
    }

    // The coverage of `text` at (x, y), top left, coloured by `colourAt(row)`.
    template <class ColourAt>
    void text(const engine::TextBitmap& bitmap, int x, int y, ColourAt colourAt)
    {
        for (int row = 0; row < bitmap.height; ++row) {
            const Rgba c = colourAt(static_cast<float>(row) / static_cast<float>(std::max(1, bitmap.height - 1)));
            for (int col = 0; col < bitmap.width; ++col) {
                // Only the alpha byte is used, so the bitmap's own colour doesn't matter and one
                // bitmap can serve as shadow, outline and face.
                const std::uint8_t alpha = bitmap.rgba[static_cast<std::size_t>((row * bitmap.width + col) * 4 + 3)];
                if (alpha) blend(x + col, y + row, c, alpha / 255.0f);
            }
        }
    }

    bool save(const std::string& path) const
    {
        std::vector<std::uint8_t> bytes(_px.size() * 4);
        for (std::size_t i = 0; i < _px.size(); ++i) {
            bytes[i * 4 + 0] = static_cast<std::uint8_t>(std::lround(std::clamp(_px[i].r, 0.0f, 1.0f) * 255));
            bytes[i * 4 + 1] = static_cast<std::uint8_t>(std::lround(std::clamp(_px[i].g, 0.0f, 1.0f) * 255));
            bytes[i * 4 + 2] = static_cast<std::uint8_t>(std::lround(std::clamp(_px[i].b, 0.0f, 1.0f) * 255));
            bytes[i * 4 + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(_px[i].a, 0.0f, 1.0f) * 255));
        }
        // The surface borrows the memory of bytes instead of copying it, so bytes must outlive the
        // surface.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), _w, _h, 32, _w * 4,
                                                                  SDL_PIXELFORMAT_RGBA32);
        if (!surface) return false;
        // The match is exact and case-sensitive; any other ending is written as PNG.
        const bool jpeg = path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0;
        const int result = jpeg ? IMG_SaveJPG(surface, path.c_str(), 88) : IMG_SavePNG(surface, path.c_str());
        SDL_FreeSurface(surface);
        if (result != 0) std::fprintf(stderr, "make_title_art: cannot write %s: %s\n", path.c_str(), IMG_GetError());
        return result == 0;
    }

private:
    int _w, _h;
    std::vector<Rgba> _px;
};

// Colour channels are given as 0 to 255, but alpha as 0 to 1.
constexpr Rgba rgb(int r, int g, int b, float a = 1) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

// A fixed sequence, so the skyline is the same on every run.
struct Lcg {
    std::uint32_t state = 20240611u;
    float next()
    {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
};

// Buildings stand on baseY and run left to right until past the right edge. The generator is
// passed by reference and advances with every choice, so adding or removing one draw changes
// everything after it.
void drawSkyline(Picture& p, int baseY, float minH, float maxH, const Rgba& colour, Lcg& random, bool windows)
{
    int x = -10;
    while (x < p.width()) {
        // Widths come out as 30 to 89 pixels.
        const int w = 30 + static_cast<int>(random.next() * 60);
        const int h = static_cast<int>(minH + random.next() * (maxH - minH));
        p.rect(x, baseY - h, x + w, baseY, colour);
        // Broken tops: a notch or two knocked out of some roofs.
        if (random.next() < 0.5f) p.rect(x + w / 3, baseY - h - 8, x + w / 3 + 10, baseY - h, colour);
        if (windows) {
            for (int wy = baseY - h + 12; wy < baseY - 10; wy += 18) {
                // The margins keep windows inside the walls: a 30-pixel building gets columns at 6
                // and 20, the last one ending at 25.
                for (int wx = x + 6; wx < x + w - 8; wx += 14) {
                    if (random.next() < 0.12f) p.rect(wx, wy, wx + 5, wy + 7, rgb(255, 190, 90, 0.8f));
                }
            }
        }
        x += w + static_cast<int>(random.next() * 6);
    }
}

bool makeBackground(const std::string& path)
{
    Picture p(800, 480);
    p.verticalGradient({{0.0f, rgb(18, 14, 38)}, {0.45f, rgb(92, 34, 58)}, {0.72f, rgb(214, 96, 48)},
                        {1.0f, rgb(250, 170, 80)}});
    p.disc(560, 330, 70, rgb(255, 214, 140, 0.9f));
    // The larger, fainter disc forms a glow around the sun and also tints it slightly.
    p.disc(560, 330, 110, rgb(255, 180, 110, 0.18f));
    Lcg random;
    drawSkyline(p, 410, 60, 170, rgb(58, 26, 44), random, false);
    // Drawn after the paler row so that it stands in front. Sharing the generator gives it
    // different buildings.
    drawSkyline(p, 440, 40, 120, rgb(28, 14, 26), random, true);
    p.rect(0, 440, 800, 480, rgb(16, 8, 14));
    return p.save(path);
}

bool makeLogo(const std::string& path)
{
    engine::TextStyle style;
    style.fontSize = 96;
    engine::TextBitmap title;
    if (!engine::TextRasterizer::shared().render("RAVELHOLD", style, title)) {
        std::fprintf(stderr, "make_title_art: no font to draw the title with\n");
        return false;
    }
    // Leaves room for the outline's reach of 4 pixels and the shadow's offset of up to 8.
    const int pad = 16;
    Picture p(title.width + pad * 2, title.height + pad * 2);
    // A dark outline by stamping the glyphs around, a drop shadow, then the
    // face in a gold gradient.
    auto solid = [](const Rgba& c) { return [c](float) { return c; }; };
    p.text(title, pad + 6, pad + 8, solid(rgb(0, 0, 0, 0.55f)));
    for (int dy = -4; dy <= 4; ++dy) {
        for (int dx = -4; dx <= 4; ++dx) {
            // The test keeps offsets within a circle of radius 4, so (4, 0) is stamped but (3, 3)
            // is not, and the outline has an even, round thickness.
            if (dx * dx + dy * dy <= 16) p.text(title, pad + dx, pad + dy, solid(rgb(60, 12, 10)));
        }
    }
    p.text(title, pad, pad, [](float t) { return mix(rgb(255, 236, 150), rgb(214, 100, 24), t); });
    return p.save(path);
}

bool makeButton(const std::string& path, int width, int height, float radius, const Rgba& top, const Rgba& bottom)
{
    Picture p(width, height);
    p.roundedRect(0, 0, static_cast<float>(width), static_cast<float>(height), radius, rgb(30, 10, 10),
                  rgb(30, 10, 10));
    // Insetting by 3 leaves the dark plate showing as a border. Reducing the radius by the same 3
    // keeps both corner arcs on one centre.
    p.roundedRect(3, 3, width - 3.0f, height - 3.0f, radius - 3, top, bottom);
    // A faint highlight over the upper part of the face, fading downwards. On the round button its
    // radius of 31 exceeds its height of 27.4, so it narrows to a lens shape.
    p.roundedRect(6, 5, width - 6.0f, height * 0.45f, radius - 5, rgb(255, 255, 255, 0.22f),
                  rgb(255, 255, 255, 0.04f));
    return p.save(path);
}

bool makeLoadingBackground(const std::string& path)
{
    Picture p(800, 480);
    p.verticalGradient({{0.0f, rgb(20, 22, 30)}, {0.6f, rgb(44, 40, 46)}, {1.0f, rgb(70, 48, 36)}});
    // Hazard stripes along the bottom, behind the "Loading" text.
    for (int y = 380; y < 420; ++y) {
        for (int x = 0; x < 800; ++x) {
            // x + y is constant along a diagonal, so the bands slant. On row 380 the first four
            // pixels are light (380 / 24 = 15), then dark starts at x = 4.
            const bool dark = ((x + y) / 24) % 2 == 0;
            p.blend(x, y, dark ? rgb(30, 26, 20) : rgb(200, 150, 30));
        }
    }
    // A new generator restarts the sequence, so changes to the title background can't alter this
    // skyline.
    Lcg random;
    drawSkyline(p, 380, 50, 200, rgb(14, 14, 20), random, true);
    return p.save(path);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_title_art RESOURCES_DIR\n");
        return 2;
    }
    const std::string out = argv[1];
    SDL_SetMainReady();
    // The welcome folder must already exist, as nothing here creates it.
    bool ok = makeBackground(out + "/welcome/title_bg.png");
    // The call stands before && so that each picture is still attempted after an earlier one
    // fails, while ok remembers the failure for the exit code.
    ok = makeLogo(out + "/welcome/title_logo.png") && ok;
    ok = makeButton(out + "/welcome/button_wide.png", 200, 64, 18, rgb(226, 92, 44), rgb(150, 36, 20)) && ok;
    ok = makeButton(out + "/welcome/button_round.png", 72, 72, 36, rgb(90, 120, 170), rgb(40, 56, 96)) && ok;
    ok = makeLoadingBackground(out + "/operationNode.jpg") && ok;
    return ok ? 0 : 1;
}
