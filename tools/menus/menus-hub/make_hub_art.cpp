// Draws the pictures of the mode hub's screens and panels: the guide arrow,
// the claimed tick, the login calendar's rewards and day labels, and the
// panels, switches and page art of the prologue, settings and about
// screens. Shapes are drawn by hand, texts through the engine's text
// rasteriser, so a second run gives the same files.
//
// Usage: make_hub_art RESOURCES_DIR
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

// Channels run from 0 to 1 and the colour is not premultiplied by alpha, which is why
// Picture::blend has to divide by the resulting alpha.
struct Rgba {
    float r, g, b, a;
};

constexpr Rgba rgb(int r, int g, int b, float a = 1) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

// Alpha is interpolated along with the colour, and t is not clamped: a value slightly above 1 runs
// a little past y. Picture clamps when it blends and saves.
Rgba mix(const Rgba& x, const Rgba& y, float t)
{
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// The title screen's palette, so the panels read as part of the same game.
const Rgba kInk = rgb(30, 10, 10);
const Rgba kEmberTop = rgb(226, 92, 44);
const Rgba kEmberBottom = rgb(150, 36, 20);
const Rgba kDuskTop = rgb(40, 28, 52);
const Rgba kDuskBottom = rgb(22, 14, 28);
const Rgba kGold = rgb(255, 214, 110);
const Rgba kPaleGold = rgb(255, 240, 190);

// A canvas of float pixels that starts fully transparent, since the vector zeroes its elements.
// Shapes are laid over one another in call order, so outlines and shadows must be drawn before the
// faces that cover them. Rounding to bytes waits until save, so stacked soft edges lose no
// precision on the way.
class Picture {
public:
    Picture(int width, int height) : _w(width), _h(height), _px(static_cast<std::size_t>(width * height)) {}
    int width() const { return _w; }
    int height() const { return _h; }

    void blend(int x, int y, const Rgba& c, float coverage = 1)
    {
        // Pixels off the canvas are dropped here, so the shape loops may run past the edges
        // without checks of their own.
        if (x < 0 || y < 0 || x >= _w || y >= _h) return;
        Rgba& d = _px[static_cast<std::size_t>(y * _w + x)];
        const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
        // Source-over for colours that are not premultiplied. Half-opaque paint on a half-opaque
        // pixel gives 0.5 + 0.5 * 0.5 = 0.75, and the new and old colours then weigh 0.5 / 0.75
        // and 0.25 / 0.75.
        const float outA = a + d.a * (1 - a);
        // Transparent paint on a transparent pixel would divide by zero below.
        if (outA <= 0) return;
        d.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
        d.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
        d.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
        d.a = outA;
    }

    // A rectangle with rounded corners, shaded from top to bottom.
    void roundedRect(float x0, float y0, float x1, float y1, float radius, const Rgba& top, const Rgba& bottom)
    {
        for (int y = static_cast<int>(y0); y < static_cast<int>(std::ceil(y1)); ++y) {
            const Rgba c = mix(top, bottom, (y + 0.5f - y0) / (y1 - y0));
            for (int x = static_cast<int>(x0); x < static_cast<int>(std::ceil(x1)); ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                // How far the pixel centre lies beyond the corner circle's centre line, or 0
                // between the two lines. With x0 = 0 and radius 18, the first column gives 17.5;
                // halfway down the side qy is 0, so outside is -0.5 and coverage is full. In the
                // first pixel of the corner both are 17.5, the distance is about 24.7, and nothing
                // is drawn.
                const float qx = std::max({x0 + radius - px, px - (x1 - radius), 0.0f});
                const float qy = std::max({y0 + radius - py, py - (y1 - radius), 0.0f});
                const float outside = std::hypot(qx, qy) - radius;
                blend(x, y, c, std::clamp(0.5f - outside, 0.0f, 1.0f));
            }
        }
    }

    // Only the rim of a rounded rectangle, `thickness` wide.
    void roundedFrame(float x0, float y0, float x1, float y1, float radius, float thickness, const Rgba& c)
    {
        for (int y = static_cast<int>(y0); y < static_cast<int>(std::ceil(y1)); ++y) {
            for (int x = static_cast<int>(x0); x < static_cast<int>(std::ceil(x1)); ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                const float qx = std::max({x0 + radius - px, px - (x1 - radius), 0.0f});
                const float qy = std::max({y0 + radius - py, py - (y1 - radius), 0.0f});
                const float distance = std::hypot(qx, qy) - radius;  // <0 inside
                const float inside = std::clamp(0.5f - distance, 0.0f, 1.0f);
                // Fades out again towards the middle: with thickness 2 it is 1 at distance -1.5
                // and 0 at -2.5. Deep inside, distance bottoms out at -radius, so radius must be
                // at least thickness + 0.5 or the whole interior gets tinted.
                const float rim = std::clamp(distance + thickness + 0.5f, 0.0f, 1.0f);
                blend(x, y, c, inside * rim);
            }
        }
    }

    void disc(float cx, float cy, float radius, const Rgba& c)
    {
        for (int y = static_cast<int>(cy - radius - 1); y <= static_cast<int>(cy + radius + 1); ++y) {
            for (int x = static_cast<int>(cx - radius - 1); x <= static_cast<int>(cx + radius + 1); ++x) {
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                // Coverage falls from 1 half a pixel inside the radius to 0 half a pixel outside,
                // which smooths the edge. The loops reach one pixel further than the radius to
                // include that fringe.
                blend(x, y, c, std::clamp(radius - d + 0.5f, 0.0f, 1.0f));
            }
        }
    }

    // A thick line with round ends.
    void stroke(float ax, float ay, float bx, float by, float width, const Rgba& c)
    {
        const float half = width / 2;
        const int x0 = static_cast<int>(std::min(ax, bx) - half - 1), x1 = static_cast<int>(std::max(ax, bx) + half + 1);
        const int y0 = static_cast<int>(std::min(ay, by) - half - 1), y1 = static_cast<int>(std::max(ay, by) + half + 1);
        // The floor keeps the division below defined when both ends coincide; the stroke then
        // comes out as a round dot.
        const float dx = bx - ax, dy = by - ay, length2 = std::max(dx * dx + dy * dy, 1e-6f);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const float px = x + 0.5f - ax, py = y + 0.5f - ay;
                // Position of the nearest point on the segment, 0 at a and 1 at b. Clamping makes
                // pixels beyond an end measure their distance to the end point itself, which
                // produces the round ends.
                const float t = std::clamp((px * dx + py * dy) / length2, 0.0f, 1.0f);
                const float d = std::hypot(px - t * dx, py - t * dy);
                blend(x, y, c, std::clamp(half - d + 0.5f, 0.0f, 1.0f));
            }
        }
    }

    // A filled convex polygon (points in order), sampled once per pixel.
    void polygon(const std::vector<std::pair<float, float>>& points, const Rgba& c)
    {
        for (int y = 0; y < _h; ++y) {
            for (int x = 0; x < _w; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                bool inside = false;
                // Counts the edges crossed by a ray going right from the pixel centre; an odd
                // count means inside. j starts at the last point, so the outline closes itself and
                // needs no repeated first point. The parity test copes with concave outlines too,
                // which the arrow's notched shape relies on.
                for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                    const auto& a = points[i];
                    const auto& b = points[j];
                    // Exactly one end must lie below the row's centre, so a horizontal edge never
                    // reaches the division, and a shared vertex is not counted twice when the
                    // outline passes through it.
                    if ((a.second > py) != (b.second > py) &&
                        px < (b.first - a.first) * (py - a.second) / (b.second - a.second) + a.first) {
                        inside = !inside;
                    }
                }
                if (inside) blend(x, y, c);
            }
        }
    }

    // Takes the bitmap's alpha as coverage and ignores its colours, so one rasterised caption can
    // serve for both outline and face. colourAt receives the row's position from 0 at the top to 1
    // at the bottom; the max avoids a division by zero for a bitmap one row high.
    template <class ColourAt>
    void text(const engine::TextBitmap& bitmap, int x, int y, ColourAt colourAt)
    {
        for (int row = 0; row < bitmap.height; ++row) {
            const Rgba c = colourAt(static_cast<float>(row) / static_cast<float>(std::max(1, bitmap.height - 1)));
            for (int col = 0; col < bitmap.width; ++col) {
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
        // The surface borrows the memory of bytes rather than copying it, so bytes has to outlive
        // it. SDL_PIXELFORMAT_RGBA32 means the byte order r, g, b, a on any machine, matching the
        // loop above.
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), _w, _h, 32, _w * 4, SDL_PIXELFORMAT_RGBA32);
        if (!surface) return false;
        const int result = IMG_SavePNG(surface, path.c_str());
        SDL_FreeSurface(surface);
        if (result != 0) std::fprintf(stderr, "make_hub_art: cannot write %s: %s\n", path.c_str(), IMG_GetError());
        return result == 0;
    }

