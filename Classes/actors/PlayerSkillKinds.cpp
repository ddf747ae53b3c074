// What each of the ten skill kinds does between its release and its end
// step (the flow around them is in PlayerSkills.cpp). Positions are map
// pixels; (x, y) is the player's position and (ax, ay) its armature's
// position inside it.
#include "actors/Player.h"

#include "RHGameLayer/SceneLayer.h"
#include "actors/BulletSprite.h"
#include "actors/Enemy.h"
#include "actors/Mine.h"
#include "app/SoundManager.h"
#include "data/Character.h"
#include "data/SkillData.h"
#include "effects/DaoGuang.h"
#include "effects/GameEffect.h"
#include "effects/HuDieEffect.h"
#include "effects/JingZhunEffect.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/nodes/Armature.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/nodes/TMXTiledMap.h"

#include <algorithm>
#include <vector>

namespace {

// The count and the step are separate: each frame adds 8 to the travel compared with the skill's
// distance, but moves the body only 6.
constexpr int kChargeCount = 8;     // counted per frame against the distance
constexpr float kChargeStep = 6;    // points per frame
constexpr int kStrikeColumnsApart = 4;
constexpr int kStrikeFirstZ = 5;
constexpr int kCrosshairTagOffset = 1000;
constexpr int kMissileTag = 12;
constexpr int kMineTag = 111;
constexpr int kBulletTagOffset = 22;
constexpr int kSniperSound = 2005;
constexpr int kPrecisionSound = 1004;

int skillDamage(const SkillData* skill) { return skill ? skill->getDamage() : 0; }
int skillHurtKind(const SkillData* skill) { return skill ? skill->getDamageType() : 0; }

// A copy of the live enemies: a hit may end an enemy, which then leaves the map.
std::vector<engine::RefPtr<Enemy>> liveEnemies(SceneLayer* layer)
{
    // The references keep each enemy object valid while the caller loops, even if a hit takes it
    // off the map. Liveness is tested once, here, so an enemy ended by an earlier hit of the same
    // loop is still visited.
    std::vector<engine::RefPtr<Enemy>> live;
    if (!layer || !layer->getEnemies()) return live;
    for (engine::Ref* object : *layer->getEnemies()) {
        auto* enemy = static_cast<Enemy*>(object);
        if (enemy->getEnemyIsLive()) live.emplace_back(enemy);
    }
    return live;
}

engine::CallFunc* step(std::function<void()> callback) { return engine::CallFunc::create(std::move(callback)); }
engine::DelayTime* wait(float seconds) { return engine::DelayTime::create(seconds); }

// The charge and the leap move the player themselves; like running, they
// never take it past the map's sides (it would fall off the map there).
float keptOnMap(float x, float halfWidth, float mapWidth)
{
    // With a map 1000 wide and a half width of 40, x stays within 40 to 960. A width of 0 means
    // there is no map size to go by, and x passes through unchanged.
    if (mapWidth <= 0) return x;
    return std::min(std::max(x, halfWidth), mapWidth - halfWidth);
}
} // namespace

// ---- kind 1: charge ------------------------------------------------------------------

void Player::skillManNiu(float)
{
    // For a distance of 100, twelve frames move the body 72 pixels in all; the thirteenth brings
    // the count to 104 and ends the charge.
    _chargeTravel += kChargeCount;
    // The step is subtracted from x below, so the negative value for ACTION_RIGHT moves the body
    // right.
    const float step = _userAction == ACTION_RIGHT ? -kChargeStep : kChargeStep;
    const int distance = _skill ? _skill->getDistance() : 0;
    const float mapWidth = _sceneLayer ? _sceneLayer->tiledMapSize().width : 0;
    const float halfWidth = getContentSize().width * 0.5f;
    if (_chargeTravel < distance) {
        setPositionX(keptOnMap(getPositionX() - step, halfWidth, mapWidth));
        if (_sceneLayer) _sceneLayer->setGameWorldPosition();
        // Contact is tested after the move, so the hits belong to the position the body has just
        // reached.
        checkEnemyHurt();
        return;
    }
    // The closing frame makes only a small correction from the overshoot and tests no contacts:
    // for a distance of 100 and a count of 104 it comes to 0.
    setPositionX(keptOnMap(getPositionX() - static_cast<float>(distance - _chargeTravel + 4), halfWidth, mapWidth));
    if (_sceneLayer) _sceneLayer->setGameWorldPosition();
    // The charge is a per-frame timer and must be taken off before the end step, or it would run
    // skillEnd again on the next frame.
    unschedule(&Player::skillManNiu);
    skillEnd();
}

