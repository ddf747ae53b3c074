// The stage's path requests for one enemy on the fixture stage: rows 5, 9,
// 14 and 19 hold platforms (terrace indexes 0 to 3); row 9 has a gap at
// column 12. Tiles are 32 points; the map is 20 rows high.
#include "../RHGameLayer/BattleTestEnvironment.h"

namespace battletest {
namespace {

class PathRequestTest : public BattleTest {
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        startBattle(3, 1);
        SceneLayer* layer = stageLayer();
        ASSERT_NE(layer, nullptr);
        ASSERT_GE(layer->getEnemies()->count(), 1u);
        enemy = static_cast<Enemy*>(layer->getEnemies()->objectAtIndex(0));
        enemy->unschedule(&Enemy::freamUpdate);
        for (std::size_t i = 1; i < layer->getEnemies()->count(); ++i)
            static_cast<Enemy*>(layer->getEnemies()->objectAtIndex(i))->removeFromParent();
        player()->unschedule(&Player::freamUpdate);
    }

    static float top(int row) { return static_cast<float>(20 - row) * 32; }

    void place(engine::Node* actor, int column, int row) { actor->setPosition(column * 32.0f, top(row)); }

    // Where the enemy was last sent: the decision rule records the map
    // point of the tile it was given.
    engine::Vec2 askForPath()
    {
        stageLayer()->getMapPath(enemy->getEnemyTag());
        return enemy->getTargetPoint();
    }

    Enemy* enemy = nullptr;
};

TEST_F(PathRequestTest, TheEnemyIsSentTheSecondStepOfItsRoute)
{
    // Start (6 + 2, 2), goal (14 + 2, 2): the first step (9, 2) is spent
    // checking the search, the second (10, 2) goes out as column 10 - 2.
    place(enemy, 6, 14);
    place(player(), 14, 14);
    EXPECT_EQ(askForPath(), engine::Vec2(8 * 32, top(14)));
}

TEST_F(PathRequestTest, AGoalOverAGapIsRetriedTwoColumnsLeftAndItsFirstStepSent)
{
    // The player's column 10 puts the goal at column 12, the gap; the retry
    // searches to column 10 and sends its first step (8, 1) as column 6.
    place(enemy, 5, 9);
    place(player(), 10, 9);
    EXPECT_EQ(askForPath(), engine::Vec2(6 * 32, top(9)));

    // Starting from the gap itself (column 10 + 2): the retry's goal lies
    // left, so the first step is (11, 1), sent as column 9.
    place(enemy, 10, 9);
    EXPECT_EQ(askForPath(), engine::Vec2(9 * 32, top(9)));
}

TEST_F(PathRequestTest, AOneStepRouteSendsNothing)
{
    place(enemy, 6, 14);
    place(player(), 7, 14);
    const engine::Vec2 before = enemy->getTargetPoint();
    enemy->setEnemyState(ENEMY_ATTACK);
    EXPECT_EQ(askForPath(), before);
    EXPECT_EQ(enemy->getEnemyState(), ENEMY_ATTACK);
}

TEST_F(PathRequestTest, AnEnemyWithoutARouteHeadsForThePlayersTile)
{
    // The ground of row 5 (columns 25 to 30) is too high above the
    // platform of row 14 to be reached either way: both searches come back
    // empty, and the enemy is still sent toward the player's tile, jumping
    // up to it or dropping down to it.
    struct Case {
        const char* name;
        int enemyColumn, enemyRow, playerColumn, playerRow;
        int state, facing;
    };
    const Case cases[] = {
        {"cut off above the player", 27, 5, 14, 14, ENEMY_DROP_DRIFT, ACTION_LEFT},
        {"cut off below the player", 10, 14, 27, 5, ENEMY_LEAP, ACTION_RIGHT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        place(enemy, c.enemyColumn, c.enemyRow);
        place(player(), c.playerColumn, c.playerRow);
        enemy->setEnemyState(ENEMY_STAND);
        const engine::Vec2 playerTile =
            stageLayer()->tileCoordinateFromPos(engine::Vec2(player()->getPositionX(), player()->getPositionY() - 20));
        EXPECT_EQ(askForPath(), stageLayer()->mapCoordinateFromtile(playerTile));
        EXPECT_EQ(enemy->getEnemyState(), c.state);
        EXPECT_EQ(enemy->getUserAction(), c.facing);
    }

    // Its corner pushed past the map's left side, its body still on the
    // ground of column 0: no tile of its own, and it walks back.
    enemy->setPosition(-40, top(19));
    place(player(), 10, 19);
    enemy->setEnemyState(ENEMY_STAND);
    askForPath();
    EXPECT_EQ(enemy->getEnemyState(), ENEMY_RUN_RIGHT);
}

TEST_F(PathRequestTest, NoPlanningWhileFrozenAndAStopWhileThePlayerIsInTheAir)
{
    place(enemy, 6, 14);
    place(player(), 14, 14);
    const engine::Vec2 before = enemy->getTargetPoint();
    stageLayer()->pauseGame();
    enemy->setEnemyState(ENEMY_RUN_RIGHT);
    EXPECT_EQ(askForPath(), before);
    EXPECT_EQ(enemy->getEnemyState(), ENEMY_RUN_RIGHT);
    stageLayer()->resetGame();

    player()->setJumpState(JUMP_RISING);
    EXPECT_EQ(askForPath(), before);
    EXPECT_EQ(enemy->getEnemyState(), ENEMY_STAND);
}

} // namespace
} // namespace battletest
