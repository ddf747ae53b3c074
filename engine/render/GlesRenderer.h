#pragma once
// Paints through OpenGL ES 2 into whatever framebuffer is bound in the
// calling thread's current context: the phone's GL surface, an SDL window's
// GLES 2 context on the desktop, or an EGL pbuffer in tests.
//
// Design points go to clip space in the vertex shader (exact fit, each axis
// scaled on its own), so the whole design fills the framebuffer. Blending is
// straight alpha, the same as the software renderer: colours weighted by the
// source alpha, destination alpha accumulated.
//
// Every GL object is made lazily in the current context. When the platform
// throws the context away (an Android app going to the background), call
// contextLost(): the old names are forgotten without being deleted (they
// belong to a context that no longer exists), and the program and every
// texture are made again from the pictures in memory on their next use.
#include "engine/render/ClipStack.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

class GlesRenderer : public Renderer {
public:
    GlesRenderer();
    // Deletes what it made; the context that made it must still be current.
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    void setViewport(int pixelWidth, int pixelHeight, const Size& designSize) override;
    void beginFrame(const Color4B& clearColor) override;
    // Submits the frame to GL; swapping buffers is the platform's business.
    void endFrame() override;
    void drawTriangles(const Texture2D* texture, const Vertex* vertices, std::size_t vertexCount,
                       const std::uint16_t* indices, std::size_t indexCount, const DrawInfo& info) override;
    void pushClipRect(const Rect& designRect) override;
    void popClipRect() override;

    // The old context is gone: forget every GL name and make them again in
    // the context current at the next frame.
    void contextLost();

    // False once the shaders failed to build in this context (logged); the
    // renderer then draws nothing until the next context.
    bool isUsable() const { return !_programFailed; }

    // The framebuffer's pixels as RGBA8, row 0 at the top (as the software
    // renderer holds them). Empty when nothing can be read.
    std::vector<std::uint8_t> readPixels() const;

    int getPixelWidth() const { return _pixelWidth; }
    int getPixelHeight() const { return _pixelHeight; }

    // The scissor box for a design rectangle: x, y (from the bottom), width,
    // height in framebuffer pixels, rounded edge by edge like the software
    // renderer so both clip the same pixels.
    struct PixelBox {
        int x = 0, y = 0, width = 0, height = 0;
    };
    PixelBox designToScissor(const Rect& designRect) const;

private:
    struct Upload;

    bool ensureProgram();
    unsigned textureFor(const Texture2D& texture);
    unsigned uploadPixels(const Texture2D& texture, unsigned existingName);
    unsigned whiteTexture();
    void applyClip();
    void reportOnce(const std::string& message);

    int _pixelWidth = 800;
    int _pixelHeight = 480;
    Size _designSize{800, 480};

    unsigned _program = 0;
    int _designSizeUniform = -1;
    int _textureUniform = -1;
    bool _programFailed = false;
    unsigned _white = 0;
    int _maxTextureSize = 0;

    ClipStack _clipStack;
    bool _clipEmpty = false;
    std::vector<std::uint16_t> _checkedIndices;

    // Every upload alive, so they can all be freed or forgotten together.
    std::unordered_set<Upload*> _uploads;
    // Moves on with every lost context; an upload from an older one is stale.
    unsigned _epoch = 0;
    std::unordered_set<std::string> _reported;
};

} // namespace engine
