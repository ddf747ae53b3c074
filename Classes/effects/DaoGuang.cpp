/*
 * Plays a short blade flash once on a transparent layer, with the animation and the layer's
 * removal both started on first entry.
 */
#include "effects/DaoGuang.h"

#include "effects/EffectFrames.h"
#include "engine/actions/Animate.h"

bool DaoGuang::init()
{
    return initWithColor(engine::Color4B(0, 0, 0, 0), kWidth, kHeight);
}

void DaoGuang::onEnter()
{
    engine::LayerColor::onEnter();
    if (_started) return;
    _started = true;
    if (engine::Sprite* flash = effectframes::cornerSprite("daoguang_01.png", "DaoGuang")) {
        addChild(flash);
        flash->runAction(engine::Animate::create(effectframes::animationOf(effectframes::numbered("daoguang_0", 1, 3), 0.1f)));
    }
    // Matches three frames at 0.1 s. It runs outside the picture check, so a layer without its
    // picture goes away too.
    effectframes::removeAfter(this, kLifetime);
}
