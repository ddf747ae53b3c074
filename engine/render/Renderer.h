#pragma once
// What nodes draw through. Every primitive is a list of triangles in design
// points (origin bottom left) with texture coordinates in 0…1 (v = 0 at the
// top row of the picture) and a per-vertex colour that multiplies the texture.
// A null texture draws flat colour. Backends: the recording renderer (tests),
// the software renderer (screenshots), the SDL renderer (the desktop) and the
// GLES 2 renderer (the phone, and the desktop with --renderer gles2).
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

class Texture2D;

struct Vertex {
    Vec2 position;
    Vec2 texCoord;
    Color4B color;
};

// Describes a draw for the recording renderer and for debugging; backends
// that only paint ignore it.
struct DrawInfo {
    // A string literal ("sprite", "color", "text", "tiles", "progress", …):
    // the recording renderer tells kinds apart by address first.
    const char* kind = "";
    std::string name;       // picture or frame name, or the text shown
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // The framebuffer in pixels and the design size it shows (exact fit: each
    // axis scaled on its own).
    virtual void setViewport(int pixelWidth, int pixelHeight, const Size& designSize) = 0;
    virtual void beginFrame(const Color4B& clearColor) = 0;
    virtual void endFrame() = 0;

    virtual void drawTriangles(const Texture2D* texture, const Vertex* vertices, std::size_t vertexCount,
                               const std::uint16_t* indices, std::size_t indexCount, const DrawInfo& info) = 0;

    // Clip rectangles in design points; each push is intersected with the
    // current clip and undone by the matching pop.
    virtual void pushClipRect(const Rect& designRect) = 0;
    virtual void popClipRect() = 0;

    // Two triangles; the corners in the order bottom-left, bottom-right,
    // top-left, top-right.
    void drawQuad(const Texture2D* texture, const Vertex corners[4], const DrawInfo& info)
    {
        static const std::uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
        drawTriangles(texture, corners, 4, indices, 6, info);
    }
};

} // namespace engine
