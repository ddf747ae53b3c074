/*
 * Carries the behaviour UI widgets share: lookups by name or path, the test of whether a touch may
 * land, and the pressed state behind the touch phases. Each phase handler settles the pressed flag
 * and runs the look hook before it calls the listener, so a listener already reads the new state.
 * Drags are only measured here; the drag handlers themselves are empty and left to subclasses.
 */
#include "engine/ui/Widget.h"

#include "engine/base/Log.h"
#include "engine/ui/ActionManagerEx.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace engine {
namespace ui {

namespace {

// Far enough that a finger resting on a cell does not scroll the list.
constexpr float kDragThreshold = 8.0f;

} // namespace

Widget::~Widget()
{
    // Layout animations address a tree through its root, so only a marked root has to withdraw
    // itself before its memory goes.
    if (_layoutRoot) {
        ActionManagerEx::shared().forgetTree(this);
    }
}

bool Widget::init()
{
    if (!Node::init()) {
        return false;
    }
    // Fading or tinting a panel fades or tints what is on it.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

Widget* Widget::getChildByName(const std::string& name) const
{
    // The cast is needed because getContentParent is not const. When an override returns an inner
    // container, the widget's own direct children are not searched.
    const Node* parent = const_cast<Widget*>(this)->getContentParent();
    for (Node* child : parent->getChildren()) {
        auto* widget = dynamic_cast<Widget*>(child);
        if (widget && widget->getName() == name) {
            return widget;
        }
    }
    return nullptr;
}

Widget* Widget::seekByName(Node* root, const std::string& name)
{
    if (!root) {
        return nullptr;
    }
    // The root is tested before its children, so a widget that seeks its own name finds itself.
    if (auto* widget = dynamic_cast<Widget*>(root); widget && widget->getName() == name) {
        return widget;
    }
    // Nodes that are not widgets are still searched, so a widget below a plain node is found.
    for (Node* child : root->getChildren()) {
        if (Widget* found = seekByName(child, name)) {
            return found;
        }
    }
    return nullptr;
}

Widget* Widget::seekByName(const std::string& name) { return seekByName(this, name); }

Widget* Widget::seekByPath(const std::string& path)
{
    Widget* current = this;
    std::size_t start = 0;
    // A missing piece makes current null and ends the walk. For "a/b" start goes 0, 2, 4 and stops
    // past the size of 3. Empty pieces are skipped, so "a//b" equals "a/b" and an empty path gives
    // this widget.
    while (current && start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        const std::string name = path.substr(start, end - start);
        if (!name.empty()) {
            current = current->getChildByName(name);
        }
        start = end + 1;
    }
    return current;
}

void Widget::setBright(bool bright)
{
    if (_bright != bright) {
        _bright = bright;
        onPressStateChanged();
    }
}

bool Widget::hitTest(const Vec2& worldPoint) const
{
    const Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(Vec2(), getContentSize()).containsPoint(local);
}

bool Widget::isVisibleInTree() const
{
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

void Widget::setText(const std::string& text)
{
    logError("Widget '%s' (%s) has no text to set to '%s'", _name.c_str(), getKindName(), text.c_str());
}

const std::string& Widget::getStringValue() const
{
    static const std::string none;
    return none;
}

bool Widget::isTouchableAt(const Vec2& worldPoint) const
{
    if (!_enabled || !_touchEnabled || !isVisibleInTree() || !hitTest(worldPoint)) {
        return false;
    }
    // The walk starts at the parent, so the widget's own clipping does not count. The qualified
    // hitTest call bypasses overrides: an ancestor clips by its plain content box even if its
    // touch area differs.
    for (const Node* node = getParent(); node; node = node->getParent()) {
        const auto* widget = dynamic_cast<const Widget*>(node);
        if (widget && widget->isClippingEnabled() && !widget->Widget::hitTest(worldPoint)) {
            return false;
        }
    }
    return true;
}

Rect Widget::worldBox() const { return getNodeToWorldTransform().apply(Rect(Vec2(), getContentSize())); }

void Widget::sendEvent(TouchEventType type)
{
    if (_listener) {
        // The handler may remove this widget or replace its own listener.
        RefPtr<Widget> keepAlive(this);
        // Running a copy keeps the executing function alive when the handler assigns a new
        // listener.
        TouchListener listener = _listener;
        listener(this, type);
    }
}

void Widget::touchBegan(const Vec2&)
{
    _pressed = true;
    onPressStateChanged();
    sendEvent(TouchEventType::Began);
}

void Widget::touchMoved(const Vec2& worldPoint)
{
    const bool inside = hitTest(worldPoint);
    // The look hook runs only when the finger crosses the edge, while Moved is sent for every
    // move, inside or out.
    if (inside != _pressed) {
        _pressed = inside;
        onPressStateChanged();
    }
    sendEvent(TouchEventType::Moved);
}

void Widget::touchEnded(const Vec2& worldPoint)
{
    // The release point alone decides between Ended and Canceled, whatever the last move left in
    // the pressed flag.
    const bool inside = hitTest(worldPoint);
    _pressed = false;
    onPressStateChanged();
    sendEvent(inside ? TouchEventType::Ended : TouchEventType::Canceled);
}

void Widget::touchCanceled(const Vec2&)
{
    _pressed = false;
    onPressStateChanged();
    sendEvent(TouchEventType::Canceled);
}

bool Widget::wantsDrag(const Vec2& startWorld, const Vec2& nowWorld) const
{
    // The comparison is strict: a finger exactly 8 units from its start is not yet dragging.
    return startWorld.distance(nowWorld) > kDragThreshold;
}

void Widget::dragBegan(const Vec2&) {}
void Widget::dragMoved(const Vec2&, const Vec2&) {}
void Widget::dragEnded(const Vec2&) {}

void Widget::describe(nlohmann::json& out) const
{
    out["name"] = _name;
    out["touchEnabled"] = _touchEnabled;
    if (!_bright) {
        out["bright"] = false;
    }
}

} // namespace ui
} // namespace engine
