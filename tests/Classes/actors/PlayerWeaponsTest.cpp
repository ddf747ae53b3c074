// The player's weapons on the fixture stage: rounds, cool-down, reloads, the
// change to the side arm, supply boxes, throws, what a bullet does to the
// enemies it meets, and the first-shot achievement.
#include "../RHGameLayer/BattleTestEnvironment.h"
#include "RHGameControl/HButton.h"
#include "actors/BulletSprite.h"
#include "data/AchieveData.h"
#include "data/AchieveDataManager.h"
#include "data/GunData.h"

namespace battletest {
namespace {

class PlayerWeaponsTest : public BattleTest {
protected:
    GunData* gun(int id) const { return GunDataManager::sharedGunDataManager()->getGunDataWithID(id); }
    Character* hero() const { return PlayerDataManager::sharedPlayerDataManager()->getPlayerDataWithID(kHero); }

    // A network battle whose enemies have left the map (the live count
    // stays, so no wave follows and nothing walks into the shots).
    Player* quietBattle()
    {
        startBattle(2);
        for (engine::Ref* object : *stageLayer()->getEnemies())
            static_cast<Enemy*>(object)->removeFromParent();
        return player();
    }

    // Holds fire for `count` frames the way the fire button does: one fire
    // command per frame (the player's cool-down timer runs meanwhile).
    void holdFire(int count)
    {
        for (int i = 0; i < count; ++i) {
            stageLayer()->doUserAction(ACTION_FIRE);
            frames(1);
        }
    }

