#pragma once
// Paints through an SDL_Renderer: the desktop window, or an offscreen surface
// through SDL's software renderer. Design points are mapped to framebuffer
// pixels with an independent scale per axis and y flipped, so the whole
// design fills the framebuffer with no borders.
//
// Each Texture2D is uploaded the first time it is drawn and kept in its
// backendData until the picture changes (its generation moves on), the
// texture goes away, or this renderer does.
#include "engine/render/ClipStack.h"
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

class SdlRenderer : public Renderer {
public:
    // Does not take ownership: the SDL_Renderer must outlive this object.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void setViewport(int pixelWidth, int pixelHeight, const Size& designSize) override;
    void beginFrame(const Color4B& clearColor) override;
    // Flushes the queued drawing so the target holds the frame; it does not
    // present, so a caller can read the pixels first (see present()).
    void endFrame() override;
    void drawTriangles(const Texture2D* texture, const Vertex* vertices, std::size_t vertexCount,
                       const std::uint16_t* indices, std::size_t indexCount, const DrawInfo& info) override;
    void pushClipRect(const Rect& designRect) override;
    void popClipRect() override;

    // Shows the finished frame in the window.
    void present();
    // After the device lost its textures: every texture is uploaded again on
    // its next draw.
    void reloadAllTextures();

    // Where a design rectangle lands in framebuffer pixels (not clamped).
    SDL_Rect designToPixels(const Rect& designRect) const;
    Vec2 designToPixels(const Vec2& designPoint) const;
    // The SDL clip in force, or false when nothing clips.
    bool currentClip(SDL_Rect& pixels) const;

    int getPixelWidth() const { return _pixelWidth; }
    int getPixelHeight() const { return _pixelHeight; }
    SDL_Renderer* sdlRenderer() const { return _renderer; }

private:
    struct Upload;

    SDL_Texture* textureFor(const Texture2D& texture);
    SDL_Texture* createSdlTexture(const Texture2D& texture);
    void applyClip();
    void reportOnce(const std::string& message);

    SDL_Renderer* _renderer = nullptr;
    int _pixelWidth = 800;
    int _pixelHeight = 480;
    Size _designSize{800, 480};
    float _scaleX = 1;
    float _scaleY = 1;

    ClipStack _clipStack;
    bool _clipEmpty = false;
    std::vector<SDL_Vertex> _scratch;
    // Every upload alive, so they can all be freed or invalidated together.
    std::unordered_set<Upload*> _uploads;
    unsigned _epoch = 0;
    std::unordered_set<std::string> _reported;
};

} // namespace engine
