#pragma once
// Percentage actions for nodes that implement PercentageNode (the radial
// progress bar). They set absolute values, so with several running on one
// node the one stepped last in a frame wins.
#include "engine/actions/Action.h"

namespace engine {

class PercentageNode;

class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;
    // Logs and does nothing when the target shows no percentage.
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    ProgressFromTo() = default;
    float _from = 0;
    float _to = 100;
    PercentageNode* _percentageTarget = nullptr;
};

// From the percentage at start.
class ProgressTo : public ProgressFromTo {
public:
    static ProgressTo* create(float duration, float toPercentage);
    ProgressTo* clone() const override;
    ProgressTo* reverse() const override;  // none: logs, null
    void startWithTarget(Node* target) override;

protected:
    ProgressTo() = default;
};

} // namespace engine
