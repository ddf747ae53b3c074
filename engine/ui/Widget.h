#pragma once
// The base of every UI widget: a node with a name, a touch switch and a touch
// listener. Widgets are hit in their own space (their content rectangle) by
// the UI layer that hosts the tree, which also decides between a tap and a
// drag of an enclosing scroll view.
#include "engine/base/Create.h"
#include "engine/nodes/Node.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>

namespace engine {
namespace ui {

enum class TouchEventType { Began, Moved, Ended, Canceled };

class Widget : public Node {
public:
    using TouchListener = std::function<void(Widget* sender, TouchEventType type)>;

    ENGINE_CREATE_FUNC(Widget)
    ~Widget() override;
    bool init() override;
    const char* getKindName() const override { return "widget"; }

    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }

    // ---- lookups ----------------------------------------------------------
    // A direct child widget by name; containers with an inner container
    // (scroll and page views) look there.
    virtual Widget* getChildByName(const std::string& name) const;
    // This widget or any widget below it, first match depth first in child order.
    Widget* seekByName(const std::string& name);
    // A chain of direct-child names below this widget: "background/DisplayArea/next".
    Widget* seekByPath(const std::string& path);
    // Recursive search from any node, for trees whose root is not a widget.
    static Widget* seekByName(Node* root, const std::string& name);

    // Where children given to the widget go; the widget itself except for
    // scroll and page views.
    virtual Node* getContentParent() { return this; }

    // ---- text ---------------------------------------------------------------
    // One way to set and read the text of every text-bearing kind (label,
    // atlas label, text field), since the files may use any of them for the
    // same name. Other kinds log the attempt and show no text.
    virtual void setText(const std::string& text);
    virtual const std::string& getStringValue() const;

    // ---- touch --------------------------------------------------------------
    bool isTouchEnabled() const { return _touchEnabled; }
    virtual void setTouchEnabled(bool enabled) { _touchEnabled = enabled; }
    // Bright is the normal look; not bright is the disabled look.
    bool isBright() const { return _bright; }
    virtual void setBright(bool bright);
    // A disabled widget ignores touches whatever its touch switch says.
    bool isEnabled() const { return _enabled; }
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    bool isPressed() const { return _pressed; }

    void addTouchEventListener(TouchListener listener) { _listener = std::move(listener); }
    // Member-function handlers: addTouchEventListener(this, &ShopLayer::buttonClicked).
    template <class T, class S>
    void addTouchEventListener(T* target, void (T::*method)(S* sender, TouchEventType type))
    {
        addTouchEventListener([target, method](Widget* sender, TouchEventType type) { (target->*method)(sender, type); });
    }

    // Whether a world point hits this widget's touch area. Ignores the touch
    // switch, visibility and clipping; the UI layer checks those.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Whether the widget and every ancestor are visible.
    bool isVisibleInTree() const;
    // Whether touches may land on it now: enabled, touch-enabled, visible in
    // the tree, and inside every clipping ancestor.
    bool isTouchableAt(const Vec2& worldPoint) const;

    // Touch phases, as sent by the UI layer. They update the pressed look and
    // call the listener; subclasses add their own reaction.
    virtual void touchBegan(const Vec2& worldPoint);
    virtual void touchMoved(const Vec2& worldPoint);
    virtual void touchEnded(const Vec2& worldPoint);
    virtual void touchCanceled(const Vec2& worldPoint);

    // Drags: a scroll or page view that is this widget or an ancestor of the
    // touched widget takes over a drag once it has gone far enough.
    virtual bool isDragContainer() const { return false; }
    virtual bool wantsDrag(const Vec2& startWorld, const Vec2& nowWorld) const;
    virtual void dragBegan(const Vec2& worldPoint);
    virtual void dragMoved(const Vec2& worldPoint, const Vec2& previousWorldPoint);
    virtual void dragEnded(const Vec2& worldPoint);

    // Children outside the widget's box are not drawn and cannot be touched.
    virtual bool isClippingEnabled() const { return false; }

    // ---- tree dump --------------------------------------------------------
    // Adds the widget's own fields (name, and text for text widgets).
    virtual void describe(nlohmann::json& out) const;

    // Set by the reader on the root of every tree it builds, so that layout
    // animations stop addressing the tree once it is gone.
    void markAsLayoutRoot() { _layoutRoot = true; }

protected:
    Widget() = default;
    void sendEvent(TouchEventType type);
    virtual void onPressStateChanged() {}
    // The clip rectangle in world space when clipping is on.
    Rect worldBox() const;

private:
    std::string _name;
    bool _touchEnabled = false;
    bool _bright = true;
    bool _enabled = true;
    bool _pressed = false;
    bool _layoutRoot = false;
    TouchListener _listener;
};

} // namespace ui
} // namespace engine
