// Two enemies whose id plus spawn count meet (6 spawned first, 5 second)
// must still be two enemies: each hittable, each planning its own way.
#include "BattleTestEnvironment.h"

#include "actors/BulletSprite.h"
#include "data/GunDataManager.h"

namespace battletest {
namespace {

class EnemyIdentityTest : public BattleTest {
protected:
    // The queue spawns enemy 6 first and enemy 5 second, so the sums meet: 6 + 1 = 7 and 5 + 2 =
    // 7. The count is asserted here because enemyAt() does not check its index, and a fatal
    // failure in SetUp() keeps the test body from running.
    void SetUp() override
    {
        BattleTest::SetUp();
        EnemyDataManager::shareEnemyDataManager()->getEnemyDataWithId(kBoss)->setEnemyType(0);
        setStage("6|0,5|0", 2, 0);
        startBattle(2);
        ASSERT_EQ(stageLayer()->getEnemies()->count(), 2u);
    }

    Enemy* enemyAt(std::size_t index) const
    {
        return static_cast<Enemy*>(stageLayer()->getEnemies()->objectAtIndex(index));
    }

    // The bullet starts 40 units left of the enemy and 30 higher in y, owned by the player and
    // flying right, so a few frames are enough for it to reach its target.
    void fireAt(Enemy* enemy)
    {
        BulletSprite* bullet = BulletSprite::create("dir_button.png");
        const engine::Vec2 from(enemy->getPositionX() - 40, enemy->getPositionY() + 30);
        bullet->setInfo(from, 1.0f, GunDataManager::sharedGunDataManager()->getGunDataWithID(1000), ACTION_RIGHT,
                        BulletSprite::kOwnerPlayer, stageLayer(), 3, 0);
        stageLayer()->getTiledMap()->addChild(bullet, 25, 25);
        bullet->startFlight();
    }
};

TEST_F(EnemyIdentityTest, EnemiesWhoseSumsMeetGetTagsOfTheirOwn)
{
    Enemy* first = enemyAt(0);
    Enemy* second = enemyAt(1);
    EXPECT_EQ(first->getEnemyTag(), 7);
    // The first enemy keeps the plain sum 7; the second must get some other tag, whose value is
    // left open. The node tag is the enemy tag plus 15.
    EXPECT_NE(second->getEnemyTag(), first->getEnemyTag());
    EXPECT_EQ(second->getTag(), second->getEnemyTag() + 15);
    EXPECT_EQ(stageLayer()->getEnemy(first->getEnemyTag()), first);
    EXPECT_EQ(stageLayer()->getEnemy(second->getEnemyTag()), second);
}

TEST_F(EnemyIdentityTest, EachEnemyIsHitByABulletAndByTheRelay)
{
    Enemy* first = enemyAt(0);
    Enemy* second = enemyAt(1);
    // With their per-frame update stopped, the enemies stay where they are placed, 500 units
    // apart, so a knock-back on the first could not come from the bullet simply passing it.
    for (Enemy* enemy : {first, second}) enemy->unschedule(&Enemy::freamUpdate);
    first->setPosition(200, 32);
    second->setPosition(700, 32);

    fireAt(second);
    frames(3);
    EXPECT_TRUE(second->isKnockedBack());
    EXPECT_FALSE(first->isKnockedBack());

    // The relay names its target by tag alone, so two enemies with one tag could not be told apart
    // here.
    stageLayer()->enemyHurt(100, first->getEnemyTag());
    EXPECT_TRUE(first->isKnockedBack());
}

TEST_F(EnemyIdentityTest, BothEnemiesMoveOnTheirOwn)
{
    frames(90);  // both have landed
    const float firstX = enemyAt(0)->getPositionX();
    const float secondX = enemyAt(1)->getPositionX();
    frames(120);
    EXPECT_NE(enemyAt(0)->getPositionX(), firstX);
    EXPECT_NE(enemyAt(1)->getPositionX(), secondX);
}

} // namespace
} // namespace battletest
