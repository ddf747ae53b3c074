/*
 * Scrolls by moving an inner panel that holds the children. Its position is the scroll offset:
 * with y pointing up, 0 shows the bottom or left end, and the negative limit from minOffset()
 * shows the top or right end. Drags move the panel, optionally past an end, and a scheduled
 * bounceBack() then brings it home. Resizing, dragging and bouncing measure against the same
 * limits, and setInnerContainerSize() keeps the panel at least as large as the view.
 */
#include "engine/ui/ScrollView.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace ui {

namespace {

constexpr float kDragThreshold = 8.0f;
const char* const kBounceKey = "ScrollView.bounceBack";

} // namespace

bool ScrollView::init()
{
    if (!Panel::init()) {
        return false;
    }
    setTouchEnabled(true);
    _inner = Panel::create();
    if (!_inner) {
        return false;
    }
    // The base version is called because this class's addChild() would try to put the panel into
    // itself.
    Panel::addChild(_inner, 0, kInvalidTag);
    return true;
}

const Size& ScrollView::getInnerContainerSize() const { return _inner->getContentSize(); }

void ScrollView::setContentSize(const Size& size)
{
    Panel::setContentSize(size);
    // Runs the size through its lower limit again, since a larger view may need a larger inner
    // panel.
    if (_inner) {
        setInnerContainerSize(_inner->getContentSize());
    }
}

void ScrollView::setInnerContainerSize(const Size& requested)
{
    const Size view = getContentSize();
    const Size size(std::max(requested.width, view.width), std::max(requested.height, view.height));
    const Vec2 old = _inner->getPosition();
    const float oldTop = old.y + _inner->getContentSize().height;
    _inner->setContentSize(size);
    // The left edge stays where it was in every direction; vertical and
    // non-scrolling views keep their top edge too, so the first rows stay
    // in sight as rows are added.
    Vec2 position(old.x, old.y);
    // In a 300 high view, growing the panel from 300 to 500 at y = 0 keeps the top at 300 and
    // moves y to -200.
    if (_direction != ScrollDirection::Horizontal) {
        position.y = oldTop - size.height;
    }
    _inner->setPosition(clampOffset(position));
}

Vec2 ScrollView::minOffset() const
{
    const Size view = getContentSize();
    const Size inner = _inner->getContentSize();
    // Capped at 0 because std::clamp in clampOffset() needs a low end that does not exceed the
    // high one.
    return Vec2(std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height));
}

Vec2 ScrollView::clampOffset(const Vec2& offset) const
{
    const Vec2 low = minOffset();
    return Vec2(std::clamp(offset.x, low.x, 0.0f), std::clamp(offset.y, low.y, 0.0f));
}

void ScrollView::jumpToTop() { _inner->setPositionY(minOffset().y); }
void ScrollView::jumpToBottom() { _inner->setPositionY(0); }
void ScrollView::jumpToLeft() { _inner->setPositionX(0); }
void ScrollView::jumpToRight() { _inner->setPositionX(minOffset().x); }

void ScrollView::addChild(Node* child, int zOrder, int tag)
{
    // Children added before the inner panel exists go to the view itself.
    if (!_inner) {
        Panel::addChild(child, zOrder, tag);
        return;
    }
    _inner->addChild(child, zOrder, tag);
}

void ScrollView::removeChild(Node* child, bool cleanup)
{
    // A request to remove the inner panel itself is ignored, as the other methods depend on it.
    if (child && child->getParent() == _inner) {
        _inner->removeChild(child, cleanup);
    } else if (child != _inner) {
        Panel::removeChild(child, cleanup);
    }
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup)
{
    if (_inner) {
        _inner->removeAllChildrenWithCleanup(cleanup);
    }
}

bool ScrollView::wantsDrag(const Vec2& startWorld, const Vec2& nowWorld) const
{
    const Vec2 delta = convertToNodeSpace(nowWorld) - convertToNodeSpace(startWorld);
    switch (_direction) {
    case ScrollDirection::Vertical: return std::fabs(delta.y) > kDragThreshold;
    case ScrollDirection::Horizontal: return std::fabs(delta.x) > kDragThreshold;
    case ScrollDirection::None: return false;
    }
    return false;
}

// A new drag takes over from a running bounce; otherwise both would move the panel.
void ScrollView::dragBegan(const Vec2&) { unschedule(kBounceKey); }

void ScrollView::dragMoved(const Vec2& worldPoint, const Vec2& previousWorldPoint)
{
    if (_direction == ScrollDirection::None) {
        return;
    }
    const Vec2 delta = convertToNodeSpace(worldPoint) - convertToNodeSpace(previousWorldPoint);
    Vec2 position = _inner->getPosition();
    const Vec2 clamped = clampOffset(position);
    const bool outside = position != clamped;
    // Past an end a bouncing list follows the finger at half speed.
    const float factor = _bounce && outside ? 0.5f : 1.0f;
    if (_direction == ScrollDirection::Vertical) {
        position.y += delta.y * factor;
    } else {
        position.x += delta.x * factor;
    }
    if (_bounce) {
        const Size view = getContentSize();
        const Vec2 low = minOffset();
        const Vec2 slack(view.width / 3, view.height / 3);
        // For a view 300 high and content 500 high, y may range from -300 to 100 during a drag.
        position.x = std::clamp(position.x, low.x - slack.x, slack.x);
        position.y = std::clamp(position.y, low.y - slack.y, slack.y);
    } else {
        position = clampOffset(position);
    }
    _inner->setPosition(position);
}

void ScrollView::dragEnded(const Vec2&)
{
    // A panel released within its limits stays where it is, and no timer is started.
    if (_inner->getPosition() != clampOffset(_inner->getPosition())) {
        schedule([this](float dt) { bounceBack(dt); }, kBounceKey);
    }
}

bool ScrollView::isBouncingBack() const { return isScheduled(kBounceKey); }

void ScrollView::bounceBack(float dt)
{
    const Vec2 target = clampOffset(_inner->getPosition());
    const Vec2 position = _inner->getPosition();
    // Closes most of the gap in about a fifth of a second at any frame rate.
    const float keep = std::pow(0.5f, std::max(dt, 0.0f) * 30.0f);
    // A step of 1/60 s keeps about 0.71 of the gap, and 0.2 s in total keeps 1/64 of it.
    Vec2 next = target + (position - target) * keep;
    // The gap shrinks by a factor and would only creep towards zero, so the last half unit is
    // jumped and the timer ends.
    if (next.distance(target) < 0.5f) {
        next = target;
        unschedule(kBounceKey);
    }
    _inner->setPosition(next);
}

void ScrollView::describe(nlohmann::json& out) const
{
    Panel::describe(out);
    const Size inner = _inner->getContentSize();
    out["innerWidth"] = inner.width;
    out["innerHeight"] = inner.height;
    out["offset"] = {_inner->getPositionX(), _inner->getPositionY()};
}

} // namespace ui
} // namespace engine
