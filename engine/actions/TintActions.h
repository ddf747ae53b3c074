#pragma once
// Colour actions; they set absolute colours. TintTo with duration 0 is the
// instant colour set: it takes effect on its single step.
#include "engine/actions/Action.h"
#include "engine/base/Color.h"

namespace engine {

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    static TintTo* create(float duration, const Color3B& color);
    TintTo* clone() const override;
    TintTo* reverse() const override;  // none: logs, null
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    TintTo() = default;
    Color3B _to;
    Color3B _from;
};

// Adds the deltas to the colour at start; results clamp to 0–255, so a
// reverse started from a colour changed meanwhile never wraps around.
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, short deltaRed, short deltaGreen, short deltaBlue);
    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    TintBy() = default;
    short _deltaR = 0, _deltaG = 0, _deltaB = 0;
    Color3B _from;
};

} // namespace engine