// Hurts the live enemies whose rectangle meets the player's. _hitList carries the types already
// hit from frame to frame, so a long overlap costs an enemy one hit, and a second enemy with the
// same sprite id is passed over.
void Player::checkEnemyHurt()
{
    if (!_sceneLayer || !_hitList) return;
    const engine::Rect body = _sceneLayer->getUserRect();
    for (const engine::RefPtr<Enemy>& enemy : liveEnemies(_sceneLayer)) {
        if (!_sceneLayer->getEnemyRect(enemy->getEnemyTag()).intersectsRect(body)) continue;
        // One hit per enemy type and charge.
        const int type = enemy->getSpriteId();
        bool hitBefore = false;
        for (engine::Ref* object : *_hitList) hitBefore = hitBefore || static_cast<engine::Integer*>(object)->getValue() == type;
        if (hitBefore) continue;
        _sceneLayer->enemySkillHurt(skillDamage(_skill), skillHurtKind(_skill), enemy->getEnemyTag());
        _hitList->addObject(engine::Integer::create(type));
    }
}

// ---- kind 2: air strike ------------------------------------------------------------

void Player::skillHongZhaNew()
{
    // Each call drops one wave, four columns further from the base column than the last. Facing
    // left with base column 20, waves 0, 1 and 2 fall on columns 20, 16 and 12. The base is worked
    // out anew from the player's position on each call.
    engine::TMXTiledMap* map = stageMap();
    if (!map || !_skill) return;
    const bool left = _userAction == ACTION_LEFT;
    const float range = static_cast<float>(_skill->getSkillRange());
    const engine::Vec2 base =
        _sceneLayer->tileCoordinateFromPos(engine::Vec2(getPositionX() + (left ? -range : range), getPositionY()));
    // The wave is counted before the edge test, so a wave that falls nowhere still uses up its
    // number.
    const int wave = _strikeWave++;
    // Past the map's edge there is no base column: that wave falls nowhere
    // rather than on every column from the left.
    if (base.x < 0 || base.y < 0) return;
    const int baseColumn = static_cast<int>(base.x);
    const int column = baseColumn + (left ? -1 : 1) * kStrikeColumnsApart * wave;
    // The rows are looked up for the base column, not for this wave's column, which is why each
    // tile is tested again below before a bomb is placed on it.
    engine::Array* rows = _sceneLayer->getMapTerraceNum(baseColumn, left ? ACTION_LEFT : ACTION_RIGHT);
    if (!rows) return;
    const int skillId = _character ? _character->getSkillId() : _skill->getSkillId();
    for (std::size_t i = 0; i < rows->count(); ++i) {
        const int row = static_cast<engine::Integer*>(rows->objectAtIndex(i))->getValue();
        const engine::Vec2 tile(static_cast<float>(column), static_cast<float>(row));
        if (!_sceneLayer->checkIsTerrace(tile)) continue;
        GameEffect* bombing = GameEffect::createGameSkillEffectWithSkillId(skillId, 2);
        if (!bombing) continue;
        bombing->setPosition(_sceneLayer->mapCoordinateFromtile(tile));
        // Later waves and later rows draw on top: wave 0, first row gives 5, and wave 2, third row
        // gives 9. The same number serves as the tag, so tags can repeat between waves, as with
        // wave 0, second row and wave 1, first row.
        const int z = wave + static_cast<int>(i) + kStrikeFirstZ;
        map->addChild(bombing, z, z);
        bombing->runSkillEffectAction();
        if (_strikeEffects) _strikeEffects->addObject(bombing);
    }
}

