#pragma once
// Nested clip rectangles in design points, as the GPU backends keep them:
// each push is intersected with the clip below it (never growing past it,
// never negative), each pop undoes one push.
#include "engine/base/Geometry.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

class ClipStack {
public:
    void push(const Rect& designRect)
    {
        Rect clip = designRect;
        clip.size.width = std::max(0.0f, clip.size.width);
        clip.size.height = std::max(0.0f, clip.size.height);
        if (!_rects.empty()) {
            const Rect& outer = _rects.back();
            const float x0 = std::max(clip.getMinX(), outer.getMinX());
            const float y0 = std::max(clip.getMinY(), outer.getMinY());
            const float x1 = std::min(clip.getMaxX(), outer.getMaxX());
            const float y1 = std::min(clip.getMaxY(), outer.getMaxY());
            clip = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
        }
        _rects.push_back(clip);
    }
    // False when there was nothing to pop.
    bool pop()
    {
        if (_rects.empty()) return false;
        _rects.pop_back();
        return true;
    }
    bool empty() const { return _rects.empty(); }
    std::size_t size() const { return _rects.size(); }
    // The clip in force; only when not empty.
    const Rect& top() const { return _rects.back(); }
    void clear() { _rects.clear(); }

private:
    std::vector<Rect> _rects;
};

} // namespace engine
