// Bullets on the fixture stage (1280 × 640 map): flight, leaving the map,
// what a hit does to its target.
#include "../RHGameLayer/BattleTestEnvironment.h"
#include "actors/BulletSprite.h"
#include "actors/EnemyBullet.h"
#include "data/EnemyData.h"
#include "data/GunData.h"

namespace battletest {
namespace {

class BulletTest : public BattleTest {
protected:
    // A network battle with its first wave taken off the map, so nothing
    // walks into the bullets; the live count stays up, so no wave follows.
    SceneLayer* quietBattle()
    {
        startBattle(2);
        SceneLayer* layer = stageLayer();
        for (engine::Ref* object : *layer->getEnemies())
            static_cast<Enemy*>(object)->removeFromParent();
        return layer;
    }

    GunData* pistol() const { return GunDataManager::sharedGunDataManager()->getGunDataWithID(1000); }

    BulletSprite* fire(SceneLayer* layer, const engine::Vec2& from, int direction, int belong, int speedY = 0)
    {
        BulletSprite* bullet = BulletSprite::create("dir_button.png");
        bullet->setInfo(from, 1.0f, pistol(), direction, belong, layer, 3, speedY);
        layer->getTiledMap()->addChild(bullet, 25, 25);
        bullet->startFlight();
        return bullet;
    }
};

TEST_F(BulletTest, FliesTwentyFivePointsAFrameUntilPastTheMapEdge)
{
    SceneLayer* layer = quietBattle();
    engine::RefPtr<BulletSprite> left = fire(layer, {40, 600}, ACTION_LEFT, BulletSprite::kOwnerNone);
    engine::RefPtr<BulletSprite> right = fire(layer, {1230, 600}, ACTION_RIGHT, BulletSprite::kOwnerNone, 2);
    EXPECT_EQ(left->getScaleX(), 1);
    EXPECT_EQ(right->getScaleX(), -1);
    player()->setUserIsFire(true);

    frames(1);
    EXPECT_EQ(left->getPosition(), engine::Vec2(15, 600));
    EXPECT_EQ(right->getPosition(), engine::Vec2(1255, 602));
    frames(1);
    // x = -10 exactly is still on the map; 1280 = the map width likewise.
    EXPECT_EQ(left->getPositionX(), -10);
    EXPECT_EQ(right->getPositionX(), 1280);
    frames(1);
    EXPECT_EQ(left->getPositionX(), -35);
    EXPECT_EQ(right->getPositionX(), 1305);
    ASSERT_NE(left->getParent(), nullptr);
    frames(1);
    EXPECT_EQ(left->getParent(), nullptr);
    EXPECT_EQ(right->getParent(), nullptr);
    EXPECT_EQ(left->getPositionX(), -35);  // not moved again once it left
    EXPECT_FALSE(player()->getUserIsFire());
    frames(2);
    EXPECT_FALSE(left->getHasHit());
}

// The hit test covers the whole 25-point step, so an enemy right at the
// muzzle (here its body's middle third, x 510 to 520, lies under the
// bullet's first box, 515 to 555, but not under the one after the step).
TEST_F(BulletTest, AStepCannotPassOverAnEnemyAtTheMuzzle)
{
    startBattle(2);
    SceneLayer* layer = stageLayer();
    auto* enemy = static_cast<Enemy*>(layer->getEnemies()->objectAtIndex(0));
    for (std::size_t i = 1; i < layer->getEnemies()->count(); ++i)
        static_cast<Enemy*>(layer->getEnemies()->objectAtIndex(i))->removeFromParent();
    enemy->unschedule(&Enemy::freamUpdate);
    enemy->setPosition(500, 32);
    ASSERT_EQ(layer->getEnemyRect(*enemy), engine::Rect(510, 32, 10, 60));
    engine::RefPtr<BulletSprite> bullet = fire(layer, {535, 60}, ACTION_RIGHT, BulletSprite::kOwnerPlayer);
    frames(1);
    EXPECT_TRUE(bullet->getHasHit());
    EXPECT_TRUE(enemy->isKnockedBack());
}

// The hit test answers as the enemy's rectangle does, edges included.
TEST_F(BulletTest, TheHitTestMeetsTheEnemysRectangleAtItsEdges)
{
    startBattle(2);
    SceneLayer* layer = stageLayer();
    auto* enemy = static_cast<Enemy*>(layer->getEnemies()->objectAtIndex(0));
    enemy->unschedule(&Enemy::freamUpdate);
    enemy->setPosition(500, 32);
    ASSERT_EQ(layer->getEnemyRect(*enemy), engine::Rect(510, 32, 10, 60));
    struct Case {
        engine::Rect box;
        bool meets;
    };
    const Case cases[] = {
        {engine::Rect(512, 50, 4, 4), true},       // inside
        {engine::Rect(512, 92, 4, 4), true},       // on the top edge
        {engine::Rect(512, 92.01f, 4, 4), false},  // just above
        {engine::Rect(512, 28, 4, 4), true},       // on the bottom edge
        {engine::Rect(512, 27.9f, 4, 4), false},   // just below
        {engine::Rect(520, 50, 4, 4), true},       // on the right edge
        {engine::Rect(521, 50, 4, 4), false},      // level with it, beside it
        {engine::Rect(400, 0, 300, 200), true},    // around it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.box.origin.x << ", " << c.box.origin.y);
        EXPECT_EQ(layer->enemyRectIntersects(*enemy, c.box), c.meets);
        EXPECT_EQ(c.box.intersectsRect(layer->getEnemyRect(*enemy)), c.meets);
    }
}

TEST_F(BulletTest, DamageValueCarriesThePushDirectionOnlyForEnemyBullets)
{
    SceneLayer* layer = quietBattle();
    const int attack = pistol()->getAttack();
    ASSERT_GT(attack, 0);
    struct Case {
        int belong;
        int direction;
        int hurt;
    };
    const Case cases[] = {
        {BulletSprite::kOwnerPlayer, ACTION_LEFT, attack},
        {BulletSprite::kOwnerPlayer, ACTION_RIGHT, attack},
        {BulletSprite::kOwnerEnemy, ACTION_LEFT, -attack},
        {BulletSprite::kOwnerEnemy, ACTION_RIGHT, attack},
    };
    for (const Case& c : cases) {
        engine::RefPtr<BulletSprite> bullet = BulletSprite::create("dir_button.png");
        bullet->setInfo({100, 600}, 1.5f, pistol(), c.direction, c.belong, layer, 7, 0);
        EXPECT_EQ(bullet->getBulletHurt(), c.hurt) << c.belong << "/" << c.direction;
        EXPECT_EQ(bullet->getHurtCoeff(), 1.5f);
        EXPECT_EQ(bullet->getShotTag(), 7);
    }
}

TEST_F(BulletTest, AnEnemyBulletOfTheOwnerKindPushesThePlayerThroughTheRelay)
{
    SceneLayer* layer = quietBattle();
    Player* hero = player();
    const engine::Vec2 start = hero->getPosition();
    const engine::Size size = hero->getContentSize();
    // Flying right, from just left of the player at mid-body height.
    engine::RefPtr<BulletSprite> bullet =
        fire(layer, {start.x - 30, start.y + size.height * 0.5f}, ACTION_RIGHT, BulletSprite::kOwnerEnemy);
    frames(3);
    EXPECT_EQ(bullet->getParent(), nullptr);
    frames(20);
    EXPECT_GT(hero->getPositionX(), start.x);
}

TEST_F(BulletTest, ShooterBulletsPushThePlayerByTheAttackDamage)
{
    SceneLayer* layer = quietBattle();
    Player* hero = player();
    const engine::Vec2 start = hero->getPosition();
    const engine::Size size = hero->getContentSize();

    engine::RefPtr<EnemyData> shooter = EnemyData::create();
    shooter->setEnemyId(51);
    shooter->setAttackDamage(100);
    const engine::Vec2 from(start.x + size.width + 60, start.y + size.height * 0.5f);
    engine::RefPtr<EnemyBullet> bullet = EnemyBullet::createBulletSprite(shooter.get(), from, ACTION_LEFT, layer, 0);
    ASSERT_TRUE(bullet);
    EXPECT_EQ(bullet->getParent(), layer->getTiledMap());
    EXPECT_EQ(bullet->getTag(), 30);
    EXPECT_EQ(bullet->getZOrder(), 30);
    EXPECT_EQ(bullet->getScaleX(), 1);
    bullet->startFlight();

    frames(10);
    EXPECT_EQ(bullet->getParent(), nullptr);
    frames(20);
    // A push of 100 with no defence: 10 + 9 + ... + 1 points, to the left.
    EXPECT_EQ(hero->getPositionX(), start.x - 55);
}

TEST_F(BulletTest, OnlyShootersHaveBulletsAndStrayOnesLeaveTheMap)
{
    SceneLayer* layer = quietBattle();
    engine::RefPtr<EnemyData> data = EnemyData::create();
    for (int id : {0, 49, 53, 5}) {
        data->setEnemyId(id);
        EXPECT_EQ(EnemyBullet::createBulletSprite(data.get(), {0, 0}, ACTION_LEFT, layer, 0), nullptr) << id;
    }
    EXPECT_STREQ(EnemyBullet::pictureForEnemy(50), "nvbullet.png");
    EXPECT_STREQ(EnemyBullet::pictureForEnemy(52), "bullet.png");

    data->setEnemyId(50);
    engine::RefPtr<EnemyBullet> bullet = EnemyBullet::createBulletSprite(data.get(), {1250, 620}, ACTION_RIGHT, layer, 2);
    ASSERT_TRUE(bullet);
    EXPECT_EQ(bullet->getTag(), 32);
    EXPECT_EQ(bullet->getScaleX(), -1);
    bullet->startFlight();
    frames(8);
    EXPECT_EQ(bullet->getParent(), nullptr);
}

} // namespace
} // namespace battletest
