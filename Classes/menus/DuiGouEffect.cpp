/*
 * Plays a short two-picture tick once and leaves the second picture standing. init prepares the
 * sprite and gives the layer its size, the first onEnter calls show, and changeTex follows as the
 * last step of the animation's sequence.
 */
#include "menus/DuiGouEffect.h"

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/CallbackActions.h"
#include "engine/actions/TimingActions.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/TextureCache.h"

namespace {
const char* const kFirstFrame = "dui_00.png";
const char* const kLastFrame = "dui_01.png";
// Two pictures at 0.2 seconds each make the animation 0.4 seconds long.
constexpr float kSecondsPerFrame = 0.2f;
} // namespace

bool DuiGouEffect::init()
{
    if (!engine::Layer::init()) return false;
    _sprite = engine::RefPtr<engine::Sprite>(engine::Sprite::create(kFirstFrame));
    if (_sprite) {
        _sprite->setAnchorPoint(engine::Vec2(0, 0));
        // The layer has its size before the sprite is attached, so it can be laid out before it is
        // shown.
        setContentSize(_sprite->getContentSize());
    } else {
        engine::logError("DuiGouEffect: no picture %s; the tick stays empty", kFirstFrame);
        setContentSize(engine::Size(0, 0));
    }
    return true;
}

void DuiGouEffect::onEnter()
{
    engine::Layer::onEnter();
    // Entering the scene again must not replay the tick.
    if (!_shown) show();
}

void DuiGouEffect::show()
{
    _shown = true;
    // Without a picture there is nothing to animate, and a sprite that already has a parent must
    // not be added twice.
    if (!_sprite || _sprite->getParent()) return;
    _sprite->setPosition(engine::Vec2(0, 0));
    addChild(_sprite.get());

    engine::Animation* animation = engine::Animation::create();
    animation->addSpriteFrameWithFileName(kFirstFrame);
    animation->addSpriteFrameWithFileName(kLastFrame);
    animation->setDelayPerUnit(kSecondsPerFrame);
    animation->setRestoreOriginalFrame(true);
    _sprite->runAction(engine::Sequence::create(
        engine::Animate::create(animation),
        engine::CallFuncND::create([this](engine::Node* node, void* data) { changeTex(node, data); }, nullptr)));
}

void DuiGouEffect::changeTex(engine::Node* /*node*/, void* /*data*/)
{
    // The animation puts the first picture back when it ends; the claimed
    // tick has to stay drawn.
    if (!_sprite) return;
    // If the last picture cannot be loaded, the sprite keeps the texture it has.
    if (engine::Texture2D* texture = engine::TextureCache::shared().addImage(kLastFrame)) {
        _sprite->setTexture(texture);
    }
}
