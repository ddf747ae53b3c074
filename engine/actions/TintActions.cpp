/*
 * Shifts a node's colour linearly, either to a given colour or by signed amounts per channel.
 * Starting stores the node's colour, and each update works out red, green and blue from that
 * stored colour and the time fraction, so rounding in one step does not build up in the next. Both
 * kinds pass the channels through the same clamp and rounding.
 */
#include "engine/actions/TintActions.h"

#include "engine/base/Log.h"
#include "engine/nodes/Node.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace engine {

namespace {
std::uint8_t channel(float value)
{
    // Clamping comes before the narrowing cast, which would otherwise wrap 300 round to 44.
    // Halfway from 0 to 255 is 127.5, and lround makes that 128.
    return static_cast<std::uint8_t>(std::lround(std::min(255.0f, std::max(0.0f, value))));
}
} // namespace

TintTo* TintTo::create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return create(duration, Color3B(red, green, blue));
}

TintTo* TintTo::create(float duration, const Color3B& color)
{
    auto* a = new (std::nothrow) TintTo();
    if (!a) {
        return nullptr;
    }
    a->initWithDuration(duration);
    a->_to = color;
    a->autorelease();
    return a;
}

TintTo* TintTo::clone() const
{
    return TintTo::create(_duration, _to);
}

TintTo* TintTo::reverse() const
{
    logError("TintTo::reverse: a tint to a colour has no reverse");
    return nullptr;
}

void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintTo::update(float time)
{
    if (_target) {
        _target->setColor(Color3B(channel(_from.r + (static_cast<float>(_to.r) - _from.r) * time),
                                  channel(_from.g + (static_cast<float>(_to.g) - _from.g) * time),
                                  channel(_from.b + (static_cast<float>(_to.b) - _from.b) * time)));
    }
}

TintBy* TintBy::create(float duration, short deltaRed, short deltaGreen, short deltaBlue)
{
    auto* a = new (std::nothrow) TintBy();
    if (!a) {
        return nullptr;
    }
    a->initWithDuration(duration);
    a->_deltaR = deltaRed;
    a->_deltaG = deltaGreen;
    a->_deltaB = deltaBlue;
    a->autorelease();
    return a;
}

TintBy* TintBy::clone() const
{
    return TintBy::create(_duration, _deltaR, _deltaG, _deltaB);
}

TintBy* TintBy::reverse() const
{
    // Negating a short yields an int, hence the casts. Run afterwards, the reverse works from the
    // clamped colour: 200 plus 100 stops at 255, and the way back ends at 155.
    return TintBy::create(_duration, static_cast<short>(-_deltaR), static_cast<short>(-_deltaG),
                          static_cast<short>(-_deltaB));
}

void TintBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintBy::update(float time)
{
    if (_target) {
        // A start of 200 with a delta of -100 gives 150 at time 0.5.
        _target->setColor(Color3B(channel(_from.r + _deltaR * time), channel(_from.g + _deltaG * time),
                                  channel(_from.b + _deltaB * time)));
    }
}

} // namespace engine
