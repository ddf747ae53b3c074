#pragma once
// A renderer that paints nothing and remembers every call of the last frame,
// in order, so tests can check what a node tree draws.
//
// The headless host draws every frame into one, so a frame must not cost an
// allocation per call: the calls of the previous frame, with the capacity of
// their texts and vertex lists, are kept aside and filled again.
#include "engine/render/Renderer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class RecordingRenderer : public Renderer {
public:
    enum class CallType { Draw, PushClip, PopClip };

    struct Call {
        CallType type = CallType::Draw;
        std::string kind;                  // DrawInfo::kind for draws
        std::string name;                  // DrawInfo::name for draws
        const Texture2D* texture = nullptr;
        std::vector<Vertex> vertices;
        std::vector<std::uint16_t> indices;
        // The clip in force for a draw (or the rectangle pushed); `clipped`
        // is false when nothing clips.
        bool clipped = false;
        Rect clip;

        // The axis-aligned box of the vertices (draws only).
        Rect bounds() const;
    };

    void setViewport(int pixelWidth, int pixelHeight, const Size& designSize) override;
    // Starts a new recording: the calls of the previous frame are dropped.
    void beginFrame(const Color4B& clearColor) override;
    void endFrame() override;
    void drawTriangles(const Texture2D* texture, const Vertex* vertices, std::size_t vertexCount,
                       const std::uint16_t* indices, std::size_t indexCount, const DrawInfo& info) override;
    void pushClipRect(const Rect& designRect) override;
    void popClipRect() override;

    const std::vector<Call>& calls() const { return _calls; }
    // The draw calls only, optionally of one kind ("sprite", "color", …).
    std::vector<const Call*> draws(const std::string& kind = {}) const;
    void clear() { _calls.clear(); }

    int framesBegun() const { return _framesBegun; }
    int framesEnded() const { return _framesEnded; }
    bool insideFrame() const { return _framesBegun > _framesEnded; }
    Color4B lastClearColor() const { return _clearColor; }
    int pixelWidth() const { return _pixelWidth; }
    int pixelHeight() const { return _pixelHeight; }
    Size designSize() const { return _designSize; }
    std::size_t clipDepth() const { return _clipStack.size(); }

private:
    Call& nextCall(CallType type);

    std::vector<Call> _calls;
    std::vector<Call> _spare;  // emptied calls, their buffers kept
    std::vector<Rect> _clipStack;
    int _framesBegun = 0;
    int _framesEnded = 0;
    Color4B _clearColor;
    int _pixelWidth = 0;
    int _pixelHeight = 0;
    Size _designSize;
};

} // namespace engine
