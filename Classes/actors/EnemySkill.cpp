// An enemy's skill: announced, released (the player's controls are taken),
// and ended with its effect on the player. The steps run on the enemy's own
// timers, which stopping its actions leaves alone.
#include "actors/Enemy.h"

#include "RHGameLayer/SceneLayer.h"
#include "RHGameLayer/SkillVeil.h"
#include "actors/Player.h"
#include "data/EnemyData.h"
#include "data/SkillData.h"
#include "effects/CommonEffect.h"
#include "effects/GeneralEffect.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/Armature.h"
#include "engine/nodes/TMXTiledMap.h"

namespace {

constexpr float kAnnounceSeconds = 0.4f;
constexpr int kAnnounceFlashZ = 100;

// Squared distance to the player under which the skill starts, and the
// wait between its release and its end; zero for skills that never start.
struct SkillShape {
    float trigger;
    float wait;
};
SkillShape shapeOf(int skillId)
{
    // The distances are squared: 7000 is reached at about 83 points and 100000 at about 316.
    switch (skillId) {
    case 20300: return {7000, 0.5f};
    case 20400: return {100000, 0.7f};
    case 20500: return {100000, 3.5f};
    default: return {0, 0};
    }
}

} // namespace

void Enemy::checkSkill(float)
{
    if (!_data || _data->getSkillId() == 0 || _skillCD > 0 || _inSkill || !_sceneLayer || _sceneLayer->isSkillFrozen())
        return;
    const SkillShape shape = shapeOf(_data->getSkillId());
    if (shape.trigger <= 0 || !_sceneLayer->getUserPlayer())
        return;
    const engine::Vec2 d = _sceneLayer->getUserPosition() - getPosition();
    // For skill 20300, a player 60 across and 50 up gives 6100 and starts it; 80 across and 30 up
    // gives 7300 and does not.
    if (d.x * d.x + d.y * d.y >= shape.trigger)
        return;
    startSkill();
}

void Enemy::startSkill()
{
    _inSkill = true;
    stopAllActions();
    // The stopped strike can no longer clear this flag, and meleeAttack would wait for it forever.
    _strikePending = false;
    skillBaodou();
    const SkillShape shape = shapeOf(_data->getSkillId());
    // Both timers count from now: skill 20300 is released after 0.4 seconds and ends after 0.9.
    // abandonSkill cancels them by the same two keys.
    runApart("enemy.skill.release", kAnnounceSeconds, &Enemy::releaseSkill);
    runApart("enemy.skill.end", kAnnounceSeconds + shape.wait, &Enemy::skillEnd);
}

void Enemy::skillBaodou()
{
    engine::TMXTiledMap* map = _sceneLayer ? _sceneLayer->getTiledMap() : nullptr;
    if (!map)
        return;
    // The screen darkens and a flash goes off over the enemy.
    map->removeChildByTag(kSkillVeilTag);
    map->addChild(skillveil::create(_sceneLayer->tiledMapSize()), kSkillVeilTag, kSkillVeilTag);
    if (engine::Node* parent = getParent()) {
        const float armatureHeight = _armature ? _armature->getContentSize().height : 0;
        GeneralEffect* flash = GeneralEffect::create();
        // The flash hangs on the parent, not on the enemy, so it stays where it was set off. With
        // y 200 and an armature 150 high it sits at 250.
        flash->setPosition(engine::Vec2(getPositionX() - 10, getPositionY() + armatureHeight - 100));
        parent->addChild(flash, kAnnounceFlashZ);
    }
}