// The damage is separate from the bombs: it goes by distance, not by where a bomb was placed. At x
// 500 with a range of 200, facing right, it hurts grounded enemies beyond x 700; those nearer or
// in the air are spared. Nothing is hurt while the player's own _isGravityDown is set.
void Player::skillHongZha()
{
    if (!_sceneLayer || !_skill || _isGravityDown) return;
    const bool left = _userAction == ACTION_LEFT;
    const float range = static_cast<float>(_skill->getSkillRange());
    const float x = getPositionX();
    for (const engine::RefPtr<Enemy>& enemy : liveEnemies(_sceneLayer)) {
        const float ex = enemy->getPositionX();
        const bool beyond = left ? ex < x - range : ex > x + range;
        if (beyond && enemy->getJumpState() == JUMP_GROUNDED)
            _sceneLayer->enemySkillHurt(_skill->getDamage(), _skill->getDamageType(), enemy->getEnemyTag());
    }
}

void Player::disdoryHongzhaEffect()
{
    // The wave number must return to 0 here, or the next strike would start several columns away
    // from its base. Clearing the list only lets go of the effects; it does not take them off the
    // map.
    _strikeWave = 0;
    if (_strikeEffects) _strikeEffects->removeAllObjects();
    _strikeEffects.reset();
}

// ---- kind 3: sniper --------------------------------------------------------------------

void Player::skillJvJi()
{
    engine::TMXTiledMap* map = stageMap();
    if (!map) return;
    for (const engine::RefPtr<Enemy>& enemy : liveEnemies(_sceneLayer)) {
        engine::Sprite* crosshair = engine::Sprite::create("zhunxing.png");
        if (!crosshair) continue;
        crosshair->setPosition(engine::Vec2(getPositionX() + 42, getPositionY() + 45));
        // The offset moves the crosshair's tag and drawing order well away from the enemy's own:
        // enemy 3 gives 1003.
        const int tag = enemy->getEnemyTag() + kCrosshairTagOffset;
        map->addChild(crosshair, tag, tag);
        const engine::Vec2 p = enemy->getPosition();
        // The steps add up to 1.7 seconds before the shot. The path is fixed from the enemy's
        // position at the start, so the crosshair does not follow an enemy that moves. The
        // sequence runs on the crosshair, and stopping the player's actions does not stop it.
        crosshair->runAction(engine::Sequence::create(
            engine::MoveTo::create(0.2f, p), engine::MoveTo::create(0.4f, p + engine::Vec2(84, 90)),
            engine::MoveTo::create(0.4f, p + engine::Vec2(0, 45)), engine::MoveTo::create(0.4f, p + engine::Vec2(20, 65)),
            engine::ScaleTo::create(0.1f, 0.5f), wait(0.1f), engine::FadeOut::create(0.1f),
            step([this] { skillJujiHurt(); })));
    }
}

void Player::skillJujiHurt()
{
    SoundManager::sharedSoundManager()->playGunSoundWithGunId(kSniperSound);
    // The tag passed is -1 rather than that of the enemy under the crosshair. Every crosshair
    // makes this call once, so four live enemies at the start lead to four calls.
    if (_sceneLayer) _sceneLayer->enemySkillHurt(skillDamage(_skill), skillHurtKind(_skill), -1);
}

// ---- kind 4: missile -----------------------------------------------------------------

void Player::skillHudie()
{
    engine::TMXTiledMap* map = stageMap();
    HuDieEffect* missile = map ? HuDieEffect::create("Ballistic_00.png") : nullptr;
    if (!missile) {
        // Without its missile the skill still has to give the battle back.
        skillEnd();
        return;
    }
    // Despite the setter's name, the value handed over is the skill's damage; the flight length
    // comes from the range below.
    missile->setMoveDistance(skillDamage(_skill));
    missile->setGameLayer(_sceneLayer);
    missile->setPosition(engine::Vec2(getPositionX() + 50, getPositionY() + 40));
    map->addChild(missile, kMissileTag, kMissileTag);
    missile->effectStart();
    const float range = static_cast<float>(_skill ? _skill->getSkillRange() : 0);
    const bool left = _userAction == ACTION_LEFT;
    // The missile picture points left, like all the game's art.
    missile->setScaleX(left ? 1.0f : -1.0f);
    // The flight takes 0.2 seconds whatever the range, so a longer range means a faster missile:
    // 300 pixels is 1500 a second.
    const engine::Vec2 end = missile->getPosition() + engine::Vec2(left ? -range : range, 0);
    // The missile is removed before the skill ends. The sequence runs on the missile itself, so
    // the end step depends on it staying in place until it arrives.
    missile->runAction(engine::Sequence::create(engine::MoveTo::create(0.2f, end), step([this] {
                                                    hudieDisappear();
                                                    skillEnd();
                                                })));
}