private:
    int _w, _h;
    // Row by row from the top: pixel (x, y) is at y * _w + x.
    std::vector<Rgba> _px;
};

// Outlined text centred in the picture.
bool drawCaption(Picture& p, const std::string& caption, float size, const Rgba& top, const Rgba& bottom, int dy = 0)
{
    engine::TextStyle style;
    style.fontSize = size;
    engine::TextBitmap bitmap;
    if (!engine::TextRasterizer::shared().render(caption, style, bitmap)) {
        std::fprintf(stderr, "make_hub_art: no font to draw %s with\n", caption.c_str());
        return false;
    }
    const int x = (p.width() - bitmap.width) / 2, y = (p.height() - bitmap.height) / 2 + dy;
    auto solid = [](const Rgba& c) { return [c](float) { return c; }; };
    for (int oy = -2; oy <= 2; ++oy) {
        for (int ox = -2; ox <= 2; ++ox) {
            // Stamps the text in ink at the 13 offsets within two pixels of the origin, giving a
            // rounded outline. It has to come before the coloured pass, which would otherwise be
            // covered.
            if (ox * ox + oy * oy <= 4) p.text(bitmap, x + ox, y + oy, solid(kInk));
        }
    }
    p.text(bitmap, x, y, [&](float t) { return mix(top, bottom, t); });
    return true;
}

