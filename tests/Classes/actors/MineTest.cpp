// Mines on the fixture stage: landing or sinking, the enemy that sets one
// off, the one hurt it deals and its removal.
#include "../RHGameLayer/BattleTestEnvironment.h"
#include "actors/Bomb.h"
#include "actors/Mine.h"
#include "data/SkillData.h"

namespace battletest {
namespace {

// The fixture stage's ground has its top at y 32 and ends at x 960.
constexpr float kGroundTop = 32;

class MineTest : public BattleTest {
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        engine::FileUtils::shared().setSearchPaths({"", "battle/", "catalogue/", "explosives/"});
        startBattle(1);  // story mode with its dialogue up: nobody on the map yet
        ASSERT_NE(stageLayer(), nullptr);
        skill = SkillData::create();
        skill->setDamage(500);
        skill->setDamageType(1);
    }

    engine::RefPtr<Mine> layMine(const engine::Vec2& at, bool withEnemies = true)
    {
        engine::RefPtr<Mine> mine(Mine::create("dilei.png"));
        mine->setUseSkill(skill.get());
        mine->setSceneLayer(stageLayer());
        if (withEnemies) mine->setEnemyArray(stageLayer()->getEnemies());
        mine->setPosition(at);
        stageLayer()->getTiledMap()->addChild(mine.get(), 111, 111);
        return mine;
    }

    // A player facing right and two enemies standing still at chosen places.
    std::vector<Enemy*> twoEnemies()
    {
        stageLayer()->addPlayerIntoMap(engine::Vec2(100, kGroundTop), stageLayer()->getMyCharacter());
        player()->setUserAction(ACTION_RIGHT);
        stageLayer()->addEnemyIntoMap();
        std::vector<Enemy*> result;
        for (engine::Ref* object : *stageLayer()->getEnemies()) {
            auto* enemy = static_cast<Enemy*>(object);
            enemy->setPosition(engine::Vec2(2000, 2000));  // out of the way until placed
            result.push_back(enemy);
        }
        return result;
    }

    bool onMap(engine::Node* node) const { return node->getParent() == stageLayer()->getTiledMap(); }

    engine::RefPtr<SkillData> skill;
};

TEST_F(MineTest, LandsOnTheGroundOrSinksOutOfTheMap)
{
    // The mine's centre is 8 above its bottom (a 16-high picture).
    engine::RefPtr<Mine> landed = layMine(engine::Vec2(300, 120), false);
    engine::RefPtr<Mine> lost = layMine(engine::Vec2(990, 120), false);
    frames(40);
    EXPECT_TRUE(onMap(landed.get()));
    EXPECT_GE(landed->getPositionY() - 8, kGroundTop - 5);
    EXPECT_LE(landed->getPositionY() - 8, kGroundTop);
    const float restY = landed->getPositionY();
    frames(60);
    EXPECT_EQ(landed->getPositionY(), restY);  // nobody touches it: it stays
    EXPECT_FALSE(landed->getExploded());
    EXPECT_FALSE(onMap(lost.get()));
}

TEST_F(MineTest, OnlyTheFirstLiveEnemyTouchingItIsHurtOnceAndTheMineGoesASecondLater)
{
    std::vector<Enemy*> enemies = twoEnemies();
    ASSERT_GE(enemies.size(), 2u);
    engine::RefPtr<Mine> mine = layMine(engine::Vec2(300, 60));
    frames(10);  // landed
    const engine::Vec2 at = mine->getPosition();
    // Both bodies (which start 30 in from an enemy's left edge) cover the mine.
    for (Enemy* enemy : enemies) enemy->setPosition(engine::Vec2(at.x - 40, at.y - 20));
    const int firstKnock = enemies[0]->getKnockTarget();
    const int secondKnock = enemies[1]->getKnockTarget();
    frames(2);  // the touch, then the detonation on the next action step
    ASSERT_TRUE(mine->getExploded());
    EXPECT_EQ(mine->getVictim(), enemies[0]);
    ASSERT_NE(mine->getBomb(), nullptr);
    EXPECT_EQ(player()->getSkillHitCount(), 1);
    EXPECT_NE(enemies[0]->getKnockTarget(), firstKnock);
    EXPECT_EQ(enemies[1]->getKnockTarget(), secondKnock);
    // They keep touching it: no second hurt while it goes off.
    for (Enemy* enemy : enemies) enemy->setPosition(engine::Vec2(at.x - 40, at.y - 20));
    frames(49);
    EXPECT_TRUE(onMap(mine.get()));
    EXPECT_EQ(player()->getSkillHitCount(), 1);
    frames(15);
    EXPECT_FALSE(onMap(mine.get()));
}

TEST_F(MineTest, DeadEnemiesAndEnemiesBesideItDoNotSetItOff)
{
    std::vector<Enemy*> enemies = twoEnemies();
    ASSERT_GE(enemies.size(), 2u);
    engine::RefPtr<Mine> mine = layMine(engine::Vec2(300, 60));
    frames(10);
    const engine::Vec2 at = mine->getPosition();
    enemies[0]->setEnemyIsLive(false);
    enemies[0]->setPosition(engine::Vec2(at.x - 40, at.y - 20));
    // The second one's body starts 30 in from its left edge: one point past
    // the mine's right edge (at x + 18, edges inclusive).
    enemies[1]->setPosition(engine::Vec2(at.x + 19 - 30, at.y - 20));
    frames(1);
    EXPECT_FALSE(mine->getExploded());
    EXPECT_EQ(mine->getVictim(), nullptr);
    enemies[1]->setPosition(engine::Vec2(at.x + 18 - 30, at.y - 20));
    frames(2);
    EXPECT_TRUE(mine->getExploded());
    EXPECT_EQ(mine->getVictim(), enemies[1]);
}

} // namespace
} // namespace battletest
