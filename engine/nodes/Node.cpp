/*
 * Implements the scene tree: each parent holds a reference to its children and keeps them in
 * drawing order, and each node computes its transform, displayed colour and drawing from its place
 * in that tree. Entering the stage runs from parent to children and resumes timers and actions;
 * leaving pauses them. Cleanup is a separate step that drops them for good. The running flag ties
 * these together: work added to a node off stage starts paused and wakes in onEnter. Geometry
 * setters only mark the local transform as stale, and it is rebuilt on the next read.
 */
#include "engine/nodes/Node.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/core/Touch.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace engine {

namespace {
// Arrival stamps break z ties; one counter for all nodes keeps them unique.
std::uint64_t g_nextArrival = 1;

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
} // namespace

Node::Node() = default;

Node* Node::create()
{
    auto* node = new (std::nothrow) Node();
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool Node::init()
{
    return true;
}

Node::~Node()
{
    // A node dies only when nothing holds it, so it is no longer running;
    // its managers may still list it when it was removed without cleanup.
    ActionManager::shared().removeAllActionsFromTarget(this);
    Scheduler::shared().unscheduleAllForTarget(this);
    // A child held elsewhere outlives this node, so its parent link is cleared before the release;
    // otherwise it would point at freed memory.
    for (Node* child : _children) {
        child->_parent = nullptr;
        child->release();
    }
    _children.clear();
    if (_userObject) {
        _userObject->release();
    }
}

// ---- children ---------------------------------------------------------------

void Node::addChild(Node* child, int zOrder, int tag)
{
    if (!child) {
        logError("Node::addChild: null child");
        return;
    }
    if (child->_parent) {
        logError("Node::addChild: the child already has a parent");
        return;
    }
    if (child == this) {
        logError("Node::addChild: a node cannot be its own child");
        return;
    }
    // This is the parent's reference to the child. It is given back when the child is detached,
    // when all children are removed, or in the destructor.
    child->retain();
    // Adding with kInvalidTag leaves a tag that was set earlier in place.
    if (tag != kInvalidTag) {
        child->_tag = tag;
    }
    child->_zOrder = zOrder;
    child->_parent = this;
    // The child is linked and in the list before onEnter runs, so its enter handler can already
    // reach its parent and siblings.
    insertChildSorted(child);
    if (_running && !child->_running) {
        child->onEnter();
    }
}

void Node::insertChildSorted(Node* child)
{
    // Reordering also takes a new stamp, so a child given the z it already has moves behind its
    // equals. With siblings A, B and C all at z 0, reordering A to 0 gives B, C, A.
    child->_orderOfArrival = g_nextArrival++;
    // Children stay sorted by (z, arrival); a newcomer goes after every
    // sibling of equal or lower z.
    auto position = std::upper_bound(_children.begin(), _children.end(), child->_zOrder,
                                     [](int z, const Node* n) { return z < n->_zOrder; });
    _children.insert(position, child);
}

long Node::indexOfChild(const Node* child) const
{
    for (std::size_t i = 0; i < _children.size(); ++i) {
        if (_children[i] == child) {
            return static_cast<long>(i);
        }
    }
    return -1;
}

Node* Node::getChildByTag(int tag) const
{
    // Tags need not be unique; the first match in drawing order wins.
    for (Node* child : _children) {
        if (child->_tag == tag) {
            return child;
        }
    }
    return nullptr;
}

void Node::detachChild(std::size_t index, bool cleanup)
{
    Node* child = _children[index];
    // Out of the list first, so an exit handler that removes the node again
    // (or clears this parent) finds nothing left to do; the parent link stays
    // until the child has fully left.
    _children.erase(_children.begin() + static_cast<long>(index));
    if (child->_running) {
        child->onExit();
    }
    if (cleanup) {
        // Without cleanup, the timers and actions stay registered but paused, and go on if the
        // node is added to a running parent again.
        child->cleanup();
    }
    if (child->_parent == this) {
        child->_parent = nullptr;
    }
    // This may delete the child, so it has to be the last use of the pointer.
    child->release();
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (!child) {
        return;
    }
    long index = indexOfChild(child);
    if (index < 0) {
        return;
    }
    detachChild(static_cast<std::size_t>(index), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    Node* child = getChildByTag(tag);
    if (!child) {
        log("Node::removeChildByTag: no child with tag %d", tag);
        return;
    }
    removeChild(child, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (_parent) {
        _parent->removeChild(this, cleanup);
    }
}

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    // Take the whole list first so handlers that add or remove siblings
    // while we go cannot make us skip or repeat anyone.
    std::vector<Node*> leaving;
    leaving.swap(_children);
    for (Node* child : leaving) {
        if (child->_running) {
            child->onExit();
        }
        if (cleanup) {
            child->cleanup();
        }
        child->_parent = nullptr;
    }
    // References are dropped only after every child has left, so a handler run for one child
    // cannot meet a sibling from this list that this loop has already freed.
    for (Node* child : leaving) {
        child->release();
    }
}

void Node::reorderChild(Node* child, int zOrder)
{
    long index = indexOfChild(child);
    if (index < 0) {
        logError("Node::reorderChild: not a child of this node");
        return;
    }
    // The child is moved within the list without an exit or enter, and the parent's reference
    // carries over, so timers and actions are not disturbed.
    _children.erase(_children.begin() + index);
    child->_zOrder = zOrder;
    insertChildSorted(child);
}

void Node::setZOrder(int zOrder)
{
    // The parent's list is sorted by z, so a node with a parent must be moved within it; writing
    // the field alone would break the order that insertion and drawing rely on.
    if (_parent) {
        _parent->reorderChild(this, zOrder);
    } else {
        _zOrder = zOrder;
    }
}

void Node::setUserObject(Ref* object)
{
    // Retain comes before release, so setting the object already held cannot destroy it in
    // between.
    if (object) {
        object->retain();
    }
    if (_userObject) {
        _userObject->release();
    }
    _userObject = object;
}

// ---- geometry ---------------------------------------------------------------

void Node::setPosition(const Vec2& position)
{
    _position = position;
    _transformDirty = true;
}

void Node::setAnchorPoint(const Vec2& anchor)
{
    _anchorPoint = anchor;
    _transformDirty = true;
}

Vec2 Node::getAnchorPointInPoints() const
{
    return Vec2(_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height);
}

void Node::setIgnoreAnchorPointForPosition(bool ignore)
{
    _ignoreAnchorPointForPosition = ignore;
    _transformDirty = true;
}

void Node::setContentSize(const Size& size)
{
    _contentSize = size;
    _transformDirty = true;
}

void Node::setScale(float scale)
{
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY)
{
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX)
{
    _scaleX = scaleX;
    _transformDirty = true;
}

void Node::setScaleY(float scaleY)
{
    _scaleY = scaleY;
    _transformDirty = true;
}

void Node::setRotation(float degrees)
{
    _rotation = degrees;
    _transformDirty = true;
}

// The result is cached. Any setter that changes a value used here must set _transformDirty, or the
// node keeps its old placement. The returned reference is to the cache, so its contents change
// with a later rebuild.
const AffineTransform& Node::getNodeToParentTransform() const
{
    if (!_transformDirty) {
        return _nodeToParent;
    }
    // Node space → minus the anchor → scale → rotate clockwise → position.
    // Ignoring the anchor for position puts the lower-left corner (unscaled)
    // at the position while keeping the anchor as the pivot.
    const Vec2 anchor = getAnchorPointInPoints();
    Vec2 origin = _position;
    if (_ignoreAnchorPointForPosition) {
        origin += anchor;
    }
    float cosR = 1;
    float sinR = 0;
    if (_rotation != 0) {
        const float radians = _rotation * kDegreesToRadians;
        cosR = std::cos(radians);
        sinR = std::sin(radians);
    }
    // A point maps to (a*x + c*y + tx, b*x + d*y + ty). At 90 degrees and scale 1, a and d are
    // about 0, b is -1 and c is 1, so (1, 0) turns to (0, -1): clockwise with y pointing up.
    AffineTransform t;
    t.a = cosR * _scaleX;
    t.b = -sinR * _scaleX;
    t.c = sinR * _scaleY;
    t.d = cosR * _scaleY;
    // The translation makes the anchor land on origin. A 100 by 40 node with anchor (0.5, 0.5) at
    // (200, 100), unscaled and unrotated, gets (150, 80). If the anchor is ignored for position,
    // origin becomes (250, 120) and the corner sits at (200, 100).
    t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
    _nodeToParent = t;
    _transformDirty = false;
    return _nodeToParent;
}

AffineTransform Node::getNodeToWorldTransform() const
{
    AffineTransform t = getNodeToParentTransform();
    // Each step appends the next ancestor's transform, from the inside out; the order matters
    // because transforms do not commute. The product is not cached, so the cost grows with depth.
    for (const Node* p = _parent; p; p = p->_parent) {
        t = t.concat(p->getNodeToParentTransform());
    }
    return t;
}

Rect Node::boundingBox() const
{
    return getNodeToParentTransform().apply(Rect(0, 0, _contentSize.width, _contentSize.height));
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const
{
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const
{
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const
{
    if (!touch) {
        logError("Node::convertTouchToNodeSpace: null touch");
        return Vec2();
    }
    return convertToNodeSpace(touch->getLocation());
}

// ---- colour and opacity -------------------------------------------------------

Color3B Node::getDisplayedColor() const
{
    if (!_parent || !_parent->_cascadeColor) {
        return _color;
    }
    // The parent's displayed colour already includes its own ancestors, as far up as cascading is
    // switched on without a break.
    const Color3B p = _parent->getDisplayedColor();
    return Color3B(static_cast<std::uint8_t>(_color.r * p.r / 255), static_cast<std::uint8_t>(_color.g * p.g / 255),
                   static_cast<std::uint8_t>(_color.b * p.b / 255));
}

std::uint8_t Node::getDisplayedOpacity() const
{
    if (!_parent || !_parent->_cascadeOpacity) {
        return _opacity;
    }
    // The product is computed as int, so it cannot overflow a byte before the division, which
    // rounds down: 128 under a parent showing 128 gives 16384 / 255 = 64.
    return static_cast<std::uint8_t>(_opacity * _parent->getDisplayedOpacity() / 255);
}

// ---- life cycle ---------------------------------------------------------------

void Node::onEnter()
{
    if (_running) {
        return;
    }
    // Set before the children enter, so a child added by one of their handlers is entered by
    // addChild itself, and actions started on this node are not paused.
    _running = true;
    resumeSchedulerAndActions();
    // A child's enter handler may change its siblings; walk a held copy.
    std::vector<RefPtr<Node>> entering(_children.begin(), _children.end());
    for (const RefPtr<Node>& child : entering) {
        // An earlier handler may have removed this child or already entered it; either way it is
        // skipped.
        if (child->_parent == this && !child->_running) {
            child->onEnter();
        }
    }
}

void Node::onExit()
{
    if (!_running) {
        return;
    }
    pauseSchedulerAndActions();
    std::vector<RefPtr<Node>> leaving(_children.begin(), _children.end());
    for (const RefPtr<Node>& child : leaving) {
        if (child->_parent == this && child->_running) {
            child->onExit();
        }
    }
    // Cleared last, so this node still counts as running while its children leave.
    _running = false;
}

void Node::cleanup()
{
    stopAllActions();
    Scheduler::shared().unscheduleAllForTarget(this);
    // The whole subtree is cleaned through held copies, so a child removed along the way stays
    // valid until the walk ends.
    std::vector<RefPtr<Node>> subtree(_children.begin(), _children.end());
    for (const RefPtr<Node>& child : subtree) {
        child->cleanup();
    }
}

// ---- drawing --------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld)
{
    // Hiding a node hides its whole subtree, since the children are reached only from here.
    if (!_visible) {
        return;
    }
    const AffineTransform nodeToWorld = getNodeToParentTransform().concat(parentToWorld);
    beforeChildrenDraw(renderer, nodeToWorld);
    // One index runs through both loops, which works because the list is sorted by z. With
    // children at -1, 0 and 2, the first is drawn behind this node's own drawing and the other two
    // over it.
    std::size_t i = 0;
    // Drawing must not change the tree, but index access keeps a faulty
    // subclass from walking off a reallocated vector.
    for (; i < _children.size() && _children[i]->_zOrder < 0; ++i) {
        _children[i]->visit(renderer, nodeToWorld);
    }
    draw(renderer, nodeToWorld);
    for (; i < _children.size(); ++i) {
        _children[i]->visit(renderer, nodeToWorld);
    }
    afterChildrenDraw(renderer, nodeToWorld);
}

void Node::draw(Renderer&, const AffineTransform&) {}
void Node::beforeChildrenDraw(Renderer&, const AffineTransform&) {}
void Node::afterChildrenDraw(Renderer&, const AffineTransform&) {}

// ---- actions ----------------------------------------------------------------------

Action* Node::runAction(Action* action)
{
    if (!action) {
        logError("Node::runAction: null action");
        return nullptr;
    }
    // Off stage the action is added paused, and onEnter resumes it. The scheduling calls below
    // pass the same flag for the same reason.
    ActionManager::shared().addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions()
{
    ActionManager::shared().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action)
{
    ActionManager::shared().removeAction(action);
}

void Node::stopActionByTag(int tag)
{
    ActionManager::shared().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const
{
    return ActionManager::shared().getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const
{
    return ActionManager::shared().numberOfRunningActionsInTarget(this);
}

// ---- scheduling ----------------------------------------------------------------------

void Node::scheduleUpdate()
{
    Scheduler::shared().scheduleUpdate(this, !_running);
}

void Node::unscheduleUpdate()
{
    Scheduler::shared().unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(SchedulerCallback callback, const std::string& key, float interval, unsigned repeat,
                    float delay)
{
    Scheduler::shared().schedule(std::move(callback), this, key, interval, repeat, delay, !_running);
}

void Node::unschedule(const std::string& key)
{
    Scheduler::shared().unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const
{
    return Scheduler::shared().isScheduled(key, this);
}

void Node::unscheduleAllCallbacks()
{
    Scheduler::shared().unscheduleAllTimersForTarget(this);
}

void Node::pauseSchedulerAndActions()
{
    Scheduler::shared().pauseTarget(this);
    ActionManager::shared().pauseTarget(this);
}

void Node::resumeSchedulerAndActions()
{
    Scheduler::shared().resumeTarget(this);
    ActionManager::shared().resumeTarget(this);
}

// Turns raw bytes into a printable timer key, two hex digits per byte with the high half first:
// the bytes 0x0f and 0xa2 give "method:0fa2". The fixed width keeps different byte sequences from
// sharing a key, and the prefix sets these keys apart from names without it.
std::string Node::methodKeyFromBytes(const unsigned char* bytes, std::size_t count)
{
    static const char digits[] = "0123456789abcdef";
    std::string key = "method:";
    key.reserve(key.size() + count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        key.push_back(digits[bytes[i] >> 4]);
        key.push_back(digits[bytes[i] & 15]);
    }
    return key;
}

} // namespace engine
