#pragma once
// A clipped view onto a larger inner container. Widgets added to the view go
// into the inner container; a drag along the scroll direction moves it, and
// the UI layer then cancels the touch of the cell the finger went down on.
#include "engine/formats/layout/LayoutData.h"
#include "engine/ui/Panel.h"

namespace engine {
namespace ui {

using ScrollDirection = layout::ScrollDirection;

class ScrollView : public Panel {
public:
    ENGINE_CREATE_FUNC(ScrollView)
    bool init() override;
    const char* getKindName() const override { return "scrollView"; }

    Panel* getInnerContainer() const { return _inner; }
    // Never smaller than the view. Keeps the top edge in place for vertical
    // (and non-scrolling) views and the left edge for horizontal ones.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    // The view's own size; the inner container grows to it when smaller.
    void setContentSize(const Size& size) override;
    void setSize(const Size& size) { setContentSize(size); }

    void setDirection(ScrollDirection direction) { _direction = direction; }
    ScrollDirection getDirection() const { return _direction; }
    void setBounceEnabled(bool enabled) { _bounce = enabled; }
    bool isBounceEnabled() const { return _bounce; }

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();

    // Children go to the inner container.
    void addChild(Node* child, int zOrder = 0, int tag = kInvalidTag) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    Node* getContentParent() override { return _inner; }

    bool isClippingEnabled() const override { return true; }

    bool isDragContainer() const override { return true; }
    bool wantsDrag(const Vec2& startWorld, const Vec2& nowWorld) const override;
    void dragBegan(const Vec2& worldPoint) override;
    void dragMoved(const Vec2& worldPoint, const Vec2& previousWorldPoint) override;
    void dragEnded(const Vec2& worldPoint) override;
    bool isBouncingBack() const;

    void describe(nlohmann::json& out) const override;

protected:
    ScrollView() = default;

private:
    // The inner container's lowest and highest positions.
    Vec2 minOffset() const;
    Vec2 clampOffset(const Vec2& offset) const;
    void bounceBack(float dt);

    Panel* _inner = nullptr;  // a child of the view
    ScrollDirection _direction = ScrollDirection::Vertical;
    bool _bounce = false;
};

} // namespace ui
} // namespace engine
