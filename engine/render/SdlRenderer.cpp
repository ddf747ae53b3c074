/*
 * Paints the Renderer's triangle lists through an SDL_Renderer that it borrows and does not
 * destroy. drawTriangles gets an SDL texture from textureFor, turns design points into pixels with
 * y flipped, and submits the batch. Uploads hang on the Texture2D and are made on first draw, then
 * again when the texture's generation or the renderer's epoch has moved on. Clips are kept in
 * design points and converted anew by applyClip after a push, pop or viewport change. Destroy this
 * object before the SDL_Renderer, whose destruction frees its textures too.
 */
#include "engine/render/SdlRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

namespace engine {

// One texture's upload. It lives in the Texture2D, which may outlive the
// renderer (textures stay cached) or die first (the pool drains them); the
// owner link is cut by whichever goes first so neither side frees twice.
struct SdlRenderer::Upload : Texture2D::BackendData {
    // Registering with the owner lets the renderer's destructor reach uploads that live inside
    // textures.
    explicit Upload(SdlRenderer* renderer) : owner(renderer) { owner->_uploads.insert(this); }
    // A null owner means the renderer went first and has already destroyed the SDL texture.
    ~Upload() override
    {
        if (owner) {
            owner->_uploads.erase(this);
            if (sdlTexture) {
                SDL_DestroyTexture(sdlTexture);
            }
        }
    }
    // A copy would destroy the same SDL texture a second time and be missing from the owner's set.
    Upload(const Upload&) = delete;
    Upload& operator=(const Upload&) = delete;