void Player::hudieDisappear()
{
    engine::TMXTiledMap* map = stageMap();
    // The missile is not kept in a field but found again by its tag. The cast turns any other node
    // with that tag into null, and then nothing happens.
    if (auto* missile = map ? dynamic_cast<HuDieEffect*>(map->getChildByTag(kMissileTag)) : nullptr)
        missile->effectDisappear();
}

// ---- kind 5: blade rush ----------------------------------------------------------------

void Player::skillZhiCan()
{
    // The flash is a child of the player and so moves with the body; its offset is the same for
    // both facings.
    DaoGuang* flash = DaoGuang::create();
    flash->setPosition(engine::Vec2(-110, 20));
    addChild(flash);
}

// ---- kind 6: virus transformation ---------------------------------------------------

void Player::skillBingDu()
{
    if (!_armature) return;
    if (engine::Bone* gun = _armature->getBone("qiang")) gun->changeDisplayByIndex(-1);
    if (GameEffect* change = GameEffect::createGameSkillEffectWithSkillId(_skill ? _skill->getSkillId() : 0, 6)) {
        change->setPosition(engine::Vec2(-_armature->getPositionX() - 20, -20));
        addChild(change);
        change->runSkillEffectAction();
    }
    // Growth and tint run together for half a second. Taking 255 from red and blue leaves only
    // green: a white armature ends at 0, 255, 0.
    _armature->runAction(engine::Spawn::create(engine::ScaleTo::create(0.5f, 1.2f),
                                               engine::TintBy::create(0.5f, -255, 0, -255)));
}

// Undoes the scale at once and fades the colour back over half a second. The tint goes to the
// stored _ownColour, an absolute value, so it ends right whatever shade the armature has reached.
// The gun bone's display is not touched here.
void Player::resetNpc()
{
    if (!_armature) return;
    _armature->setScale(1.0f);
    _armature->runAction(engine::TintTo::create(0.5f, _ownColour));
}

// ---- kind 7: precision ---------------------------------------------------------------

void Player::skillJingZhun()
{
    // A target without a parent has left the map, and no aim is shown. Otherwise the aim becomes
    // the target's child and follows it as it moves.
    if (!_target || !_target->getParent()) return;
    JingZhunEffect* aim = JingZhunEffect::create();
    aim->setPosition(engine::Vec2(-80, -35));
    _target->addChild(aim);
}

void Player::jingzhunHyrt()
{
    SoundManager::sharedSoundManager()->playGunSoundWithGunId(kPrecisionSound);
    if (_sceneLayer && _target)
        _sceneLayer->enemySkillHurt(skillDamage(_skill), skillHurtKind(_skill), _target->getEnemyTag());
}

// ---- kind 8: trap ---------------------------------------------------------------------

void Player::skillXianJing()
{
    // Throws three mines from one point along arcs relative to it. For a player at 100, 200 facing
    // right, the start is 180, 240 and the third mine's arc ends at 440, 190.
    engine::TMXTiledMap* map = stageMap();
    if (!map) return;
    const bool left = _userAction == ACTION_LEFT;
    const engine::Vec2 start =
        left ? engine::Vec2(getPositionX(), getPositionY() + 45) : engine::Vec2(getPositionX() + 80, getPositionY() + 40);
    const float leftReach[] = {-100, -150, -200};
    const float rightReach[] = {100, 180, 260};
    for (int i = 0; i < 3; ++i) {
        const float reach = left ? leftReach[i] : rightReach[i];
        Mine* mine = Mine::create("dilei.png");
        if (!mine) continue;
        mine->setUseSkill(_skill);
        mine->setSceneLayer(_sceneLayer);
        mine->setEnemyArray(_sceneLayer->getEnemies());
        mine->setPosition(start);
        // All three mines share one tag, so a lookup by tag cannot tell them apart.
        map->addChild(mine, kMineTag, kMineTag);
        engine::BezierConfig arc;
        arc.controlPoint1 = engine::Vec2(left ? -50.0f : 50.0f, 50);
        arc.controlPoint2 = engine::Vec2(reach, 50);
        arc.endPosition = engine::Vec2(reach, -50);
        mine->throwAlong(engine::BezierBy::create(1.0f, arc));
    }
}

