/*
 * Follows a finger with a thumb sprite and turns the thumb's place into a run command. The touch
 * handlers only set a target, held within the radius; update eases the thumb toward it, takes the
 * bearing from the centre and passes the resulting command to the stage layer. In follow mode the
 * centre is wherever the finger lands and the stick is hidden between touches; otherwise the
 * centre stays fixed.
 */
#include "RHGameControl/HRocker.h"

#include "RHGameLayer/SceneLayer.h"
#include "actors/ActorTypes.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/nodes/Sprite.h"

#include <cmath>
#include <new>

HRocker* HRocker::HRockerWithCenter(SceneLayer* sceneLayer, const engine::Vec2& centre, float radius,
                                    engine::Sprite* thumb, engine::Sprite* base, bool followMode, bool noRescale)
{
    auto* rocker = new (std::nothrow) HRocker();
    if (rocker && rocker->initWithCenter(sceneLayer, centre, radius, thumb, base, followMode, noRescale)) {
        rocker->autorelease();
        return rocker;
    }
    delete rocker;
    return nullptr;
}

bool HRocker::initWithCenter(SceneLayer* sceneLayer, const engine::Vec2& centre, float radius, engine::Sprite* thumb,
                             engine::Sprite* base, bool followMode, bool noRescale)
{
    if (!initWithColor(engine::Color4B(0, 0, 0, 0), 0, 0)) return false;
    _sceneLayer = sceneLayer;
    _centre = centre;
    _radius = radius;
    if (!noRescale) {
        const float s = 800.0f / engine::Director::shared().getWinSize().width;
        if (thumb) thumb->setScale(s);
        if (base) base->setScale(s);
        // Centre and radius shrink or grow with the sprites so that the touch area still matches
        // what is drawn.
        _centre = _centre * s;
        _radius = _radius * s;
    }
    _followMode = followMode;
    _activeTouch = false;
    // Follow mode drops the given centre, because onTouchBegan sets a new one for each touch.
    if (_followMode) _centre = engine::Vec2();
    _target = _centre;
    _thumb = thumb;
    _base = base;
    if (_base) {
        _base->setPosition(_centre);
        addChild(_base, 0, kBaseTag);
        setContentSize(_base->getContentSize());
    }
    if (_thumb) {
        _thumb->setPosition(_centre);
        addChild(_thumb, 1);
    }
    if (_followMode) setVisible(false);

    setTouchEnabled(true);
    _activeTouch = true;
    scheduleUpdate();
    return true;
}

void HRocker::onExit()
{
    unscheduleUpdate();
    setTouchEnabled(false);
    engine::LayerColor::onExit();
}

engine::Vec2 HRocker::getThumbPosition() const
{
    return _thumb ? _thumb->getPosition() : _centre;
}

float HRocker::bearingForOffset(float dx, float dy)
{
    constexpr double kDegrees = 180.0 / 3.14159265358979323846;
    const double ax = std::fabs(dx);
    const double ay = std::fabs(dy);
    // Each quadrant measures its angle from the axis where it begins, going clockwise, then adds
    // that axis's bearing. An offset of (3, 1) gives about 71.6; (3, -1) gives about 18.4 + 90 =
    // 108.4.
    if (dx > 0 && dy > 0) return static_cast<float>(std::atan2(ax, ay) * kDegrees);
    if (dx > 0 && dy < 0) return static_cast<float>(std::atan2(ay, ax) * kDegrees) + 90;
    if (dx < 0 && dy < 0) return static_cast<float>(std::atan2(ax, ay) * kDegrees) + 180;
    if (dx < 0 && dy > 0) return static_cast<float>(std::atan2(ay, ax) * kDegrees) + 270;
    // Exactly on an axis the thumb points straight that way; only the
    // centre itself has no bearing.
    if (dy == 0 && dx > 0) return 90;
    if (dy == 0 && dx < 0) return 270;
    if (dx == 0 && dy < 0) return 180;
    if (dx == 0 && dy > 0) return 0;
    return 361;
}

int HRocker::actionForBearing(float e, int& downCooldown)
{
    // The sectors are right from 45, down from 135, left from 215 and stand from 315, each
    // including its lower bound. The 361 of a centred thumb passes every test and reaches the
    // final stand.
    if (e < 45 || (e >= 315 && e <= 360)) return ACTION_STAND;
    if (e < 135) return ACTION_RIGHT;
    if (e < 215) {
        // After a drop the count restarts at 0 and update adds one per frame, so a stick held down
        // drops again on the 60th frame after. In between it stands.
        if (downCooldown >= kDownCooldownFrames) {
            downCooldown = 0;
            return ACTION_DOWN;
        }
        return ACTION_STAND;
    }
    if (e < 315) return ACTION_LEFT;
    return ACTION_STAND;
}

void HRocker::update(float)
{
    // Covers half of the remaining way each frame: 40 away becomes 20, then 10, then 5. The
    // command follows this eased position, not the finger.
    if (_thumb) _thumb->setPosition(_thumb->getPosition() + (_target - _thumb->getPosition()) * 0.5f);
    _downCooldown += 1;
    const engine::Vec2 thumb = getThumbPosition();
    _direction = actionForBearing(bearingForOffset(thumb.x - _centre.x, thumb.y - _centre.y), _downCooldown);
    // The direction is refreshed even during a conversation, but the stage layer gets it only once
    // the talk is over.
    if (_sceneLayer && _sceneLayer->getTalkOver()) _sceneLayer->doUserRun(_direction);
}

bool HRocker::onTouchBegan(engine::Touch* touch)
{
    if (!_activeTouch) return false;
    setVisible(true);
    const engine::Vec2 point = convertToNodeSpace(touch->getLocation());
    // A fixed stick refuses touches that start outside its radius; in follow mode any point will
    // do.
    if (!_followMode && point.distance(_centre) > _radius) return false;
    _target = point;
    if (_followMode) {
        _centre = point;
        if (_thumb) _thumb->setPosition(point);
        if (_base) _base->setPosition(point);
    }
    return true;
}

void HRocker::onTouchMoved(engine::Touch* touch)
{
    const engine::Vec2 point = convertToNodeSpace(touch->getLocation());
    const engine::Vec2 offset = point - _centre;
    const float distance = offset.length();
    // Beyond the radius the offset is shortened but keeps its direction: with radius 50, (60, 80)
    // is 100 long and becomes (30, 40). A zero offset takes the first branch, so nothing is
    // divided by zero.
    _target = distance <= _radius ? point : _centre + offset * (_radius / distance);
}

void HRocker::onTouchEnded(engine::Touch*)
{
    _target = _centre;
    if (_followMode) setVisible(false);
    // Placed at once rather than eased, since a thumb gliding home would keep its bearing and the
    // player would run on for some frames.
    if (_thumb) _thumb->setPosition(_centre);
    _downButtonClick = false;
}

void HRocker::onTouchCancelled(engine::Touch* touch)
{
    onTouchEnded(touch);
}