// The guide arrow points down at the widget below it and bobs: frame i
// sits a few pixels lower, with a glow that swells and fades.
bool makeArrow(const std::string& path, int frame)
{
    Picture p(64, 84);
    const float bob[] = {0, 4, 8, 4};
    const float glow[] = {0.15f, 0.3f, 0.45f, 0.3f};
    // frame must be 0 to 3, the size of both tables. At the lowest position top is 14 and the tip
    // lands at 14 + 70 = 84, exactly the picture's height, so a larger bob would cut the tip off.
    const float top = 6 + bob[frame];
    p.disc(32, top + 58, 18, rgb(255, 230, 120, glow[frame]));
    const std::vector<std::pair<float, float>> outline = {
        {20, top}, {44, top}, {44, top + 34}, {58, top + 34}, {32, top + 70}, {6, top + 34}, {20, top + 34}};
    p.polygon(outline, kInk);
    const std::vector<std::pair<float, float>> face = {
        {24, top + 4}, {40, top + 4}, {40, top + 38}, {50, top + 38}, {32, top + 63}, {14, top + 38}, {24, top + 38}};
    p.polygon(face, kGold);
    p.stroke(28, top + 8, 28, top + 34, 3, rgb(255, 255, 255, 0.55f));
    return p.save(path);
}

