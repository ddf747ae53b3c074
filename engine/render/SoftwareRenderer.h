#pragma once
// Draws into an RGBA8 framebuffer in memory, with no display: screenshots,
// headless runs and pixel tests. Straight alpha throughout, the same blend a
// GL backend uses (source alpha over, destination alpha accumulated).
#include "engine/render/Renderer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class SoftwareRenderer : public Renderer {
public:
    enum class Filter { Nearest, Bilinear };

    // An 800 × 480 framebuffer showing the 800 × 480 design until told otherwise.
    SoftwareRenderer();
    SoftwareRenderer(int pixelWidth, int pixelHeight, const Size& designSize);

    void setViewport(int pixelWidth, int pixelHeight, const Size& designSize) override;
    void beginFrame(const Color4B& clearColor) override;
    void endFrame() override;
    void drawTriangles(const Texture2D* texture, const Vertex* vertices, std::size_t vertexCount,
                       const std::uint16_t* indices, std::size_t indexCount, const DrawInfo& info) override;
    void pushClipRect(const Rect& designRect) override;
    void popClipRect() override;

    void setFilter(Filter filter) { _filter = filter; }
    Filter getFilter() const { return _filter; }

    int getPixelWidth() const { return _width; }
    int getPixelHeight() const { return _height; }
    const Size& getDesignSize() const { return _designSize; }
    // Row 0 is the top row; 4 bytes per pixel.
    const std::vector<std::uint8_t>& getPixels() const { return _pixels; }
    // Transparent black outside the framebuffer.
    Color4B getPixel(int x, int y) const;

    // The clip in framebuffer pixels, [x0, x1) × [y0, y1) with y0 the top.
    struct PixelRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x0 >= x1 || y0 >= y1; }
    };
    PixelRect currentClip() const;
    // Where a design rectangle lands in framebuffer pixels (not clamped).
    PixelRect designToPixels(const Rect& designRect) const;

    // Writes the framebuffer as a PNG file; false, with a log line naming the
    // file, when it cannot be written.
    bool writePng(const std::string& path) const;

private:
    struct ScreenVertex;
    void rasterize(const Texture2D* texture, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                   const PixelRect& clip);
    template <bool Textured, bool Bilinear, bool Gouraud>
    void fillTriangle(const Texture2D* texture, const ScreenVertex* v, const PixelRect& clip);

    int _width = 0;
    int _height = 0;
    Size _designSize;
    float _scaleX = 1;
    float _scaleY = 1;
    std::vector<std::uint8_t> _pixels;
    std::vector<PixelRect> _clipStack;
    Filter _filter = Filter::Bilinear;
};

} // namespace engine
