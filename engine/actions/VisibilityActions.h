#pragma once
// Visibility: blinking over a duration, and instant show / hide.
#include "engine/actions/Action.h"

namespace engine {

// `blinks` on-off cycles; the node's visibility from before the blink is put
// back when it ends or is stopped.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int blinks);
    Blink* clone() const override;
    Blink* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;
    void stop() override;

protected:
    Blink() = default;
    int _blinks = 1;
    bool _originalVisible = true;
};

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;
    ActionInstant* reverse() const override;
    void update(float time) override;

protected:
    Show() = default;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override;
    ActionInstant* reverse() const override;
    void update(float time) override;

protected:
    Hide() = default;
};

} // namespace engine
