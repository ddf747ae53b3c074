#pragma once
// Clips its own content and its children to a rectangle given in the node's
// own space (design points), through the renderer's clip stack. The
// rectangle is carried to the screen by the node's transform; under rotation
// the clip is the axis-aligned box around it, as a scissor box would be.
#include "engine/base/Create.h"
#include "engine/nodes/Node.h"

namespace engine {

class ClippingRectNode : public Node {
public:
    // Clips to its content size until a rectangle is set.
    ENGINE_CREATE_FUNC(ClippingRectNode)
    static ClippingRectNode* create(const Rect& clippingRegion);
    bool init() override;

    const char* getKindName() const override { return "clipping"; }

    void setClippingRegion(const Rect& region);
    // The rectangle in use: the one set, else (0, 0, content width, height).
    Rect getClippingRegion() const;
    void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }
    bool isClippingEnabled() const { return _clippingEnabled; }

    // The clip in world (design) points for the given transform.
    Rect worldClipRect(const AffineTransform& nodeToWorld) const;

    void beforeChildrenDraw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void afterChildrenDraw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    ClippingRectNode() = default;

private:
    Rect _region;
    bool _regionSet = false;
    bool _clippingEnabled = true;
    bool _pushed = false;  // pop only what was pushed, even if toggled mid-draw
};

} // namespace engine
