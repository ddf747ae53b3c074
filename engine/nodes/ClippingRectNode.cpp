/*
 * Brackets the drawing of a node's children with a clip rectangle pushed on the renderer's stack
 * and popped afterwards. The region in use is mapped by the node's transform before the push, and
 * the two draw hooks share a flag, so they must be called in pairs.
 */
#include "engine/nodes/ClippingRectNode.h"

#include "engine/render/Renderer.h"

namespace engine {

ClippingRectNode* ClippingRectNode::create(const Rect& clippingRegion)
{
    ClippingRectNode* node = create();
    if (node) {
        node->setClippingRegion(clippingRegion);
    }
    return node;
}

bool ClippingRectNode::init()
{
    return Node::init();
}

void ClippingRectNode::setClippingRegion(const Rect& region)
{
    _region = region;
    // A separate flag, so a region deliberately set to zero size is kept instead of falling back
    // to the content size.
    _regionSet = true;
}

Rect ClippingRectNode::getClippingRegion() const
{
    if (_regionSet) {
        return _region;
    }
    return Rect(Vec2(0, 0), getContentSize());
}

Rect ClippingRectNode::worldClipRect(const AffineTransform& nodeToWorld) const
{
    return nodeToWorld.apply(getClippingRegion());
}

void ClippingRectNode::beforeChildrenDraw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    _pushed = _clippingEnabled;
    if (_pushed) {
        renderer.pushClipRect(worldClipRect(nodeToWorld));
    }
}

void ClippingRectNode::afterChildrenDraw(Renderer& renderer, const AffineTransform&)
{
    if (_pushed) {
        renderer.popClipRect();
        _pushed = false;
    }
}

} // namespace engine
