#include "engine/render/RecordingRenderer.h"

#include "engine/base/Log.h"

#include <algorithm>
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
    // Backwards, so that the next frame's first call gets this frame's first
    // buffers back: frames draw much the same sequence, each call its size.
    for (auto call = _calls.rbegin(); call != _calls.rend(); ++call) _spare.push_back(std::move(*call));
    _calls.clear();
    _clearColor = clearColor;
    ++_framesBegun;
}

void RecordingRenderer::endFrame()
{
    ++_framesEnded;
}

RecordingRenderer::Call& RecordingRenderer::nextCall(CallType type)
{
    if (_spare.empty()) {
        _calls.emplace_back();
    } else {
        _calls.push_back(std::move(_spare.back()));
        _spare.pop_back();
    }
    Call& call = _calls.back();
    call.type = type;
    call.kind.clear();
    call.name.clear();
    call.texture = nullptr;
    call.vertices.clear();
    call.indices.clear();
    call.clipped = false;
    call.clip = Rect();
    return call;
}

void RecordingRenderer::drawTriangles(const Texture2D* texture, const Vertex* vertices, std::size_t vertexCount,
                                      const std::uint16_t* indices, std::size_t indexCount, const DrawInfo& info)
{
    if (indices && indexCount) {
        for (std::size_t i = 0; i < indexCount; ++i) {
            if (indices[i] >= vertexCount) {
                logError("RecordingRenderer: index %u out of range (%zu vertices) in a \"%s\" draw",
                         unsigned(indices[i]), vertexCount, info.kind ? info.kind : "");
                return;
            }
        }
    }
    Call& call = nextCall(CallType::Draw);
    call.kind.assign(info.kind ? info.kind : "");
    call.name.assign(info.name);
    call.texture = texture;
    // A buffer far bigger than this call needs (the scene changed) is given
    // back rather than carried from frame to frame.
    const auto fit = [](auto& buffer, std::size_t needed) {
        if (buffer.capacity() > 4 * needed + 256) buffer = std::decay_t<decltype(buffer)>();
    };
    fit(call.vertices, vertexCount);
    fit(call.indices, indexCount);
    if (vertices && vertexCount) call.vertices.assign(vertices, vertices + vertexCount);
    if (indices && indexCount) call.indices.assign(indices, indices + indexCount);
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
    for (const Call& call : _calls) {
        if (call.type == CallType::Draw && (kind.empty() || call.kind == kind)) out.push_back(&call);
    }
    return out;
}

} // namespace engine
