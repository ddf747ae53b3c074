/*
 * Turns touches on one on-screen button into player commands. A touch goes from onTouchBegan to
 * doAction, which looks the command up by kind and hands it to the stage layer; fire only marks
 * itself held there, and update repeats its command. The skill button also carries a gauge:
 * setProgressPercent raises it, and update unlocks the button at 100 and can later drain it. The
 * stage layer must be published before a button is created.
 */
#include "RHGameControl/HButton.h"

#include "RHGameLayer/GameMainScene.h"
#include "RHGameLayer/SceneLayer.h"
#include "actors/ActorTypes.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Indexed by kind, like the icon table below, so both must keep the same order; initContorl
// rejects a kind outside 0 to 3 before either is read.
constexpr int kCommandForKind[] = {ACTION_JUMP, ACTION_FIRE, ACTION_SKILL, ACTION_CAST};
constexpr const char* kIconForKind[] = {"jump_icon.png", "fire_icon.png", "skill_icon.png", "cast_icon.png"};
constexpr int kGaugeActionTag = 1;

} // namespace

HButton* HButton::createContorlMenu(engine::Node*, int kind, bool noRescale)
{
    auto* button = new (std::nothrow) HButton();
    if (button && button->initContorl(kind, noRescale)) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

bool HButton::initContorl(int kind, bool noRescale)
{
    if (!initWithColor(engine::Color4B(0, 0, 0, 0), 0, 0)) return false;
    if (kind < 0 || kind > 3) {
        engine::logError("HButton: unknown button kind %d", kind);
        return false;
    }
    _kind = kind;
    _noRescale = noRescale;
    // Fetched once and kept. If it is null here, doAction still records the command but hands it
    // to nobody.
    _sceneLayer = GameMainScene::getSceneLayer();

    _sprite = engine::Sprite::create(kind == 2 ? "untouch_button.png" : "act_button.png");
    if (kind == 2) _readySprite = engine::Sprite::create("act_button.png");
    if (!_sprite) {
        engine::assertFailed("button sprite is null,please Inspection!", "Classes/RHGameControl/HButton", "initContorl", 85);
    }
    const engine::Size face = _sprite ? _sprite->getContentSize() : engine::Size();
    const engine::Vec2 centre(face.width * 0.5f, face.height * 0.5f);
    if (_sprite) {
        // The scale falls as the window widens: 1600 wide gives 800 / 1600 = 0.5.
        if (!noRescale) _sprite->setScale(800.0f / engine::Director::shared().getWinSize().width);
        _sprite->setPosition(centre);
        addChild(_sprite);
    }
    if (kind == 2) {
        if (_readySprite) {
            _readySprite->setPosition(centre);
            addChild(_readySprite);
        }
        showReady(false);
        engine::Sprite* background = engine::Sprite::create("act_bg.png");
        if (background) {
            background->setPosition(centre);
            addChild(background);
        }
        if (engine::Sprite* bar = engine::Sprite::create("act_bar.png")) {
            _gauge = engine::ProgressTimer::create(bar);
        }
        if (_gauge) {
            _gauge->setType(engine::ProgressTimer::Type::Radial);
            _gauge->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            _gauge->setPosition(centre);
            _gauge->setPercentage(0);
            addChild(_gauge, 0, kGaugeTag);
        }
        setContentSize(background ? background->getContentSize() : face);
        // The skill starts locked; update unlocks it once the gauge shows 100.
        _buttonTouch = false;
    } else {
        setContentSize(face);
        _buttonTouch = true;
    }

    scheduleUpdate();
    if (engine::Sprite* icon = engine::Sprite::create(kIconForKind[kind])) {
        icon->setPosition(centre);
        addChild(icon);
    }
    _activeTouch = true;
    setTouchEnabled(true);
    return true;
}

void HButton::onExit()
{
    unscheduleUpdate();
    // The gauge code tests this pointer first, so late calls after the exit do not touch the
    // gauge, and getGaugePercent returns 0.
    _gauge = nullptr;
    setTouchEnabled(false);
    engine::LayerColor::onExit();
}

void HButton::showReady(bool ready)
{
    if (_sprite) _sprite->setVisible(!ready);
    if (_readySprite) _readySprite->setVisible(ready);
}

bool HButton::isReadyShown() const
{
    return _readySprite && _readySprite->isVisible();
}

float HButton::getGaugePercent() const
{
    return _gauge ? _gauge->getPercentage() : 0;
}

void HButton::animateGaugeTo(float target)
{
    if (!_gauge) return;
    // The target is kept apart from what is shown. With 10 shown and a target of 30, adding 50
    // sets the target to 80 and animates from 10 to 80.
    _gaugeTarget = target;
    // The gauge animates toward the sum of everything added, so energy that
    // arrives during an animation is not lost to the one before it.
    _gauge->stopActionByTag(kGaugeActionTag);
    engine::Action* move = engine::ProgressFromTo::create(0.2f, _gauge->getPercentage(), target);
    move->setTag(kGaugeActionTag);
    _gauge->runAction(move);
}

void HButton::setProgressPercent(int delta)
{
    if (!_gauge) return;
    // Capped at the top only: a target of 90 plus 20 gives 100, not 110.
    animateGaugeTo(std::min(_gaugeTarget + static_cast<float>(delta), 100.0f));
}

void HButton::resetEnergy()
{
    if (_gauge) {
        // A running animation would write its own percentage over the zero on its next step, so it
        // is stopped first.
        _gauge->stopActionByTag(kGaugeActionTag);
        _gauge->setPercentage(0);
    }
    _gaugeTarget = 0;
    _buttonTouch = false;
}

void HButton::doAction()
{
    if (!_pressed) return;
    _lastAction = kCommandForKind[_kind];
    if (_sceneLayer) _sceneLayer->doUserAction(_lastAction);
}

void HButton::update(float)
{
    if (_kind == 1) {
        // Fire sends its command from here alone, once per frame, as long as both flags hold.
        if (_pressed && _fireHeld) doAction();
        return;
    }
    if (_kind != 2 || !_gauge) return;
    if (_gauge->getPercentage() >= 100) {
        _buttonTouch = true;
        showReady(true);
        // Counts frames spent full. The equality test starts the drain on the 600th, about ten
        // seconds at 60 frames a second.
        _fullFrames += 1;
        if (_fullFrames == kFullHoldFrames && !_draining) _draining = true;
    }
    if (_draining) {
        _drainFrames += 1;
        if (_drainFrames == kDrainStepFrames) {
            _drainFrames = 0;
            // One point goes every 60 frames, so draining from 100 to 40 without new energy takes
            // 60 steps, or about 3600 frames.
            animateGaugeTo(std::max(_gaugeTarget - 1, 0.0f));
        }
        // The cast drops the fraction, so 40.9 already counts as 40 and locks the skill.
        if (static_cast<int>(_gauge->getPercentage()) <= 40) {
            showReady(false);
            _buttonTouch = false;
            _draining = false;
        }
    }
}

bool HButton::onTouchBegan(engine::Touch* touch)
{
    if (!_activeTouch || !_buttonTouch) return false;
    _pressed = true;
    if (!_sprite) return false;
    engine::Rect box = _sprite->boundingBox();
    // The sprite's box is relative to this layer; adding the layer's position lets it be compared
    // with the touch location.
    box.origin += getPosition();
    if (!box.containsPoint(touch->getLocation())) return false;
    _sprite->setScale(1.2f);
    if (_kind == 2) showReady(false);
    if (_kind == 1) {
        _fireHeld = true;
        return true;
    }
    doAction();
    return true;
}

void HButton::onTouchMoved(engine::Touch*)
{
    // A sliding finger ends the press for the other kinds, while fire goes on shooting.
    if (_kind != 1) _pressed = false;
}

void HButton::onTouchEnded(engine::Touch*)
{
    // One press uses up the unlock, but update grants it again on the next frame if the gauge
    // still shows 100, so spending the energy takes a call to resetEnergy.
    if (_kind == 2) _buttonTouch = false;
    _pressed = false;
    _fireHeld = false;
    if (_sprite) _sprite->setScale(1.0f);
    _lastAction = -1;
}

void HButton::onTouchCancelled(engine::Touch* touch)
{
    onTouchEnded(touch);
}
