/*
 * Plays a flash on a child sprite whenever the node enters the scene. The child runs its frames
 * once and removes itself, while this node stays. No flag guards the start, so entering again
 * gives a new flash.
 */
#include "effects/GeneralEffect.h"

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/CallbackActions.h"
#include "engine/actions/TimingActions.h"
#include "engine/base/Log.h"

void GeneralEffect::onEnter()
{
    engine::Sprite::onEnter();
    engine::Sprite* flash = engine::Sprite::create("tongyong_00.png");
    if (!flash) {
        engine::logError("GeneralEffect: no picture tongyong_00.png; the flash shows nothing");
        return;
    }
    const engine::Size size = flash->getContentSize();
    flash->setPosition(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    addChild(flash);
    engine::Animation* animation = engine::Animation::create();
    for (const char* frame : {"tongyong_01.png", "tongyong_02.png", "tongyong_03.png", "tongyong_04.png",
                              "tongyong_05.png"})
        animation->addSpriteFrameWithFileName(frame);
    animation->setDelayPerUnit(0.1f);
    // The flash is removed right after its last frame, 0.5 s after the start, so there is no point
    // in putting the first picture back.
    animation->setRestoreOriginalFrame(false);
    flash->runAction(engine::Sequence::create(engine::Animate::create(animation),
                                              engine::CallFuncN::create([](engine::Node* node) {
                                                  // The node passed in is the flash, because the
                                                  // sequence runs on it and not on this object.
                                                  node->removeFromParent();
                                              })));
}

void GeneralEffect::onExit()
{
    stopAllActions();
    engine::Sprite::onExit();
}
