/*
 * Carries a missile from its picture to its single hit. After effectStart() a per-frame test moves
 * the missile right and compares it with the live enemies; the first overlap hides it, spawns an
 * explosion on the map and reports the hit to the game layer. The game layer must be set first,
 * since the test does nothing without it. A hit only hides the missile: it stays on its parent
 * until it is removed, for instance by effectDisappear().
 */
#include "effects/HuDieEffect.h"

#include "RHGameLayer/SceneLayer.h"
#include "actors/Enemy.h"
#include "effects/EffectFrames.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CallbackActions.h"
#include "engine/actions/TimingActions.h"
#include "engine/base/Log.h"
#include "engine/nodes/TMXTiledMap.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

#include <new>

namespace {
constexpr int kStunKind = 4;
}

HuDieEffect* HuDieEffect::create(const std::string& file)
{
    engine::Texture2D* texture = engine::TextureCache::shared().addImage(file);
    if (!texture) {
        engine::logError("HuDieEffect: cannot load the missile picture %s", file.c_str());
        return nullptr;
    }
    auto* missile = new (std::nothrow) HuDieEffect();
    if (!missile || !missile->initWithTexture(texture, engine::Rect(engine::Vec2(0, 0), texture->getContentSize()), false)) {
        delete missile;
        return nullptr;
    }
    missile->autorelease();
    return missile;
}

void HuDieEffect::effectStart()
{
    schedule(&HuDieEffect::hitTest);
}

void HuDieEffect::onExit()
{
    // Needed for a missile that leaves without hitting anything; after a hit the test is already
    // unscheduled.
    unschedule(&HuDieEffect::hitTest);
    engine::Sprite::onExit();
}

void HuDieEffect::effectDisappear()
{
    removeFromParent();
}

void HuDieEffect::hitTest(float)
{
    if (_hasHit || !_gameLayer) return;
    setPositionX(getPositionX() + kCreepPerFrame);
    const engine::Size size = getContentSize();
    // The box starts at the missile's position and covers half the picture's width: at x 100 a
    // picture 60 wide tests 100 to 130.
    const engine::Rect body(getPositionX(), getPositionY(), size.width * 0.5f, size.height);
    engine::Array* enemies = _gameLayer->getEnemies();
    if (!enemies) return;
    for (engine::Ref* object : *enemies) {
        auto* enemy = static_cast<Enemy*>(object);
        if (!enemy->getEnemyIsLive()) continue;
        if (!_gameLayer->getEnemyRect(enemy->getEnemyTag()).intersectsRect(body)) continue;
        setVisible(false);
        _victimTag = enemy->getEnemyTag();
        explode();
        // The flag is set and the test stopped before the game layer is told, so nothing that call
        // sets off can make this missile hit twice. The return then ends the walk over the
        // enemies, so it does not go on through a list the call may have changed.
        _hasHit = true;
        unschedule(&HuDieEffect::hitTest);
        _gameLayer->enemySkillHurt(_moveDistance, kStunKind, _victimTag);
        return;
    }
}

void HuDieEffect::explode()
{
    engine::TMXTiledMap* map = _gameLayer->getTiledMap();
    engine::Sprite* blast = map ? engine::Sprite::create("baodian_01.png") : nullptr;
    if (!blast) {
        if (map) engine::logError("HuDieEffect: no picture baodian_01.png; the missile explodes unseen");
        return;
    }
    blast->setScale(kExplosionScale);
    // The missile's position fits unchanged only because the missile lives on the same map. As a
    // child of the missile the blast would be hidden along with it.
    blast->setPosition(getPosition());
    map->addChild(blast, kExplosionTag, kExplosionTag);
    blast->runAction(engine::Sequence::create(
        engine::Animate::create(effectframes::animationOf(effectframes::numbered("baodian_0", 1, 3), 0.1f)),
        engine::CallFuncN::create([](engine::Node* node) { baozhaEnd(node); })));
}

void HuDieEffect::baozhaEnd(engine::Node* explosion)
{
    if (!explosion) return;
    explosion->stopAllActions();
    explosion->removeFromParent();
}
