#pragma once
// Position actions: move, jump and Bézier, each "by" (relative) and "to".
//
// They stack: every step adds only the change since the action's previous
// step to the node's current position, so concurrent position actions and
// positions set by game code add up. A "to" action fixes its total change
// from the position it starts at.
#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    MoveBy() = default;
    Vec2 _delta;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo* clone() const override;
    MoveTo* reverse() const override;  // none: logs, null
    void startWithTarget(Node* target) override;

protected:
    MoveTo() = default;
    Vec2 _endPosition;
};

// `jumps` arcs of the given height while travelling by `delta`.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    JumpBy() = default;
    Vec2 _delta;
    float _height = 0;
    int _jumps = 1;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override;
    JumpTo* reverse() const override;  // none: logs, null
    void startWithTarget(Node* target) override;

protected:
    JumpTo() = default;
    Vec2 _endPosition;
};

// A cubic Bézier from the start through two control points to the end.
struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

// Control points and end relative to the start position.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    BezierBy* clone() const override;
    BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    BezierBy() = default;
    BezierConfig _config;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

// Control points and end in the parent's space.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    BezierTo* clone() const override;
    BezierTo* reverse() const override;  // none: logs, null
    void startWithTarget(Node* target) override;

protected:
    BezierTo() = default;
    BezierConfig _toConfig;
};

} // namespace engine