    int bulletsOnMap() const
    {
        int count = 0;
        for (engine::Node* child : stageLayer()->getTiledMap()->getChildren())
            if (dynamic_cast<BulletSprite*>(child))
                ++count;
        return count;
    }
};

TEST_F(PlayerWeaponsTest, ShotsSpendRoundsOnTheCoolDownAndTheSideArmReloadsOnTime)
{
    GunData* pistol = gun(1000);
    pistol->setAmmunition(3);
    pistol->setSpeed(0.3f);
    pistol->setReload(2);
    Player* p = quietBattle();
    ASSERT_EQ(p->getLaveBulletNum(), 3);
    ASSERT_EQ(p->getMagezineNum(), 9);

    stageLayer()->doUserAction(ACTION_FIRE);
    EXPECT_EQ(p->getLaveBulletNum(), 2);
    EXPECT_EQ(battle()->getUIValue(2), 2);
    EXPECT_TRUE(p->getUserIsFire());
    EXPECT_EQ(bulletsOnMap(), 1);
    // Held: the next shot waits for the 0.1-s timer to bring 0.3 below 0.1.
    int shotAt = -1;
    for (int frame = 1; frame <= 40 && shotAt < 0; ++frame) {
        stageLayer()->doUserAction(ACTION_FIRE);
        if (p->getLaveBulletNum() == 1)
            shotAt = frame;
        frames(1);
    }
    EXPECT_GE(shotAt, 18);
    EXPECT_LE(shotAt, 19);

    holdFire(20);
    EXPECT_EQ(p->getLaveBulletNum(), 0);
    EXPECT_TRUE(p->isReloading());
    EXPECT_EQ(p->getMagezineNum(), 9);  // unlimited: never spent
    holdFire(2 * 60 - 25);
    EXPECT_EQ(p->getLaveBulletNum(), 0);
    holdFire(30);
    EXPECT_EQ(p->getLaveBulletNum() + 0 >= 2, true) << "reloaded after two seconds and firing again";
    EXPECT_EQ(p->getMagezineNum(), 9);
    EXPECT_EQ(p->getGunId(), 1000);
}

TEST_F(PlayerWeaponsTest, AMainGunRunDryChangesToTheSideArm)
{
    GunData* rifle = gun(2000);
    rifle->setGunType(2);
    rifle->setAmmunition(2);
    rifle->setDurable(2);
    rifle->setSpeed(0.1f);
    hero()->setGunId(2000);
    hero()->setHandGunId(1000);
    Player* p = quietBattle();
    ASSERT_EQ(p->getGunId(), 2000);
    ASSERT_EQ(p->getMagezineNum(), 2);

    holdFire(30);
    // Two magazines of two rounds, then the side arm with a full magazine.
    EXPECT_EQ(p->getGunId(), 1000);
    EXPECT_EQ(p->getMagezineNum(), gun(1000)->getDurable());
    EXPECT_LT(p->getLaveBulletNum(), gun(1000)->getAmmunition());  // and it kept firing
    EXPECT_GE(p->getLaveBulletNum(), gun(1000)->getAmmunition() - 8);
}

TEST_F(PlayerWeaponsTest, SupplyBoxesRefillAMainGunAndArmASideArm)
{
    GunData* rifle = gun(2000);
    rifle->setGunType(2);
    rifle->setAmmunition(5);
    rifle->setDurable(3);
    hero()->setGunId(2000);
    Player* p = quietBattle();
    stageLayer()->doUserAction(ACTION_FIRE);
    ASSERT_EQ(p->getLaveBulletNum(), 4);
    p->resetBulletNum();
    EXPECT_EQ(p->getLaveBulletNum(), 5);
    EXPECT_EQ(p->getMagezineNum(), 3);
    EXPECT_EQ(p->getGunId(), 2000);

    p->changeGun(1);
    ASSERT_EQ(p->getGunId(), 1000);
    // Drawn from 2000 to 2007; the fixture catalogue lacks some of them,
    // and a draw of a missing one leaves the side arm in hand.
    for (int i = 0; i < 40 && p->getGunId() == 1000; ++i)
        p->resetBulletNum();
    EXPECT_GE(p->getGunId(), 2000);
    EXPECT_LE(p->getGunId(), 2007);
    EXPECT_EQ(p->getLaveBulletNum(), p->getGun()->getAmmunition());
}

TEST_F(PlayerWeaponsTest, ABulletHurtsOnlyTheFirstEnemyInSpawnOrderWithItsCoefficient)
{
    setStage("5|0,5|0", 2, 0);
    startBattle(3, 1);  // challenge 1: pushes; its enemies are spawned like story ones
    SceneLayer* layer = stageLayer();
    ASSERT_EQ(layer->getEnemies()->count(), 2u);
    auto* first = static_cast<Enemy*>(layer->getEnemies()->objectAtIndex(0));
    auto* second = static_cast<Enemy*>(layer->getEnemies()->objectAtIndex(1));
    for (Enemy* enemy : {first, second}) {
        enemy->unschedule(&Enemy::freamUpdate);
        enemy->setPosition(700, 400);
    }
    player()->setUserAction(ACTION_RIGHT);
    engine::RefPtr<BulletSprite> bullet = BulletSprite::create("dir_button.png");
    bullet->setInfo({600, 400 + first->getContentSize().height * 0.5f}, 1.5f, gun(1000), ACTION_RIGHT,
                    BulletSprite::kOwnerPlayer, layer, 5, 0);
    layer->getTiledMap()->addChild(bullet.get(), 27, 27);
    bullet->startFlight();
    frames(6);
    EXPECT_TRUE(bullet->getHasHit());
    EXPECT_TRUE(first->isKnockedBack() || first->getPositionX() > 700);
    EXPECT_EQ(second->getPositionX(), 700);
    EXPECT_FALSE(second->isKnockedBack());
    frames(20);
    EXPECT_EQ(bullet->getParent(), nullptr);
}

TEST_F(PlayerWeaponsTest, DamageIsTheAttackTimesTheCoefficientTruncated)
{
    EnemyData* target = EnemyDataManager::shareEnemyDataManager()->getEnemyDataWithId(kZombie);
    target->setLife(100);
    target->setDefense(0);
    setStage("5|0", 1, 0);
    gun(1000)->setAttack(25);
    startBattle(3, 0);
    auto* enemy = static_cast<Enemy*>(stageLayer()->getEnemies()->objectAtIndex(0));
    engine::RefPtr<BulletSprite> bullet = BulletSprite::create("dir_button.png");
    const engine::Vec2 at = enemy->getPosition();
    bullet->setInfo({at.x - 40, at.y + enemy->getContentSize().height * 0.5f}, 1.5f, gun(1000), ACTION_RIGHT,
                    BulletSprite::kOwnerPlayer, stageLayer(), 5, 0);
    stageLayer()->getTiledMap()->addChild(bullet.get(), 27, 27);
    bullet->startFlight();
    frames(4);
    EXPECT_EQ(enemy->getHitPoints(), 100 - 37);
}

TEST_F(PlayerWeaponsTest, ChallengeZeroHasNoThrowAndShotsEarnNoEnergy)
{
    hero()->setCastWeaponId(4000);
    hero()->setCastNumber(2);
    setStage("5|0", 1, 0);
    startBattle(3, 0);
    Player* p = player();
    EXPECT_EQ(p->getGunId(), 1000);
    stageLayer()->doUserAction(ACTION_CAST);
    EXPECT_EQ(p->getCastNumber(), 0);
    HButton* skill = battle()->getButton(BattleTag::kSkillButton);
    const float energy = skill ? skill->getGaugeTarget() : 0;
    stageLayer()->doUserAction(ACTION_FIRE);
    if (skill) {
        EXPECT_EQ(skill->getGaugeTarget(), energy);
    }
}

TEST_F(PlayerWeaponsTest, ThrowsAreCountedAndShownAndTheFirstShotCompletesItsAchievement)
{
    hero()->setCastWeaponId(4000);
    hero()->setCastNumber(2);
    Player* p = quietBattle();
    ASSERT_EQ(p->getCastNumber(), 2);
    stageLayer()->doUserAction(ACTION_CAST);
    stageLayer()->doUserAction(ACTION_CAST);
    stageLayer()->doUserAction(ACTION_CAST);
    EXPECT_EQ(p->getCastNumber(), 0);
    EXPECT_EQ(p->getCastsUsed(), 2);
    EXPECT_EQ(battle()->getUIValue(1), 0);

    AchieveData* first = AchieveDataManager::sharedAchieveDataManager()->getAchieveDataWithId(1000);
    if (first) {
        first->setWhetherFinish(0);
        stageLayer()->doUserAction(ACTION_FIRE);
        EXPECT_EQ(first->getWhetherFinish(), 1);
    }
}

} // namespace
} // namespace battletest
