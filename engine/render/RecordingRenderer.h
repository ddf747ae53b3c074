#pragma once
// A renderer that paints nothing and remembers every call of the last frame,
// in order, so tests can check what a node tree draws.
//
// The headless host draws every frame into one, so a frame must not cost an
// allocation per call: the vertices and indices of a frame go into one arena
// each, kept with its capacity from frame to frame, and the calls of the
// previous frame, with the capacity of their texts, are filled again in place.
#include "engine/render/Renderer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A run of a recording's storage (vertices, indices, calls): valid until
// the recording's next frame begins or the recording ends.
template <typename T>
class ArenaRun {
public:
    ArenaRun() = default;
    ArenaRun(const std::vector<T>* arena, std::size_t offset, std::size_t count)
        : _arena(arena), _offset(offset), _count(count)
    {
    }
    const T* data() const { return _count ? _arena->data() + _offset : nullptr; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + _count; }
    std::size_t size() const { return _count; }
    bool empty() const { return _count == 0; }
    const T& operator[](std::size_t i) const { return data()[i]; }
    const T& front() const { return data()[0]; }
    const T& back() const { return data()[_count - 1]; }

private:
    const std::vector<T>* _arena = nullptr;
    std::size_t _offset = 0;
    std::size_t _count = 0;
};

class RecordingRenderer : public Renderer {
public:
    enum class CallType { Draw, PushClip, PopClip };

    struct Call {
        CallType type = CallType::Draw;
        std::string kind;                  // DrawInfo::kind for draws
        std::string name;                  // DrawInfo::name for draws
        const Texture2D* texture = nullptr;
        ArenaRun<Vertex> vertices;
        ArenaRun<std::uint16_t> indices;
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

    ArenaRun<Call> calls() const { return ArenaRun<Call>(&_calls, 0, _callCount); }
    // The draw calls only, optionally of one kind ("sprite", "color", …).
    std::vector<const Call*> draws(const std::string& kind = {}) const;
    void clear();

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

    std::vector<Call> _calls;  // the first _callCount are this frame's
    // The DrawInfo::kind each call's kind was copied from (null for clips).
    std::vector<const char*> _kindSources;
    std::size_t _callCount = 0;
    // Filled up to the counts; what lies beyond was built once and is kept
    // for the next frames to copy over.
    std::vector<Vertex> _vertices;
    std::size_t _vertexCount = 0;
    std::vector<std::uint16_t> _indices;
    std::size_t _indexCount = 0;
    std::vector<Rect> _clipStack;
    int _framesBegun = 0;
    int _framesEnded = 0;
    Color4B _clearColor;
    int _pixelWidth = 0;
    int _pixelHeight = 0;
    Size _designSize;
};

} // namespace engine
