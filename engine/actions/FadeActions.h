#pragma once
// Opacity actions; they set absolute values.
#include "engine/actions/Action.h"

#include <cstdint>

namespace engine {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    FadeTo* clone() const override;
    FadeTo* reverse() const override;  // none: logs, null
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    FadeTo() = default;
    std::uint8_t _toOpacity = 255;
    std::uint8_t _fromOpacity = 255;
};

// To full opacity; the reverse is a fade out.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;

protected:
    FadeIn() = default;
};

// To zero opacity; the reverse is a fade in.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;

protected:
    FadeOut() = default;
};

} // namespace engine
