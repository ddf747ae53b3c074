/*
 * Shows a picture, loops a frame animation over it for a set time and then leaves its parent. The
 * names and the duration are read in onEnter(), which builds the sequence that calls execute() and
 * later disAppear(), so they must be set before the node is added. The frame count and delay are
 * read when execute() runs.
 */
#include "effects/CommonEffect.h"

#include "engine/actions/Animate.h"
#include "engine/actions/CallbackActions.h"
#include "engine/actions/TimingActions.h"
#include "engine/base/Log.h"

#include <cstdio>

bool CommonEffect::init()
{
    if (!engine::Layer::init()) return false;
    // A default that setDuration() replaces; it has to be called after create(), which runs
    // init().
    _duration = 0.1f;
    return true;
}

std::string CommonEffect::frameName(const std::string& animationTexName, int frame)
{
    char number[16];
    std::snprintf(number, sizeof number, "_0%d.png", frame);
    return animationTexName + number;
}

void CommonEffect::onEnter()
{
    engine::Layer::onEnter();
    if (_started || _animationTexName.empty() || _spriteTexName.empty()) return;
    _sprite = engine::Sprite::create(_spriteTexName);
    if (!_sprite) {
        engine::logError("CommonEffect: no picture %s; the effect shows nothing", _spriteTexName.c_str());
        return;
    }
    // Set only once the picture has loaded, so an entry that failed or lacked a name can be tried
    // again the next time the node enters.
    _started = true;
    setContentSize(_sprite->getContentSize());
    _sprite->setAnchorPoint(engine::Vec2(0, 0));
    _sprite->setPosition(engine::Vec2(0, 0));
    addChild(_sprite);
    runAction(engine::Sequence::create(engine::CallFunc::create([this] { execute(); }),
                                       engine::DelayTime::create(_duration),
                                       engine::CallFunc::create([this] { disAppear(); })));
}

void CommonEffect::execute()
{
    if (!_sprite) return;
    _animation.reset(engine::Animation::create());
    // Frames count from 0: a count of 3 with the name "bite" asks for bite_00.png, bite_01.png and
    // bite_02.png.
    for (int i = 0; i < _framesCount; ++i) _animation->addSpriteFrameWithFileName(frameName(_animationTexName, i));
    _animation->setDelayPerUnit(_delay);
    _animation->setRestoreOriginalFrame(true);
    _sprite->runAction(engine::RepeatForever::create(engine::Animate::create(_animation.get())));
}

void CommonEffect::disAppear() { removeFromParent(); }
