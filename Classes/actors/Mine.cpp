#include "actors/Mine.h"

#include "RHGameLayer/SceneLayer.h"
#include "actors/Bomb.h"
#include "actors/Enemy.h"
#include "data/SkillData.h"
#include "engine/actions/CallbackActions.h"
#include "engine/actions/TimingActions.h"
#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

#include <new>

namespace {

constexpr const char* kBlastPicture = "Bomb.png";

} // namespace

Mine* Mine::create(const std::string& file)
{
    engine::Texture2D* texture = engine::TextureCache::shared().addImage(file);
    if (!texture) {
        engine::logError("Mine: cannot load the mine picture %s", file.c_str());
        return nullptr;
    }
    auto* mine = new (std::nothrow) Mine();
    if (!mine || !mine->initWithTexture(texture, engine::Rect(engine::Vec2(0, 0), texture->getContentSize()), false)) {
        delete mine;
        return nullptr;
    }
    mine->autorelease();
    return mine;
}

void Mine::onEnter()
{
    Sprite::onEnter();
    if (_blastSprite) return;  // entering again keeps the one set of timers
    _victim = nullptr;
    _exploded = false;
    _blastSprite = engine::Sprite::create(kBlastPicture);
    if (!_blastSprite) _blastSprite = engine::Sprite::create();  // the cache logged the file
    _blastSprite->setScale(1.0f);
    _blastSprite->setAnchorPoint(engine::Vec2(0, 0));
    _blastSprite->setPosition(engine::Vec2(0, 0));
    // It only carries the detonation's timing (the mine itself turns into
    // the blast picture); shown, a mine at rest would seem to be exploding.
    _blastSprite->setVisible(false);
    addChild(_blastSprite);
    schedule(&Mine::checkBomb);
    schedule(&Mine::refresh);
}

void Mine::throwAlong(engine::FiniteTimeAction* arc)
{
    if (!arc) return;
    _inFlight = true;
    runAction(engine::Sequence::create(arc, engine::CallFunc::create([this] { _inFlight = false; })));
}

void Mine::refresh(float)
{
    // Going off, the mine shows the larger blast picture; measured from
    // that, it would seem to hang in the air and sink away before the blast
    // is over.
    if (_exploded || _inFlight) return;
    if (onPlatformOrGround()) {
        // Landed: the throwing arc ends here.
        stopAllActions();
        return;
    }
    setPositionY(getPositionY() - kSinkPerFrame);
    if (getPositionY() < kFallFloor) removeMine();
}

bool Mine::onPlatformOrGround() const
{
    if (!_sceneLayer) return false;
    const engine::Vec2 under(getPositionX(), getPositionY() - getContentSize().height * 0.5f);
    const int gid = _sceneLayer->tileIDFromPosition(under);
    if (gid <= 0) return false;
    const std::string value = _sceneLayer->collisionValueOfGid(gid);
    return value == "1" || value == "2";
}

void Mine::checkBomb(float)
{
    // One detonation per mine: a second enemy stepping in while it goes off
    // neither restarts the countdown nor gets hurt.
    if (_triggered || !_enemyArray || !_blastSprite) return;
    if (!crash(_enemyArray.get())) return;
    _triggered = true;
    _blastSprite->runAction(engine::Sequence::create(engine::CallFunc::create([this] { bomb(); }),
                                                     engine::DelayTime::create(kRemoveDelaySeconds),
                                                     engine::CallFunc::create([this] { removeMine(); })));
}

bool Mine::crash(engine::Array* enemies)
{
    if (!enemies) return false;
    const engine::Size size = getContentSize();
    const engine::Rect mineBox(getPositionX() - size.width * 0.5f, getPositionY() - size.height * 0.5f, size.width,
                               size.height);
    for (engine::Ref* object : *enemies) {
        auto* enemy = dynamic_cast<Enemy*>(object);
        if (!enemy || !enemy->getEnemyIsLive()) continue;
        const engine::Size body = enemy->getEnemySize();
        const engine::Rect enemyBox(enemy->getPositionX() + kEnemyBodyInset, enemy->getPositionY(),
                                    body.width - kEnemyBodyInset, body.height);
        if (enemyBox.intersectsRect(mineBox)) {
            _victim = enemy;
            return true;
        }
    }
    return false;
}

void Mine::bomb()
{
    if (engine::Texture2D* texture = engine::TextureCache::shared().addImage(kBlastPicture)) {
        setTexture(texture);
        setTextureRect(engine::Rect(engine::Vec2(0, 0), texture->getContentSize()));
    }
    setScale(1.0f);
    if (_exploded) return;
    _bomb = Bomb::create();
    _bomb->setPosition(engine::Vec2(0, 0));
    addChild(_bomb);
    _exploded = true;
    if (!_victim) return;
    if (!_sceneLayer || !_useSkill) {
        engine::logError("Mine: set off without its stage layer or skill record; nobody is hurt");
        return;
    }
    _sceneLayer->enemySkillHurt(_useSkill->getDamage(), _useSkill->getDamageType(), _victim->getEnemyTag());
}

void Mine::removeMine()
{
    engine::RefPtr<Mine> keepAlive(this);
    unscheduleAllCallbacks();
    removeFromParent();
}
