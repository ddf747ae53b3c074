#pragma once
// What a targeted touch handler implements. Each finger is offered to the
// handlers one at a time; a handler that claims it in began receives its
// moved, ended and cancelled phases.
namespace engine {

class Touch;

class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;
    // True claims the touch.
    virtual bool onTouchBegan(Touch* touch) = 0;
    virtual void onTouchMoved(Touch*) {}
    virtual void onTouchEnded(Touch*) {}
    virtual void onTouchCancelled(Touch*) {}
};

} // namespace engine