// The tick: half drawn on the first frame, complete on the second.
bool makeTick(const std::string& path, bool complete)
{
    Picture p(40, 40);
    p.disc(20, 20, 19, rgb(20, 60, 20, 0.55f));
    const float ax = 9, ay = 21, bx = 17, by = 30, cx = 32, cy = 10;
    if (complete) {
        // Both ink strokes go down before the green ones; finishing one arm at a time would lay a
        // dark edge across the joint.
        p.stroke(ax, ay, bx, by, 9, kInk);
        p.stroke(bx, by, cx, cy, 9, kInk);
        p.stroke(ax, ay, bx, by, 5, rgb(120, 230, 90));
        p.stroke(bx, by, cx, cy, 5, rgb(120, 230, 90));
    } else {
        // The second arm stops 40% of the way up: from (17, 30) towards (32, 10) that is (23, 22).
        const float mx = bx + (cx - bx) * 0.4f, my = by + (cy - by) * 0.4f;
        p.stroke(ax, ay, bx, by, 9, kInk);
        p.stroke(bx, by, mx, my, 9, kInk);
        p.stroke(ax, ay, bx, by, 5, rgb(120, 230, 90));
        p.stroke(bx, by, mx, my, 5, rgb(120, 230, 90));
    }
    return p.save(path);
}

// Day n's reward: a pile of n coins (a chest on the last day).
bool makeReward(const std::string& path, int day)
{
    Picture p(64, 56);
    if (day == 7) {
        p.roundedRect(8, 18, 56, 52, 4, rgb(150, 80, 30), rgb(90, 44, 16));
        p.roundedRect(6, 10, 58, 26, 6, rgb(190, 110, 40), rgb(130, 70, 24));
        p.roundedFrame(6, 10, 58, 52, 5, 2, kInk);
        p.roundedRect(28, 20, 36, 32, 2, kGold, rgb(200, 140, 40));
        for (int i = 0; i < 4; ++i) p.disc(16.0f + i * 11, 10, 5, kGold);
        return p.save(path);
    }
    for (int i = 0; i < day; ++i) {
        // Three columns at x = 18, 32 and 46; every third coin starts a row 10 pixels higher, and
        // odd coins sit 3 higher still. Coin 4, for example, lands at (32, 34). Later coins
        // overlap earlier ones.
        const float x = 32 + ((i % 3) - 1) * 14.0f, y = 44 - (i / 3) * 10.0f - (i % 2) * 3.0f;
        p.disc(x, y, 10, kInk);
        p.disc(x, y, 8.5f, rgb(230, 170, 40));
        p.disc(x - 1, y - 1, 6, kGold);
        p.stroke(x - 2, y - 3, x + 1, y - 3, 1.5f, rgb(255, 255, 255, 0.6f));
    }
    return p.save(path);
}

const char* const kDayNames[] = {"第一天", "第二天", "第三天", "第四天", "第五天", "第六天", "第七天"};

bool makeDayLabel(const std::string& path, int day)
{
    Picture p(76, 28);
    // day counts from 1 to 7. If the caption cannot be drawn, the && skips the save and no file is
    // written.
    return drawCaption(p, kDayNames[day - 1], 18, kPaleGold, kGold) && p.save(path);
}

bool makePanel(const std::string& path, int width, int height)
{
    Picture p(width, height);
    p.roundedRect(0, 0, static_cast<float>(width), static_cast<float>(height), 18, kInk, kInk);
    // The 4 pixel inset leaves the ink beneath visible as a border. The title band further down
    // ends at y = 52 whatever the height, so panels of different sizes get the same band.
    p.roundedRect(4, 4, width - 4.0f, height - 4.0f, 15, kDuskTop, kDuskBottom);
    p.roundedFrame(8, 8, width - 8.0f, height - 8.0f, 12, 2, rgb(214, 120, 60, 0.8f));
    // A warm band along the top holds the panel's title.
    p.roundedRect(10, 10, width - 10.0f, 52, 10, rgb(150, 54, 34, 0.9f), rgb(96, 30, 24, 0.9f));
    return p.save(path);
}

