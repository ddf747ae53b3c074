#pragma once
// The scene-graph node: children ordered by z (ties keep arrival order),
// geometry relative to the parent, colour and opacity, enter/exit, and the
// node's actions and timers.
//
// Ownership: a parent retains its children. Removal with cleanup delivers
// onExit (when running), stops the actions and timers of the whole subtree,
// then releases. Timers and actions retain their node while they run, so a
// node removed from inside its own callback lives until that callback returns.
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Scheduler.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Action;
class Renderer;
class Touch;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    ~Node() override;
    virtual bool init();

    // What the tree dump calls this kind of node ("node", "sprite", …).
    virtual const char* getKindName() const { return "node"; }

    // ---- children -------------------------------------------------------
    // A child added to a running parent enters at once, inside the call.
    // Adding a node that already has a parent is refused with a log line.
    // Without a tag the child keeps the one it has.
    virtual void addChild(Node* child, int zOrder = 0, int tag = kInvalidTag);
    // The first child in child order (z, then arrival) with the tag; null when none.
    Node* getChildByTag(int tag) const;
    virtual void removeChild(Node* child, bool cleanup = true);
    // Removes only the first match; no match is a no-op.
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // Moves the child behind the others of the new z (as if just added).
    virtual void reorderChild(Node* child, int zOrder);

    Node* getParent() const { return _parent; }
    // In drawing order: ascending z, equal z in order of arrival.
    const std::vector<Node*>& getChildren() const { return _children; }
    std::size_t getChildrenCount() const { return _children.size(); }

    // ---- identity -------------------------------------------------------
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    int getZOrder() const { return _zOrder; }
    // Re-sorts the node among its siblings.
    void setZOrder(int zOrder);
    void* getUserData() const { return _userData; }
    void setUserData(void* data) { _userData = data; }
    // Retained by the node.
    Ref* getUserObject() const { return _userObject; }
    void setUserObject(Ref* object);

    // ---- geometry -------------------------------------------------------
    const Vec2& getPosition() const { return _position; }
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }

    // Normalised: (0, 0) lower left, (1, 1) upper right; default (0.5, 0.5).
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    virtual void setAnchorPoint(const Vec2& anchor);
    Vec2 getAnchorPointInPoints() const;
    // When set, the position is the lower-left corner of the content; scale
    // and rotation still pivot on the anchor (layers).
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }
    void setIgnoreAnchorPointForPosition(bool ignore);

    const Size& getContentSize() const { return _contentSize; }
    virtual void setContentSize(const Size& size);

    // Per-axis scale; negative mirrors about the anchor. getScale() is the x scale.
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);

    // Degrees, clockwise.
    float getRotation() const { return _rotation; }
    virtual void setRotation(float degrees);

    bool isVisible() const { return _visible; }
    virtual void setVisible(bool visible) { _visible = visible; }

    // The content rectangle transformed into the parent's space, axis aligned.
    Rect boundingBox() const;
    Rect getBoundingBox() const { return boundingBox(); }
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverted(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // A touch's location (design points, the scene's space) in this node's space.
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;

    // ---- colour and opacity ----------------------------------------------
    // Every node has them; what they tint depends on the kind. With cascading
    // on, a node passes its displayed value on: a child's displayed value is
    // its own × the parent's / 255.
    const Color3B& getColor() const { return _color; }
    virtual void setColor(const Color3B& color) { _color = color; }
    std::uint8_t getOpacity() const { return _opacity; }
    virtual void setOpacity(std::uint8_t opacity) { _opacity = opacity; }
    Color3B getDisplayedColor() const;
    std::uint8_t getDisplayedOpacity() const;
    bool isCascadeColorEnabled() const { return _cascadeColor; }
    void setCascadeColorEnabled(bool enabled) { _cascadeColor = enabled; }
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    void setCascadeOpacityEnabled(bool enabled) { _cascadeOpacity = enabled; }

    // ---- life cycle -----------------------------------------------------
    // Delivered once when the node joins a running tree (subclasses call the
    // base, which resumes the node's timers and actions and enters the
    // children). A root (a scene) is made running by calling onEnter on it.
    virtual void onEnter();
    // Delivered once when the node leaves a running tree; pauses its timers
    // and actions and exits the children.
    virtual void onExit();
    bool isRunning() const { return _running; }
    // Stops actions and timers of this node and its whole subtree.
    virtual void cleanup();

    // ---- drawing --------------------------------------------------------
    // Skips invisible nodes; otherwise draws negative-z children, then the
    // node's own content, then the other children, between the two hooks.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    // The node's own content; nothing for a plain node.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);
    // Around the children and own content, for clipping nodes.
    virtual void beforeChildrenDraw(Renderer& renderer, const AffineTransform& nodeToWorld);
    virtual void afterChildrenDraw(Renderer& renderer, const AffineTransform& nodeToWorld);

    // ---- actions --------------------------------------------------------
    // Retains the action; it is first stepped on the next tick. Returns it.
    Action* runAction(Action* action);
    // Only this node's own actions, not its children's.
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // ---- scheduling -----------------------------------------------------
    // Per-frame virtual update(dt), after the actions of the tick.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);

    // Named timer (see Scheduler::schedule); paused while the node is not running.
    void schedule(SchedulerCallback callback, const std::string& key, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Named timers only; the per-frame update stays.
    void unscheduleAllCallbacks();

    // Member-function timers: schedule(&Player::jumpUpdate) or
    // schedule(&Player::staticCDUpdate, 1.0f). The member function is the key.
    template <class T>
    void schedule(void (T::*method)(float), float interval = 0, unsigned repeat = kRepeatForever,
                  float delay = 0)
    {
        static_assert(std::is_base_of<Node, T>::value, "member timers belong to nodes");
        T* self = static_cast<T*>(this);
        schedule([self, method](float dt) { (self->*method)(dt); }, methodKey(method), interval, repeat, delay);
    }
    template <class T>
    void unschedule(void (T::*method)(float))
    {
        unschedule(methodKey(method));
    }
    template <class T>
    bool isScheduled(void (T::*method)(float)) const
    {
        return isScheduled(methodKey(method));
    }

    // Pauses or resumes this node's timers and actions only.
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

protected:
    Node();
    void markTransformDirty() { _transformDirty = true; }

private:
    template <class M>
    static std::string methodKey(M method)
    {
        unsigned char bytes[sizeof(M)];
        std::memcpy(bytes, &method, sizeof(M));
        return methodKeyFromBytes(bytes, sizeof(M));
    }
    static std::string methodKeyFromBytes(const unsigned char* bytes, std::size_t count);
    void insertChildSorted(Node* child);
    void detachChild(std::size_t index, bool cleanup);
    long indexOfChild(const Node* child) const;

    Node* _parent = nullptr;
    std::vector<Node*> _children;
    int _tag = kInvalidTag;
    int _zOrder = 0;
    std::uint64_t _orderOfArrival = 0;
    void* _userData = nullptr;
    Ref* _userObject = nullptr;

    Vec2 _position;
    Vec2 _anchorPoint{0.5f, 0.5f};
    Size _contentSize;
    float _scaleX = 1;
    float _scaleY = 1;
    float _rotation = 0;
    bool _visible = true;
    bool _ignoreAnchorPointForPosition = false;
    mutable bool _transformDirty = true;
    mutable AffineTransform _nodeToParent;

    Color3B _color;
    std::uint8_t _opacity = 255;
    bool _cascadeColor = false;
    bool _cascadeOpacity = false;

    bool _running = false;
};

} // namespace engine
