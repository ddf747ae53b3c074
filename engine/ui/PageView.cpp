/*
 * Turns pages by moving one container panel sideways inside the view. Page i sits at i times the
 * view's width in the container, so placing the container at minus the width times _current brings
 * that page into sight. Adding, removing and resizing go through layoutPages(), which ends by
 * restoring that position. A drag moves the container freely, and dragEnded() then picks a page
 * and lets scrollToPage() settle it and tell the listener.
 */
#include "engine/ui/PageView.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace ui {

namespace {

constexpr float kDragThreshold = 8.0f;
// How far, as a share of the view's width, a drag must go to turn a page.
constexpr float kTurnFraction = 0.2f;

} // namespace

bool PageView::init()
{
    if (!Panel::init()) {
        return false;
    }
    setTouchEnabled(true);
    _pages = Panel::create();
    if (!_pages) {
        return false;
    }
    // Z-order -1 puts the pages under widgets added to the view at 0 or above.
    Panel::addChild(_pages, -1, kInvalidTag);
    return true;
}

void PageView::addPage(Widget* page)
{
    // A page that already has a parent is ignored rather than moved.
    if (!page || page->getParent()) {
        return;
    }
    _pages->addChild(page);
    layoutPages();
}

void PageView::removePage(Widget* page)
{
    if (page && page->getParent() == _pages) {
        _pages->removeChild(page);
        // The index is brought into range before the layout uses it: removing the last of three
        // pages while on index 2 gives 1. The listener is not told.
        _current = std::min(_current, getPageCount() ? getPageCount() - 1 : 0);
        layoutPages();
    }
}

void PageView::removeAllPages()
{
    _pages->removeAllChildren();
    _current = 0;
    layoutPages();
}

std::vector<Widget*> PageView::getPages() const
{
    std::vector<Widget*> pages;
    for (Node* child : _pages->getChildren()) {
        if (auto* widget = dynamic_cast<Widget*>(child)) {
            pages.push_back(widget);
        }
    }
    return pages;
}

std::size_t PageView::getPageCount() const { return getPages().size(); }

void PageView::scrollToPage(std::size_t index)
{
    const std::size_t count = getPageCount();
    const std::size_t target = count == 0 ? 0 : std::min(index, count - 1);
    // Settling back on the same page still moves the container into place but does not call the
    // listener.
    const bool changed = target != _current;
    _current = target;
    showCurrentPage();
    if (changed && _listener) {
        RefPtr<PageView> keepAlive(this);
        PageTurnListener listener = _listener;
        listener(this);
    }
}

void PageView::setContentSize(const Size& size)
{
    Panel::setContentSize(size);
    // There is no container to lay out until init() has created it.
    if (_pages) {
        layoutPages();
    }
}

Widget* PageView::getChildByName(const std::string& name) const
{
    if (Widget* overlay = Widget::getChildByName(name)) {
        return overlay;
    }
    return _pages->Widget::getChildByName(name);
}

void PageView::layoutPages()
{
    const Size view = getContentSize();
    const std::vector<Widget*> pages = getPages();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        pages[i]->setAnchorPoint(Vec2(0, 0));
        pages[i]->setPosition(Vec2(view.width * static_cast<float>(i), 0));
    }
    _pages->setContentSize(Size(view.width * static_cast<float>(std::max<std::size_t>(pages.size(), 1)), view.height));
    showCurrentPage();
}

void PageView::showCurrentPage() { _pages->setPosition(Vec2(-getContentSize().width * static_cast<float>(_current), 0)); }

bool PageView::wantsDrag(const Vec2& startWorld, const Vec2& nowWorld) const
{
    const Vec2 delta = convertToNodeSpace(nowWorld) - convertToNodeSpace(startWorld);
    return std::fabs(delta.x) > kDragThreshold && getPageCount() > 1;
}

void PageView::dragMoved(const Vec2& worldPoint, const Vec2& previousWorldPoint)
{
    const float dx = convertToNodeSpace(worldPoint).x - convertToNodeSpace(previousWorldPoint).x;
    const float width = getContentSize().width;
    // With three pages 400 wide this is -800, so the container may travel from -1000 to 200.
    const float lowest = -width * static_cast<float>(getPageCount() ? getPageCount() - 1 : 0);
    // Half a page of give past the first and last pages.
    const float x = std::clamp(_pages->getPositionX() + dx, lowest - width / 2, width / 2);
    _pages->setPositionX(x);
}

void PageView::dragEnded(const Vec2&)
{
    const float width = getContentSize().width;
    if (width <= 0) {
        showCurrentPage();
        return;
    }
    // Distance from the current page's resting place. At width 400 on page 1, a container at -490
    // gives -90, which is past the -80 limit, so page 2 follows if there is one.
    const float offset = _pages->getPositionX() + width * static_cast<float>(_current);
    std::size_t next = _current;
    if (offset < -width * kTurnFraction && _current + 1 < getPageCount()) {
        next = _current + 1;
    } else if (offset > width * kTurnFraction && _current > 0) {
        next = _current - 1;
    }
    scrollToPage(next);
}

void PageView::describe(nlohmann::json& out) const
{
    Panel::describe(out);
    out["page"] = _current;
    out["pageCount"] = getPageCount();
}

} // namespace ui
} // namespace engine