    SdlRenderer* owner = nullptr;
    SDL_Texture* sdlTexture = nullptr;
    // The texture's generation and the renderer's _epoch at the last upload; a difference in
    // either makes textureFor upload again.
    unsigned generation = 0;
    unsigned epoch = 0;
    int width = 0;
    int height = 0;
    // The upload of this generation failed; it is not retried every frame.
    bool failed = false;
};

namespace {

// Keeps float → int rounding well inside int for absurd design coordinates.
int roundToPixel(float value)
{
    if (!(value == value)) {
        return 0;  // NaN
    }
    // Two edges clamped to this differ by at most 2.0e8, so the width computed from them also fits
    // an int.
    const float limit = 1.0e8f;
    return static_cast<int>(std::lround(std::max(-limit, std::min(limit, value))));
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : _renderer(renderer)
{
    if (!_renderer) {
        logError("SdlRenderer: created without an SDL renderer; nothing will be drawn");
        return;
    }
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(_renderer, &w, &h) == 0 && w > 0 && h > 0) {
        setViewport(w, h, _designSize);
    }
}

// The Upload objects belong to their textures, so only the SDL textures go here. Their destructors
// do not run in this loop, so the set is not changed while it is walked.
SdlRenderer::~SdlRenderer()
{
    for (Upload* upload : _uploads) {
        if (upload->sdlTexture) {
            SDL_DestroyTexture(upload->sdlTexture);
        }
        upload->sdlTexture = nullptr;
        upload->owner = nullptr;
    }
    _uploads.clear();
}

void SdlRenderer::setViewport(int pixelWidth, int pixelHeight, const Size& designSize)
{
    // Written as !(x > 0) so that a NaN size is refused too. A refused viewport leaves the
    // previous one in force.
    if (pixelWidth <= 0 || pixelHeight <= 0 || !(designSize.width > 0) || !(designSize.height > 0)) {
        logError("SdlRenderer: ignoring viewport %d x %d pixels for a %g x %g design", pixelWidth, pixelHeight,
                 static_cast<double>(designSize.width), static_cast<double>(designSize.height));
        return;
    }
    _pixelWidth = pixelWidth;
    _pixelHeight = pixelHeight;
    _designSize = designSize;
    // Each axis has its own scale: 1920 pixels over a 960 point design gives 2.
    _scaleX = static_cast<float>(pixelWidth) / designSize.width;
    _scaleY = static_cast<float>(pixelHeight) / designSize.height;
    if (_renderer) {
        SDL_RenderSetViewport(_renderer, nullptr);
        // SDL's clip is in pixels, so the new scales make the old one stale.
        applyClip();
    }
}

void SdlRenderer::beginFrame(const Color4B& clearColor)
{
    if (!_clipStack.empty()) {
        reportOnce("SdlRenderer: a frame ended with clip rectangles still pushed; dropping them");
        _clipStack.clear();
    }
    if (!_renderer) {
        return;
    }
    // With the stack empty this lifts SDL's clip and resets _clipEmpty, which would otherwise keep
    // drawTriangles skipping.
    applyClip();
    SDL_SetRenderDrawColor(_renderer, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderClear(_renderer);
    // Untextured geometry blends with the draw blend mode.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

// Only hands the queued commands on; showing the frame is left to present().
void SdlRenderer::endFrame()
{
    if (_renderer) {
        SDL_RenderFlush(_renderer);
    }
}

void SdlRenderer::present()
{
    if (_renderer) {
        SDL_RenderPresent(_renderer);
    }
}

// Does no upload itself: each texture is rebuilt at its next draw, and one whose upload had failed
// gets another try.
void SdlRenderer::reloadAllTextures()
{
    ++_epoch;
}

// With a design height of 640 and a scale of 2, y = 640 lands on pixel row 0 and y = 0 on 1280.
// The result is not rounded.
Vec2 SdlRenderer::designToPixels(const Vec2& p) const
{
    return {p.x * _scaleX, (_designSize.height - p.y) * _scaleY};
}

SDL_Rect SdlRenderer::designToPixels(const Rect& r) const
{
    // Rounding both edges (not origin and size) lets neighbouring rectangles
    // share an edge with no gap or overlap at any scale.
    const int left = roundToPixel(r.getMinX() * _scaleX);
    // At scale 1.5, spans 0..5 and 5..10 become 0..8 and 8..15: both round the shared 7.5 to 8.
    const int right = roundToPixel(r.getMaxX() * _scaleX);
    const int top = roundToPixel((_designSize.height - r.getMaxY()) * _scaleY);
    const int bottom = roundToPixel((_designSize.height - r.getMinY()) * _scaleY);
    return SDL_Rect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// Asks SDL for the clip in force; `pixels` is left untouched when the result is false.
bool SdlRenderer::currentClip(SDL_Rect& pixels) const
{
    if (!_renderer || !SDL_RenderIsClipEnabled(_renderer)) {
        return false;
    }
    SDL_RenderGetClipRect(_renderer, &pixels);
    return true;
}

void SdlRenderer::pushClipRect(const Rect& designRect)
{
    _clipStack.push(designRect);
    applyClip();
}

void SdlRenderer::popClipRect()
{
    // An unmatched pop leaves the current clip as it was.
    if (!_clipStack.pop()) {
        reportOnce("SdlRenderer: popClipRect without a matching push");
        return;
    }
    applyClip();
}

void SdlRenderer::applyClip()
{
    _clipEmpty = false;
    if (!_renderer) {
        return;
    }
    if (_clipStack.empty()) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    SDL_Rect pixels = designToPixels(_clipStack.top());
    const SDL_Rect framebuffer{0, 0, _pixelWidth, _pixelHeight};
    SDL_Rect visible{0, 0, 0, 0};
    // No overlap, such as a clip at x 120..150 on a framebuffer 100 wide, sets _clipEmpty so that
    // draws return before any upload or conversion.
    if (!SDL_IntersectRect(&pixels, &framebuffer, &visible)) {
        visible = SDL_Rect{0, 0, 0, 0};
        _clipEmpty = true;
    }
    SDL_RenderSetClipRect(_renderer, &visible);
}

void SdlRenderer::drawTriangles(const Texture2D* texture, const Vertex* vertices, std::size_t vertexCount,
                                const std::uint16_t* indices, std::size_t indexCount, const DrawInfo& info)
{
    if (!_renderer || _clipEmpty || !vertices || !indices || vertexCount == 0 || indexCount == 0) {
        return;
    }
    // SDL takes both counts as int, so larger ones would not survive the casts below.
    if (vertexCount > INT_MAX || indexCount > INT_MAX) {
        reportOnce(std::string("SdlRenderer: too many vertices in one ") + info.kind + " draw");
        return;
    }
    SDL_Texture* sdlTexture = nullptr;
    if (texture) {
        sdlTexture = textureFor(*texture);
        if (!sdlTexture) {
            return;  // already reported
        }
    }

    _scratch.resize(vertexCount);
    for (std::size_t i = 0; i < vertexCount; ++i) {
        const Vertex& in = vertices[i];
        SDL_Vertex& out = _scratch[i];
        const Vec2 p = designToPixels(in.position);
        out.position = SDL_FPoint{p.x, p.y};
        out.tex_coord = SDL_FPoint{in.texCoord.x, in.texCoord.y};
        out.color = SDL_Color{in.color.r, in.color.g, in.color.b, in.color.a};
    }
    // Position, colour and texture coordinate are interleaved in one array: three pointers into
    // the first vertex, each stepping by a whole SDL_Vertex.
    const int stride = static_cast<int>(sizeof(SDL_Vertex));
    const SDL_Vertex* v = _scratch.data();
    // SDL checks every index against the vertex count, so bad indices fail
    // here instead of reading out of bounds.
    if (SDL_RenderGeometryRaw(_renderer, sdlTexture, &v->position.x, stride, &v->color, stride, &v->tex_coord.x,
                              stride, static_cast<int>(vertexCount), indices, static_cast<int>(indexCount),
                              static_cast<int>(sizeof(std::uint16_t))) != 0) {
        reportOnce(std::string("SdlRenderer: cannot draw ") + info.kind + " \"" + info.name + "\": " +
                   SDL_GetError());
    }
}

// Returns this renderer's up-to-date upload of the texture, or null when it failed. The texture
// keeps one upload, so two renderers drawing it in turn replace each other's.
SDL_Texture* SdlRenderer::textureFor(const Texture2D& texture)
{
    auto* upload = dynamic_cast<Upload*>(texture.backendData.get());
    if (!upload || upload->owner != this) {
        // First use here, or another renderer's upload: take it over.
        auto fresh = std::make_unique<Upload>(this);
        upload = fresh.get();
        texture.backendData = std::move(fresh);
    }
    const bool current = upload->generation == texture.getGeneration() && upload->epoch == _epoch;
    // A fresh upload's zeros may equal both counters, so a match counts only with a texture or a
    // recorded failure behind it.
    if (current && (upload->sdlTexture || upload->failed)) {
        return upload->sdlTexture;
    }

    const int w = texture.getPixelsWide();
    const int h = texture.getPixelsHigh();
    const auto& pixels = texture.getPixels();
    // Same size and epoch: the pixels are overwritten in place, in rows of w * 4 bytes. If SDL
    // refuses, the texture is built anew below.
    const bool reusable = upload->sdlTexture && upload->epoch == _epoch && upload->width == w && upload->height == h;
    if (reusable && SDL_UpdateTexture(upload->sdlTexture, nullptr, pixels.data(), w * 4) == 0) {
        upload->generation = texture.getGeneration();
        return upload->sdlTexture;
    }

    if (upload->sdlTexture) {
        SDL_DestroyTexture(upload->sdlTexture);
        upload->sdlTexture = nullptr;
    }
    // Recorded before the attempt, so a failure is tied to this generation and epoch, and a change
    // in either allows a retry.
    upload->generation = texture.getGeneration();
    upload->epoch = _epoch;
    upload->width = w;
    upload->height = h;
    upload->sdlTexture = createSdlTexture(texture);
    upload->failed = upload->sdlTexture == nullptr;
    return upload->sdlTexture;
}

// The caller owns the result. Failures can use plain logError because textureFor remembers them
// and does not ask again each frame.
SDL_Texture* SdlRenderer::createSdlTexture(const Texture2D& texture)
{
    const int w = texture.getPixelsWide();
    const int h = texture.getPixelsHigh();
    const auto& pixels = texture.getPixels();
    // Widened before multiplying: 30000 x 30000 x 4 is 3.6 billion, beyond int.
    if (w <= 0 || h <= 0 || pixels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
        logError("SdlRenderer: texture \"%s\" has no pixels to upload", texture.getName().c_str());
        return nullptr;
    }
    // RGBA32 names the byte order in memory, which is how Texture2D stores it.
    SDL_Texture* sdlTexture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!sdlTexture) {
        logError("SdlRenderer: cannot upload texture \"%s\" (%d x %d): %s", texture.getName().c_str(), w, h,
                 SDL_GetError());
        return nullptr;
    }
    if (SDL_UpdateTexture(sdlTexture, nullptr, pixels.data(), w * 4) != 0) {
        logError("SdlRenderer: cannot fill texture \"%s\": %s", texture.getName().c_str(), SDL_GetError());
        SDL_DestroyTexture(sdlTexture);
        return nullptr;
    }
    // Straight alpha, matching how the pixels are stored.
    SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(sdlTexture, SDL_ScaleModeLinear);
    return sdlTexture;
}

// The set stops growing at 256 messages, which bounds its memory; after that, new messages are
// dropped as well.
void SdlRenderer::reportOnce(const std::string& message)
{
    // Draw problems repeat every frame; one line each is enough.
    if (_reported.size() < 256 && _reported.insert(message).second) {
        logError("%s", message.c_str());
    }
}

} // namespace engine