void Enemy::releaseSkill()
{
    if (!_sceneLayer || !_data)
        return;
    if (engine::TMXTiledMap* map = _sceneLayer->getTiledMap())
        map->removeChildByTag(kSkillVeilTag);
    _sceneLayer->setAllMyTouchDisble();
    _skillReleased = true;
    const int skillId = _data->getSkillId();
    if (skillId != 20500) {
        normalSkill();
        return;
    }
    Player* player = _sceneLayer->getUserPlayer();
    if (!player)
        return;
    // The leap runs on the player, so the enemy's own action stops leave it
    // be; it holds the enemy until it is done.
    engine::RefPtr<Enemy> self(this);
    // Holding a reference keeps the object but not its place on the stage, so each step asks again
    // and does nothing once the enemy has gone.
    const auto onStage = [self] { return self->getParent() && !self->_gone; };
    // Counted from the release, animation 6 starts at once, the leap at 0.5 seconds and animation
    // 7 at 1.0, just as the half-second leap lands; normalSkill follows at 1.8.
    player->runAction(engine::Sequence::create({
        engine::CallFunc::create([self, onStage] { if (onStage()) self->updateAnimation(6); }),
        engine::DelayTime::create(0.5f),
        engine::CallFunc::create([self, onStage] { if (onStage()) self->skill_po(); }),
        engine::DelayTime::create(0.5f),
        engine::CallFunc::create([self, onStage] { if (onStage()) self->updateAnimation(7); }),
        engine::DelayTime::create(0.8f),
        engine::CallFunc::create([self, onStage] { if (onStage()) self->normalSkill(); }),
        engine::DelayTime::create(1.0f),
        engine::CallFunc::create([self, onStage] {
            if (onStage())
                self->skillEnd();
        }),
    }));
}

void Enemy::skill_po()
{
    Player* player = _sceneLayer ? _sceneLayer->getUserPlayer() : nullptr;
    if (!player)
        return;
    const engine::Vec2 p = player->getPosition();
    // With the player at (400, 60) the enemy lands at (500, 110) when facing left and at (300,
    // 110) when facing right, so he is in front of it either way.
    const engine::Vec2 landing(_facing == ACTION_LEFT ? p.x + 100 : p.x - 100, p.y + 50);
    runAction(engine::JumpTo::create(0.5f, landing, 50, 1));
}

void Enemy::normalSkill()
{
    // Animation 4 serves every skill that comes here; only 20300 adds a picture, which hangs on
    // the player and so moves with him.
    updateAnimation(4);
    if (!_data || _data->getSkillId() != 20300)
        return;
    Player* player = _sceneLayer ? _sceneLayer->getUserPlayer() : nullptr;
    if (!player)
        return;
    CommonEffect* bite = CommonEffect::create();
    bite->setAnimationTexName("yaoren");
    bite->setSpriteTexName("yaoren_00.png");
    bite->setFramesCount(4);
    bite->setDuration(0.4f);
    bite->setDelay(0.1f);
    bite->setPosition(engine::Vec2(-40, 0));
    bite->setScaleX(-1);
    player->addChild(bite);
}

// Gives the controls back and clears the skill state even when the player or the skill record is
// missing; only the damage needs them both. The damage of 20500 carries the facing as its sign,
// the other two are passed as they are.
void Enemy::skillEnd()
{
    if (_sceneLayer)
        _sceneLayer->setAllMyTouchEnble();
    _skillReleased = false;
    Player* player = _sceneLayer ? _sceneLayer->getUserPlayer() : nullptr;
    if (_data && _skill && player) {
        const int damage = _skill->getDamage();
        switch (_data->getSkillId()) {
        case 20400:
            player->playerSkillHurt(damage, 3);
            break;
        case 20500:
            player->playerSkillHurt(_facing == ACTION_LEFT ? -damage : damage, 2);
            break;
        case 20300:
            player->playerSkillHurt(damage, 1);
            break;
        default:
            break;
        }
    }
    updateAnimation(0);
    if (_skill)
        _skillCD = _skill->getCoolDown();
    _inSkill = false;
}

// Must run while _sceneLayer is still set, or the veil stays and the controls are not returned.
// Cancelling both timers keeps releaseSkill from taking the controls after the enemy has gone. No
// damage is dealt and no cool-down is set.
void Enemy::abandonSkill()
{
    if (!_inSkill)
        return;
    unschedule("enemy.skill.release");
    unschedule("enemy.skill.end");
    if (_sceneLayer) {
        if (engine::TMXTiledMap* map = _sceneLayer->getTiledMap())
            map->removeChildByTag(kSkillVeilTag);
        if (_skillReleased)
            _sceneLayer->setAllMyTouchEnble();
    }
    _skillReleased = false;
    _inSkill = false;
}
