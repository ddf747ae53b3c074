#pragma once
// The about screen: a few information pages turned by dragging, with a
// "current / count" counter, and a Home button back to the hub.
#include "engine/nodes/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class Scene;
namespace ui {
class Label;
class PageView;
}
}

class AboutLayer : public engine::Layer {
public:
    static constexpr const char* kLayoutFile = "info.json";

    ENGINE_CREATE_FUNC(AboutLayer)
    // A new scene holding a new about screen (autoreleased), or null.
    static engine::Scene* scene();

    bool init() override;
    const char* getKindName() const override { return "AboutLayer"; }
    void onEnter() override;

    void buildAll();
    // Updates the counter after a page turn.
    void pageViewCallBack(engine::ui::PageView* sender);
    // "HomeButton": back to the hub on the first touch event, touch began
    // included.
    void buttonClicked(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    // The back key: the exit confirmation.
    void keyBackClicked() override;

    int getPageCount() const { return _pageCount; }
    int getCurrentPage() const { return _currentPage; }

protected:
    AboutLayer() = default;

private:
    void showCounter();

    engine::ui::PageView* _pageView = nullptr;  // inside the layout tree
    engine::ui::Label* _prompt = nullptr;       // inside the layout tree
    int _pageCount = 0;
    int _currentPage = 1;
    bool _built = false;
    bool _leaving = false;
};
