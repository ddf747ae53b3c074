#pragma once
// The layer that hosts widget trees and routes touches to them (a touch
// group). While on stage it is one targeted touch handler, priority 0,
// swallowing, that claims a touch only when it lands on a visible,
// touch-enabled widget — the topmost in drawing order. That widget gets
// began and moved, then ended when the finger lifts over it and canceled
// otherwise. When the widget lies in a scroll or page view, a drag past a
// few points goes to the view instead and the widget's touch is canceled.
#include "engine/nodes/Layer.h"
#include "engine/ui/Widget.h"

#include <map>
#include <string>

namespace engine {
namespace ui {

class UILayer : public Layer {
public:
    ENGINE_CREATE_FUNC(UILayer)
    // A new autoreleased layer holding the tree built from a layout file, not
    // yet added anywhere; root, when given, receives the tree. Null (root set
    // to null too) with one log line naming the file when the layout cannot
    // be read.
    static UILayer* createWithLayoutFile(const std::string& file, Widget** root = nullptr);
    bool init() override;
    const char* getKindName() const override { return "ui_layer"; }

    // Adds a tree root; null is ignored.
    void addWidget(Widget* root);
    void removeWidget(Widget* root);
    void clear();
    // First match, depth first, over the roots in drawing order.
    Widget* getWidgetByName(const std::string& name) const;
    Widget* getWidgetByTag(int tag) const;
    // The first root.
    Widget* getRootWidget() const;

    // The widget a touch at this world point would land on, or null.
    Widget* widgetAt(const Vec2& worldPoint) const;

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

protected:
    UILayer() = default;

private:
    struct TouchState {
        RefPtr<Widget> widget;
        RefPtr<Widget> dragContainer;  // the nearest scroll or page view, if any
        bool dragging = false;
    };

    std::map<int, TouchState> _touches;
};

} // namespace ui
} // namespace engine