bool makeDayCell(const std::string& path)
{
    Picture p(75, 120);
    p.roundedRect(0, 0, 75, 120, 10, kInk, kInk);
    p.roundedRect(3, 3, 72, 117, 8, rgb(70, 50, 80), rgb(36, 24, 44));
    p.roundedRect(6, 6, 69, 34, 6, rgb(150, 54, 34), rgb(100, 32, 22));
    return p.save(path);
}

bool makeHighlight(const std::string& path)
{
    // 8 pixels larger each way than makeDayCell's 75 by 120 picture, which leaves a 4 pixel margin
    // per side when centred on it.
    Picture p(83, 128);
    p.roundedFrame(0, 0, 83, 128, 14, 6, rgb(255, 200, 80, 0.35f));
    p.roundedFrame(3, 3, 80, 125, 11, 3, kGold);
    return p.save(path);
}

bool makeSwitch(const std::string& path, bool on)
{
    Picture p(128, 50);
    // A radius of half the height turns the rectangle into a pill. The knob's centres, 28 and 100,
    // mirror each other across the 128 pixel width.
    p.roundedRect(0, 0, 128, 50, 25, kInk, kInk);
    if (on) {
        p.roundedRect(3, 3, 125, 47, 22, rgb(110, 200, 80), rgb(50, 120, 40));
        p.disc(100, 25, 19, kInk);
        p.disc(100, 25, 17, rgb(250, 245, 230));
        drawCaption(p, "开", 22, rgb(255, 255, 255), rgb(230, 255, 220));
    } else {
        p.roundedRect(3, 3, 125, 47, 22, rgb(120, 110, 120), rgb(70, 62, 72));
        p.disc(28, 25, 19, kInk);
        p.disc(28, 25, 17, rgb(200, 196, 190));
        drawCaption(p, "关", 22, rgb(240, 240, 240), rgb(200, 200, 200));
    }
    return p.save(path);
}

bool makeCloseButton(const std::string& path)
{
    Picture p(52, 52);
    p.disc(26, 26, 25, kInk);
    p.disc(26, 26, 22, kEmberTop);
    // The darker disc is smaller and set lower, meeting the face's bottom edge (30 + 18 = 26 + 22
    // = 48), so the light colour stays as a crescent on top.
    p.disc(26, 30, 18, kEmberBottom);
    p.stroke(17, 17, 35, 35, 6, rgb(255, 240, 220));
    p.stroke(35, 17, 17, 35, 6, rgb(255, 240, 220));
    return p.save(path);
}

bool makeWideButton(const std::string& path, int width, int height)
{
    Picture p(width, height);
    p.roundedRect(0, 0, static_cast<float>(width), static_cast<float>(height), 18, kInk, kInk);
    p.roundedRect(3, 3, width - 3.0f, height - 3.0f, 15, kEmberTop, kEmberBottom);
    // A translucent white sheen over the upper part, fading downwards; for a height of 58 it ends
    // at 26.1.
    p.roundedRect(6, 5, width - 6.0f, height * 0.45f, 13, rgb(255, 255, 255, 0.22f), rgb(255, 255, 255, 0.04f));
    return p.save(path);
}

// The prologue's backdrop: a dark, smoky sky over a burnt-out horizon.
bool makeInterludeBackground(const std::string& path)
{
    Picture p(800, 480);
    for (int y = 0; y < 480; ++y) {
        const float t = y / 479.0f;
        // Both ramps share the colour at t = 0.7, about row 335, so no seam shows where they meet.
        const Rgba c = t < 0.7f ? mix(rgb(8, 8, 14), rgb(46, 20, 26), t / 0.7f)
                                : mix(rgb(46, 20, 26), rgb(110, 44, 24), (t - 0.7f) / 0.3f);
        for (int x = 0; x < 800; ++x) p.blend(x, y, c);
    }
    // The fixed seed makes the smoke and skyline repeat from run to run. Every draw advances this
    // state, so adding or removing one changes whatever is drawn after it.
    std::uint32_t state = 7321u;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly; dividing by 2^24 gives a
        // value from 0 up to but not including 1.
        return static_cast<float>(state >> 8) / 16777216.0f;
    };
    for (int i = 0; i < 40; ++i) p.disc(next() * 800, 380 + next() * 60, 30 + next() * 50, rgb(20, 12, 16, 0.25f));
    int x = 0;
    while (x < 800) {
        // Blocks are 24 to 73 pixels wide and 30 to 119 high. The minimum width guarantees that
        // the loop advances, and the std::min below trims the last block at the right edge.
        const int w = 24 + static_cast<int>(next() * 50), h = 30 + static_cast<int>(next() * 90);
        for (int yy = 480 - h; yy < 480; ++yy) {
            for (int xx = x; xx < std::min(800, x + w); ++xx) p.blend(xx, yy, rgb(10, 6, 10));
        }
        x += w;
    }
    // The frame the text is typed into.
    p.roundedRect(70, 60, 730, 360, 16, rgb(0, 0, 0, 0.55f), rgb(0, 0, 0, 0.35f));
    p.roundedFrame(70, 60, 730, 360, 16, 2, rgb(214, 120, 60, 0.7f));
    return p.save(path);
}