// ---- kind 9: barrage --------------------------------------------------------------------

void Player::skillDanMu()
{
    engine::TMXTiledMap* map = stageMap();
    if (!map || !_gun || !_spreadPoints) return;
    const bool left = _userAction == ACTION_LEFT;
    const engine::Vec2 a = _armature ? _armature->getPosition() : engine::Vec2();
    // The five bullets share one tag, set apart from the player's ordinary bullet tag by a fixed
    // offset.
    const int tag = getBulletTag() + kBulletTagOffset;
    for (int i = 0; i < 5; ++i) {
        // The bullets leave in a column 10 pixels apart, at -34, -24, -14, -4 and 6 from the
        // armature's height.
        const engine::Vec2 at(getPositionX() + a.x + (left ? -80.0f : 80.0f), getPositionY() + a.y - 34 + 10.0f * i);
        // A spread point is not a position: its x is the bullet's rotation, with the sign turned
        // over when facing left, and its y goes to setInfo as a whole number. _spreadPoints must
        // therefore hold at least five entries.
        const engine::Vec2 spread = _spreadPoints->getControlPointAtIndex(static_cast<std::size_t>(i));
        BulletSprite* bullet = BulletSprite::createWithTexture(_bulletBatch ? _bulletBatch->getTexture() : nullptr);
        if (!bullet) continue;
        bullet->setInfo(at, 1.0f, _gun, _userAction, BulletSprite::kOwnerPlayer, _sceneLayer, i, static_cast<int>(spread.y));
        bullet->setRotation(left ? -spread.x : spread.x);
        // The bullet is added to the map itself; the batch only lends its texture.
        map->addChild(bullet, tag, tag);
        bullet->startFlight();
    }
}

// ---- kind 10: leap ------------------------------------------------------------------------

void Player::skillFeiYue()
{
    DaoGuang* flash = DaoGuang::create();
    flash->setPosition(engine::Vec2(getContentSize().width * 0.5f - flash->getContentSize().width * 0.5f, 20));
    addChild(flash);
    // The player fades out by 0.5 seconds, is moved at 0.9 while unseen, and fades in from there.
    // The shots follow at 1.6, 1.8 and 2.0. The fades run on the armature and do not hold up this
    // sequence, so the waits must cover their length.
    runAction(engine::Sequence::create(step([this] { armaFade(true); }), wait(0.5f), wait(0.4f),
                                       step([this] { resetPlayerPos(); }), step([this] { armaFade(false); }), wait(0.5f),
                                       wait(0.2f), step([this] { feiyueFire(); }), wait(0.2f), step([this] { feiyueFire(); }),
                                       wait(0.2f), step([this] { feiyueFire(); })));
}

void Player::armaFade(bool out)
{
    if (!_armature) return;
    // The two fades are different types, and the conditional needs a common base, hence the cast.
    _armature->runAction(out ? static_cast<engine::FiniteTimeAction*>(engine::FadeOut::create(0.5f))
                             : engine::FadeIn::create(0.5f));
}

void Player::resetPlayerPos()
{
    if (!_target || !_sceneLayer) return;
    const float width = _target->getContentSize().width;
    float x = _target->getPositionX();
    // Leaping left, the player lands two target widths beyond the target and turns right to face
    // it: a target at 300, 60 wide, gives x 180. The branches must stay exclusive, because the
    // first sets the very value the second tests and would be undone at once.
    if (_userAction == ACTION_LEFT) {
        _sceneLayer->npcTurnDirections(this, -1);
        _userAction = ACTION_RIGHT;
        x -= 2 * width;
    } else if (_userAction == ACTION_RIGHT) {
        _sceneLayer->npcTurnDirections(this, 1);
        _userAction = ACTION_LEFT;
        x += 2 * width;
    }
    // A target near the side could put the landing point off the map: at x 50 with width 60 it
    // would be -70, so x is held at half the player's width.
    setPositionX(keptOnMap(x, getContentSize().width * 0.5f, _sceneLayer->tiledMapSize().width));
    _sceneLayer->setGameWorldPosition();
}

void Player::feiyueFire()
{
    // Called after resetPlayerPos has turned the player round, so _userAction already points back
    // towards the target.
    showBullet(_sceneLayer);
}
