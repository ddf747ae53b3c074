/*
 * Builds a one-shot animation chosen by a kind number. Creation looks up the pictures, scale and
 * timing for the kind, prepares the sprite and the animation, and fails as a whole when the kind
 * is unknown or its first picture is missing. The animation waits until runSkillEffectAction() is
 * called; when it ends, the effect leaves its parent. Leaving the scene drops the sprite pointer
 * and the animation, so one object serves for one showing.
 */
#include "effects/GameEffect.h"

#include "engine/actions/Animate.h"
#include "engine/actions/CallbackActions.h"
#include "engine/actions/TimingActions.h"
#include "engine/base/Log.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

namespace {
// What one kind needs: firstPicture is the still shown before the animation runs and sets the
// layer's size, and frames are what then plays.
struct EffectKind {
    std::string firstPicture;
    float scale;
    std::vector<std::string> frames;
    float secondsPerFrame;
};

std::string numbered(const char* prefix, int frame)
{
    char name[128];
    std::snprintf(name, sizeof name, "%s%d.png", prefix, frame);
    return name;
}

std::vector<std::string> framesOf(const char* prefix, int first, int last)
{
    std::vector<std::string> frames;
    for (int i = first; i <= last; ++i) frames.push_back(numbered(prefix, i));
    return frames;
}

// Fills out and returns true for a known kind; for others out is left as it was.
bool kindFor(int kind, EffectKind& out)
{
    switch (kind) {
    // Seven frames, 0 to 6, at 0.2 s play for 1.4 s. The still picture is number 1 although the
    // frames start at number 0.
    case 1: out = {"manniu_01.png", 1.5f, framesOf("manniu_0", 0, 6), 0.2f}; return true;
    case 2: out = {"bombing_00.png", 1.0f, framesOf("bombing_0", 1, 4), 0.2f}; return true;
    case 6: out = {"bianshen_01.png", 1.0f, framesOf("bianshen_0", 1, 6), 0.1f}; return true;
    case 2001: {
        const char* spray = "bulletEffect/penzi_zidan_0";
        out = {numbered(spray, 0), 1.0f, framesOf(spray, 0, 3), 0.1f};
        return true;
    }
    case 2002: {
        const char* hammer = "bulletEffect/qichui_zidan_0";
        out = {numbered(hammer, 0), 1.5f, framesOf(hammer, 0, 4), 0.1f};
        return true;
    }
    default: return false;
    }
}
} // namespace

GameEffect* GameEffect::createGameSkillEffectWithSkillId(int skillId, int kind)
{
    // This new returns null instead of throwing. An object whose init failed has not been handed
    // to autorelease yet, so it is deleted here; deleting null does nothing.
    GameEffect* effect = new (std::nothrow) GameEffect();
    if (effect && effect->initGameSkillEffectWithSkillId(skillId, kind)) {
        effect->autorelease();
        return effect;
    }
    delete effect;
    return nullptr;
}

bool GameEffect::initGameSkillEffectWithSkillId(int /*skillId*/, int kind)
{
    if (!initWithColor(engine::Color4B(200, 0, 0, 0), 0, 0)) return false;
    EffectKind chosen;
    if (!kindFor(kind, chosen)) {
        engine::logError("GameEffect: kind %d has no pictures", kind);
        return false;
    }
    _sprite = engine::Sprite::create(chosen.firstPicture);
    if (!_sprite) {
        engine::logError("GameEffect: no picture %s for kind %d", chosen.firstPicture.c_str(), kind);
        return false;
    }
    _sprite->setScale(chosen.scale);
    // The reference keeps the animation alive from creation until runSkillEffectAction(), which
    // may come much later.
    _animation = engine::RefPtr<engine::Animation>(engine::Animation::create());
    for (const std::string& frame : chosen.frames) _animation->addSpriteFrameWithFileName(frame);
    _animation->setDelayPerUnit(chosen.secondsPerFrame);
    _animation->setRestoreOriginalFrame(true);
    const engine::Size size = _sprite->getContentSize();
    // Puts a centred sprite's lower-left corner on the layer's origin at scale 1: a picture of 100
    // by 80 goes to (50, 40).
    _sprite->setPosition(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    addChild(_sprite);
    setContentSize(size);
    return true;
}

void GameEffect::runSkillEffectAction()
{
    // Both are empty once the effect has left the scene, so a late call does nothing.
    if (!_sprite || !_animation) return;
    _sprite->runAction(engine::Sequence::create(
        engine::Animate::create(_animation.get()),
        engine::CallFunc::create([this] { stopSkillEffectAction(); })));
}

void GameEffect::stopSkillEffectAction() { removeFromParent(); }

void GameEffect::onExit()
{
    engine::LayerColor::onExit();
    _sprite = nullptr;
    _animation.reset();
}
