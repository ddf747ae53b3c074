/*
 * Builds the boss warning the first time it enters, sets it moving, and removes itself once a
 * delay of kShowSeconds has run. A missing image only leaves out its sprite; the timer runs
 * regardless.
 */
#include "RHGameLayer/WarningLayer.h"

#include "engine/actions/Actions.h"
#include "engine/nodes/Sprite.h"

#include <string>

bool WarningLayer::init()
{
    return initWithColor(engine::Color4B(255, 0, 0, 32), 800, 600);
}

void WarningLayer::onEnter()
{
    engine::LayerColor::onEnter();
    if (_built) return;
    _built = true;
    const engine::Size size = getContentSize();
    engine::Sprite* sign = engine::Sprite::create("warning_00.png");
    if (sign) {
        sign->setPosition(size.width * 0.5f, size.height * 0.5f - 100);
        addChild(sign);
    }
    // Two rows, each with a second stripe starting 800 further left to follow the first. At 800 in
    // 4 s a stripe has moved 400 when the layer goes at 2 s.
    for (const engine::Vec2& start : {engine::Vec2(0, 430), engine::Vec2(-800, 430), engine::Vec2(0, 0),
                                      engine::Vec2(-800, 0)}) {
        if (engine::Sprite* stripe = engine::Sprite::create("jingjiexian.png")) {
            stripe->setAnchorPoint(engine::Vec2(0, 0));
            stripe->setPosition(start);
            addChild(stripe);
            stripe->runAction(engine::MoveBy::create(4.0f, engine::Vec2(800, 0)));
        }
    }
    if (sign) {
        engine::Animation* animation = engine::Animation::create();
        // Five frames at 0.1 s make a 0.5 s loop, about four rounds before removal.
        for (int i = 0; i < 5; ++i) animation->addSpriteFrameWithFileName("warning_0" + std::to_string(i) + ".png");
        animation->setDelayPerUnit(0.1f);
        animation->setRestoreOriginalFrame(true);
        sign->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(kShowSeconds),
                                       engine::CallFuncN::create([](engine::Node* node) { node->removeFromParent(); })));
}
