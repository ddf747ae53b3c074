#include "engine/render/RecordingRenderer.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace engine {

Rect RecordingRenderer::Call::bounds() const
{
    if (vertices.empty()) return Rect();
    float minX = vertices[0].position.x, maxX = minX;
    float minY = vertices[0].position.y, maxY = minY;
    for (const Vertex& v : vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

void RecordingRenderer::setViewport(int pixelWidth, int pixelHeight, const Size& designSize)
{
    _pixelWidth = pixelWidth;
    _pixelHeight = pixelHeight;
    _designSize = designSize;
}

void RecordingRenderer::beginFrame(const Color4B& clearColor)
{
    if (!_clipStack.empty()) {
        logError("RecordingRenderer: %zu clip rectangle(s) left pushed at the end of the last frame",
                 _clipStack.size());
        _clipStack.clear();
    }
    clear();
    _clearColor = clearColor;
    ++_framesBegun;
}

void RecordingRenderer::clear()
{
    // The calls stay for the next frame to fill: frames draw much the same
    // sequence, so each call's texts keep fitting.
    _callCount = 0;
    // An arena far bigger than the last frame needed (the scene changed) is
    // given back rather than carried from frame to frame.
    const auto empty = [](auto& arena, std::size_t& used) {
        if (arena.size() > 4 * used + 4096) arena = std::decay_t<decltype(arena)>();
        used = 0;
    };
    empty(_vertices, _vertexCount);
    empty(_indices, _indexCount);
}

void RecordingRenderer::endFrame()
{
    ++_framesEnded;
}

// Copies `count` items to the end of the arena's used part; returns the run.
// Copying over items built before is a plain memory copy, where appending to
// a vector would build each item anew.
template <typename T>
static ArenaRun<T> append(std::vector<T>& arena, std::size_t& used, const T* items, std::size_t count)
{
    if (arena.size() < used + count) arena.resize(std::max(used + count, 2 * arena.size()));
    T* out = arena.data() + used;
    static_assert(std::is_trivially_copyable_v<T>, "arena items are copied as bytes");
    // A quad's four vertices and six indices, the most common runs, as one
    // copy of a known size: the compiler turns it into a few wide moves.
    if (count == 4) {
        std::memcpy(out, items, 4 * sizeof(T));
    } else if (count == 6) {
        std::memcpy(out, items, 6 * sizeof(T));
    } else if (count <= 8) {
        // Other short runs: a library call costs more than the copy.
        for (std::size_t i = 0; i < count; ++i) out[i] = items[i];
    } else {
        std::copy(items, items + count, out);
    }
    const ArenaRun<T> run(&arena, used, count);
    used += count;
    return run;
}

// Eight lanes side by side, so the compiler can take the maximum of many
// indices at once. Lanes hold the indices with the top bit flipped, which
// orders them the same as signed numbers: plain SSE2 has a signed maximum.
static std::uint16_t largestIndex(const std::uint16_t* indices, std::size_t count)
{
    if (count < 8) {
        // A quad's six, the most common run: lanes would only cost here.
        std::uint16_t largest = 0;
        for (std::size_t i = 0; i < count; ++i) largest = std::max(largest, indices[i]);
        return largest;
    }
    std::int16_t lanes[8];
    for (std::int16_t& lane : lanes) lane = INT16_MIN;
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        for (std::size_t k = 0; k < 8; ++k) {
            const auto flipped = static_cast<std::int16_t>(indices[i + k] ^ 0x8000u);
            lanes[k] = flipped > lanes[k] ? flipped : lanes[k];
        }
    }
    std::int16_t largest = *std::max_element(lanes, lanes + 8);
    for (; i < count; ++i) largest = std::max(largest, static_cast<std::int16_t>(indices[i] ^ 0x8000u));
    return static_cast<std::uint16_t>(static_cast<std::uint16_t>(largest) ^ 0x8000u);
}

RecordingRenderer::Call& RecordingRenderer::nextCall(CallType type)
{
    if (_callCount == _calls.size()) {
        _calls.emplace_back();
        _kindSources.push_back(nullptr);
    }
    Call& call = _calls[_callCount++];
    call.type = type;
    if (type != CallType::Draw) {
        call.kind.clear();
        call.name.clear();
        _kindSources[_callCount - 1] = nullptr;
    }
    call.texture = nullptr;
    call.vertices = {};
    call.indices = {};
    call.clipped = false;
    call.clip = Rect();
    return call;
}

void RecordingRenderer::drawTriangles(const Texture2D* texture, const Vertex* vertices, std::size_t vertexCount,
                                      const std::uint16_t* indices, std::size_t indexCount, const DrawInfo& info)
{
    if (indices && indexCount) {
        // The largest index first, without a branch per index; the first one
        // out of range only when there is one, for the message.
        if (largestIndex(indices, indexCount) >= vertexCount) {
            const std::uint16_t* bad = std::find_if(indices, indices + indexCount,
                                                    [vertexCount](std::uint16_t index) { return index >= vertexCount; });
            logError("RecordingRenderer: index %u out of range (%zu vertices) in a \"%s\" draw", unsigned(*bad),
                     vertexCount, info.kind ? info.kind : "");
            return;
        }
    }
    Call& call = nextCall(CallType::Draw);
    // The call was filled last frame, most often by the same draw: the texts
    // already match and comparing them costs less than copying.
    const char* kind = info.kind ? info.kind : "";
    const char*& kindSource = _kindSources[_callCount - 1];
    if (kindSource != kind) {
        call.kind.assign(kind);
        kindSource = kind;
    }
    if (call.name != info.name) call.name.assign(info.name);
    call.texture = texture;
    if (vertices && vertexCount) call.vertices = append(_vertices, _vertexCount, vertices, vertexCount);
    if (indices && indexCount) call.indices = append(_indices, _indexCount, indices, indexCount);
    if (!_clipStack.empty()) {
        call.clipped = true;
        call.clip = _clipStack.back();
    }
}

static Rect intersection(const Rect& a, const Rect& b)
{
    float minX = std::max(a.getMinX(), b.getMinX());
    float minY = std::max(a.getMinY(), b.getMinY());
    float maxX = std::min(a.getMaxX(), b.getMaxX());
    float maxY = std::min(a.getMaxY(), b.getMaxY());
    return Rect(minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY));
}

void RecordingRenderer::pushClipRect(const Rect& designRect)
{
    Rect clip = _clipStack.empty() ? designRect : intersection(_clipStack.back(), designRect);
    _clipStack.push_back(clip);
    Call& call = nextCall(CallType::PushClip);
    call.clipped = true;
    call.clip = clip;
}

void RecordingRenderer::popClipRect()
{
    if (_clipStack.empty()) {
        logError("RecordingRenderer: popClipRect without a matching push");
        return;
    }
    _clipStack.pop_back();
    Call& call = nextCall(CallType::PopClip);
    if (!_clipStack.empty()) {
        call.clipped = true;
        call.clip = _clipStack.back();
    }
}

std::vector<const RecordingRenderer::Call*> RecordingRenderer::draws(const std::string& kind) const
{
    std::vector<const Call*> out;
    for (const Call& call : calls()) {
        if (call.type == CallType::Draw && (kind.empty() || call.kind == kind)) out.push_back(&call);
    }
    return out;
}

} // namespace engine
