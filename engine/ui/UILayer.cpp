/*
 * Finds the widget under a finger and remembers it, by touch id, until that finger is lifted or
 * canceled. Each remembered touch starts with its widget and may be handed over once to the
 * enclosing drag container, after which moves go to the container. Handlers can change the tree or
 * take the layer off stage, so the touch methods work on copies of the state and update the map
 * before calling out.
 */
#include "engine/ui/UILayer.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/ui/UIReader.h"

namespace engine {
namespace ui {

namespace {

// Topmost first: later children draw over earlier ones and over their parent.
Widget* topmostTouchable(Node* node, const Vec2& worldPoint)
{
    // A hidden node hides its whole subtree from touches, whatever the children's own flags say.
    if (!node->isVisible()) {
        return nullptr;
    }
    const auto& children = node->getChildren();
    // Tests and then decrements, so the unsigned index runs from size - 1 down to 0 and an empty
    // list is skipped.
    for (std::size_t i = children.size(); i-- > 0;) {
        if (Widget* hit = topmostTouchable(children[i], worldPoint)) {
            return hit;
        }
    }
    auto* widget = dynamic_cast<Widget*>(node);
    // Reached only when no descendant was hit. Plain nodes and widgets that refuse the touch still
    // had their children searched, so a button inside an untouchable panel can be found.
    return widget && widget->isTouchableAt(worldPoint) ? widget : nullptr;
}

Widget* nearestDragContainer(Widget* widget)
{
    // Starts at the widget itself, so a scroll view touched on its bare area is its own drag
    // container. With nested views the innermost one wins.
    for (Node* node = widget; node; node = node->getParent()) {
        auto* candidate = dynamic_cast<Widget*>(node);
        if (candidate && candidate->isDragContainer()) {
            return candidate;
        }
    }
    return nullptr;
}

} // namespace

bool UILayer::init()
{
    if (!Layer::init()) {
        return false;
    }
    return true;
}

UILayer* UILayer::createWithLayoutFile(const std::string& file, Widget** root)
{
    if (root) {
        *root = nullptr;
    }
    // The tree comes first, so a layout that fails to load leaves no layer behind.
    Widget* tree = UIReader::shared().widgetFromFile(file);
    if (!tree) {
        logError("UILayer: cannot build a screen from layout %s", file.c_str());
        return nullptr;
    }
    UILayer* layer = create();
    if (!layer) {
        return nullptr;
    }
    layer->addWidget(tree);
    if (root) {
        *root = tree;
    }
    return layer;
}

void UILayer::addWidget(Widget* root)
{
    if (root) {
        addChild(root, root->getZOrder());
    }
}

void UILayer::removeWidget(Widget* root)
{
    if (root && root->getParent() == this) {
        removeChild(root);
    }
}

void UILayer::clear() { removeAllChildren(); }

Widget* UILayer::getWidgetByName(const std::string& name) const
{
    for (Node* child : getChildren()) {
        if (Widget* found = Widget::seekByName(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// Looks at direct children only, and gives null when the child with that tag is not a widget.
Widget* UILayer::getWidgetByTag(int tag) const { return dynamic_cast<Widget*>(getChildByTag(tag)); }

Widget* UILayer::getRootWidget() const
{
    for (Node* child : getChildren()) {
        if (auto* widget = dynamic_cast<Widget*>(child)) {
            return widget;
        }
    }
    return nullptr;
}

Widget* UILayer::widgetAt(const Vec2& worldPoint) const
{
    if (!isVisible()) {
        return nullptr;
    }
    const auto& children = getChildren();
    for (std::size_t i = children.size(); i-- > 0;) {
        if (Widget* hit = topmostTouchable(children[i], worldPoint)) {
            return hit;
        }
    }
    return nullptr;
}

void UILayer::onEnter()
{
    Layer::onEnter();
    Director::shared().getTouchDispatcher().addTargetedDelegate(this, 0, true);
}

void UILayer::onExit()
{
    Director::shared().getTouchDispatcher().removeDelegate(this);
    // Fingers still down on this layer's widgets end as canceled.
    auto touches = std::move(_touches);
    // The loop runs over a local map, so a handler that reaches this layer again finds no touches
    // and cannot disturb the iteration.
    _touches.clear();
    for (auto& entry : touches) {
        // A widget that lost its touch to a separate drag container was canceled at that moment
        // and must not be canceled twice.
        if (!entry.second.dragging || entry.second.widget == entry.second.dragContainer) {
            entry.second.widget->touchCanceled(Vec2());
        }
    }
    Layer::onExit();
}

bool UILayer::onTouchBegan(Touch* touch)
{
    const Vec2 point = touch->getLocation();
    Widget* widget = widgetAt(point);
    if (!widget) {
        return false;
    }
    TouchState state;
    state.widget = widget;
    state.dragContainer = nearestDragContainer(widget);
    // Stored before the handler runs, so that if the handler takes the layer off stage, onExit
    // finds this touch and cancels it.
    _touches[touch->getId()] = state;
    // The handler may remove the tree; the state keeps the widgets alive.
    RefPtr<Widget> keepAlive(widget);
    widget->touchBegan(point);
    return true;
}

void UILayer::onTouchMoved(Touch* touch)
{
    auto it = _touches.find(touch->getId());
    if (it == _touches.end()) {
        return;
    }
    // A copy, whose references keep both widgets alive even if a callback below erases the map
    // entry.
    TouchState state = it->second;
    const Vec2 point = touch->getLocation();
    if (state.dragging) {
        state.dragContainer->dragMoved(point, touch->getPreviousLocation());
        if (state.widget == state.dragContainer) {
            state.widget->touchMoved(point);
        }
        return;
    }
    if (state.dragContainer && state.dragContainer->wantsDrag(touch->getStartLocation(), point)) {
        // Written through the iterator before any callback, because a callback may erase the entry
        // and leave the iterator invalid.
        it->second.dragging = true;
        if (state.widget != state.dragContainer) {
            state.widget->touchCanceled(point);
        }
        // The drag starts where the finger went down and then catches up in one step. If the
        // finger went down at y = 100 and is now at 112, the first dragMoved covers all 12 points,
        // and later ones cover only the distance since the previous event.
        state.dragContainer->dragBegan(touch->getStartLocation());
        state.dragContainer->dragMoved(point, touch->getStartLocation());
        if (state.widget == state.dragContainer) {
            state.widget->touchMoved(point);
        }
        return;
    }
    state.widget->touchMoved(point);
}

void UILayer::onTouchEnded(Touch* touch)
{
    auto it = _touches.find(touch->getId());
    if (it == _touches.end()) {
        return;
    }
    TouchState state = it->second;
    // Forgotten before the callbacks, so a handler that removes the layer does not also cause a
    // cancel for this touch from onExit.
    _touches.erase(it);
    const Vec2 point = touch->getLocation();
    if (state.dragging) {
        state.dragContainer->dragEnded(point);
        // Only a view that was itself touched still expects an end; any other widget got its
        // cancel when the drag began.
        if (state.widget == state.dragContainer) {
            state.widget->touchEnded(point);
        }
        return;
    }
    state.widget->touchEnded(point);
}

void UILayer::onTouchCancelled(Touch* touch)
{
    auto it = _touches.find(touch->getId());
    if (it == _touches.end()) {
        return;
    }
    TouchState state = it->second;
    _touches.erase(it);
    const Vec2 point = touch->getLocation();
    if (state.dragging) {
        state.dragContainer->dragEnded(point);
    }
    // The container's drag is closed above in either case; the widget is canceled here unless the
    // start of the drag already did it.
    if (!state.dragging || state.widget == state.dragContainer) {
        state.widget->touchCanceled(point);
    }
}

} // namespace ui
} // namespace engine
