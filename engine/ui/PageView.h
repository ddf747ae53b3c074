#pragma once
// Pages side by side, one in view at a time; a horizontal drag turns them.
// Widgets added with addChild are drawn over the pages and do not turn.
#include "engine/ui/Panel.h"

#include <functional>
#include <vector>

namespace engine {
namespace ui {

class PageView : public Panel {
public:
    using PageTurnListener = std::function<void(PageView* sender)>;

    ENGINE_CREATE_FUNC(PageView)
    bool init() override;
    const char* getKindName() const override { return "pageView"; }

    // Pages take the view's size and are laid out left to right.
    void addPage(Widget* page);
    void removePage(Widget* page);
    void removeAllPages();
    std::vector<Widget*> getPages() const;
    std::size_t getPageCount() const;
    std::size_t getCurPageIndex() const { return _current; }
    // Shows the page at once; out-of-range indices are clamped. Calls the
    // page-turn listener when the page changes.
    void scrollToPage(std::size_t index);
    void addEventListener(PageTurnListener listener) { _listener = std::move(listener); }

    void setContentSize(const Size& size) override;
    void setSize(const Size& size) { setContentSize(size); }
    Widget* getChildByName(const std::string& name) const override;

    bool isClippingEnabled() const override { return true; }
    bool isDragContainer() const override { return true; }
    bool wantsDrag(const Vec2& startWorld, const Vec2& nowWorld) const override;
    void dragMoved(const Vec2& worldPoint, const Vec2& previousWorldPoint) override;
    void dragEnded(const Vec2& worldPoint) override;

    void describe(nlohmann::json& out) const override;

protected:
    PageView() = default;

private:
    void layoutPages();
    void showCurrentPage();

    Panel* _pages = nullptr;  // a child of the view holding the pages
    std::size_t _current = 0;
    PageTurnListener _listener;
};

} // namespace ui
} // namespace engine
