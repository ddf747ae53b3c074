/*
 * Plays a one-off explosion that ends itself. The first entry to the stage starts a sequence on
 * the layer: bomb adds the picture as a child and starts its frames, a delay runs, then the layer
 * leaves its parent. The delay does not depend on the picture having loaded.
 */
#include "actors/Bomb.h"

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/CallbackActions.h"
#include "engine/actions/TimingActions.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"

#include <string>

namespace {

// Suits single digits only: 3 gives baozha_03.png, but 10 would give baozha_010.png.
std::string frameName(int index)
{
    return "baozha_0" + std::to_string(index) + ".png";
}

} // namespace

bool Bomb::init()
{
    return initWithColor(engine::Color4B(0, 0, 0, 0), kSide, kSide);
}

void Bomb::onEnter()
{
    LayerColor::onEnter();
    // Entering again (moved to another parent) must not start a second life.
    if (_started) return;
    _started = true;
    runAction(engine::Sequence::create(engine::CallFunc::create([this] { bomb(); }),
                                       engine::DelayTime::create(kLifeSeconds),
                                       engine::CallFunc::create([this] {
                                           // Removal may drop the last reference while this lambda
                                           // is still running.
                                           engine::RefPtr<Bomb> keepAlive(this);
                                           removeFromParent();
                                       })));
}

void Bomb::bomb()
{
    if (_sprite) return;
    _sprite = engine::Sprite::create(frameName(0));
    if (!_sprite) {
        // The blast still happens and ends on time; only the picture is lost.
        engine::logError("Bomb: cannot load the explosion picture %s", frameName(0).c_str());
        return;
    }
    _sprite->setAnchorPoint(engine::Vec2(0, 0));
    addChild(_sprite);

    engine::Animation* animation = engine::Animation::create();
    for (int i = 0; i < kFrameCount; ++i)
        animation->addSpriteFrameWithFileName(frameName(i));  // the cache logs a missing frame
    animation->setDelayPerUnit(kFrameSeconds);
    animation->setRestoreOriginalFrame(true);
    // One pass takes 5 x 0.1 s = 0.5 s, the same as kLifeSeconds, so the endless repeat is cut off
    // after about one round.
    _sprite->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
}