// One page of the about screen: a framed sheet with a picture band.
bool makeAboutPage(const std::string& path, const Rgba& accent)
{
    Picture p(560, 280);
    p.roundedRect(0, 0, 560, 280, 14, rgb(0, 0, 0, 0.5f), rgb(0, 0, 0, 0.35f));
    p.roundedFrame(0, 0, 560, 280, 14, 2, accent);
    // The band is the accent darkened towards ink, half at the top and three quarters at the
    // bottom, so a page's colour needs changing in one place.
    p.roundedRect(16, 16, 544, 60, 10, mix(accent, kInk, 0.5f), mix(accent, kInk, 0.75f));
    return p.save(path);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_hub_art RESOURCES_DIR\n");
        return 2;
    }
    const std::string out = argv[1];
    SDL_SetMainReady();
    bool ok = true;
    char name[64];
    for (int i = 0; i < 4; ++i) {
        std::snprintf(name, sizeof name, "/zhizhen_%02d.png", i);
        // The call stands before && ok so that it still runs after an earlier failure; the other
        // way round, one bad picture would skip the rest.
        ok = makeArrow(out + name, i) && ok;
    }
    ok = makeTick(out + "/dui_00.png", false) && ok;
    ok = makeTick(out + "/dui_01.png", true) && ok;
    for (int day = 1; day <= 7; ++day) {
        std::snprintf(name, sizeof name, "/reward_%d.png", day);
        ok = makeReward(out + name, day) && ok;
        std::snprintf(name, sizeof name, "/day_0%d.png", day);
        ok = makeDayLabel(out + name, day) && ok;
    }
    // Saving does not create folders: login, setting, action and info must already exist under the
    // output directory, or those pictures fail.
    ok = makePanel(out + "/login/panel.png", 660, 330) && ok;
    ok = makeDayCell(out + "/login/cell.png") && ok;
    ok = makeHighlight(out + "/login/today.png") && ok;
    ok = makeWideButton(out + "/login/claim.png", 180, 58) && ok;
    ok = makePanel(out + "/setting/panel.png", 440, 320) && ok;
    ok = makeSwitch(out + "/setting/switch_on.png", true) && ok;
    ok = makeSwitch(out + "/setting/switch_off.png", false) && ok;
    ok = makeCloseButton(out + "/setting/close.png") && ok;
    ok = makeInterludeBackground(out + "/action/interlude_bg.png") && ok;
    ok = makeWideButton(out + "/action/interlude_skip.png", 130, 50) && ok;
    ok = makeAboutPage(out + "/info/page_1.png", rgb(214, 120, 60)) && ok;
    ok = makeAboutPage(out + "/info/page_2.png", rgb(110, 170, 220)) && ok;
    ok = makeAboutPage(out + "/info/page_3.png", rgb(140, 200, 100)) && ok;
    // 1 means at least one picture reported failure, though the others may have been written; 2 is
    // kept for wrong usage.
    return ok ? 0 : 1;
}
