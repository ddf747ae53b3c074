/*
 * Checks a random network battle in two stages: drawing the roll, and laying it over a stage
 * record. The draw is tried over many seeds against its ranges. Applying a roll overwrites the
 * enemies of a stage record while GameData keeps the stage's own values, so
 * restoreNetworkBattleStage() has to run before the same stage is rolled again.
 */
#include "WeaponScreensTestEnvironment.h"

#include "menus/NetworkBattleRoll.h"

#include <cstdlib>
#include <cstdio>
#include <set>

using weapontest::WeaponScreensTest;

TEST(NetworkBattleRoll, EveryDrawStaysInsideItsRanges)
{
    // Log output is swallowed during the loop, and the former sink is put back at the end.
    engine::LogSink previous = engine::setLogSink([](const std::string&) {});
    std::set<int> maps;
    // Map 500 comes up about once in 401 draws, so 3000 seeds give it some seven chances; a much
    // shorter loop could miss it.
    for (long seed = 0; seed < 3000; ++seed) {
        // Seeding twice with the same value lets the test see the first random number the draw
        // will use. This relies on the map being drawn before anything else.
        srand48(seed);
        const long first = lrand48();
        srand48(seed);
        const NetworkBattleRoll roll = drawNetworkBattle();
        maps.insert(roll.mapId);
        // The remainder runs from 0 to 400, so a first number of 400 or 801 gives map 500, while
        // 399 does not.
        EXPECT_EQ(roll.mapId == 500, first % 401 == 400) << "map 500 only on the last of 401 values";
        ASSERT_GE(roll.mapId, 100);
        ASSERT_LE(roll.mapId, 500);
        ASSERT_GE(roll.layerId, roll.mapId + 1);
        ASSERT_LE(roll.layerId, roll.mapId + 4);
        int a = 0, b = 0, c = 0, used = 0;
        // %n stores how many characters were read and is not counted in the result, hence 3. For
        // "75|0,75|0,75|0" it stores 14, the full length, which rules out trailing text.
        ASSERT_EQ(std::sscanf(roll.enemyText.c_str(), "%d|0,%d|0,%d|0%n", &a, &b, &c, &used), 3) << roll.enemyText;
        EXPECT_EQ(used, static_cast<int>(roll.enemyText.size())) << roll.enemyText;
        EXPECT_TRUE(a == b && b == c && a >= 70 && a <= 79) << roll.enemyText;
        EXPECT_TRUE((roll.gunId >= 2000 && roll.gunId <= 2008) || roll.gunId == 3000 || roll.gunId == 3001);
        ASSERT_GE(roll.handGunId, 1000);
        ASSERT_LE(roll.handGunId, 1004);
        ASSERT_GE(roll.bombId, 4000);
        ASSERT_LE(roll.bombId, 4002);
    }
    EXPECT_EQ(maps, (std::set<int>{100, 200, 300, 400, 500})) << "3000 draws reach every map";
    engine::setLogSink(previous);
}

TEST_F(WeaponScreensTest, ApplyingARollArmsTheEnemiesAndAQuitBattleGivesTheStageBack)
{
    NetworkBattleRoll roll;
    roll.mapId = 200;
    roll.layerId = 203;
    roll.enemyText = "75|0,75|0,75|0";
    roll.gunId = 2004;
    roll.handGunId = 1002;
    roll.bombId = 4001;
    StageData* stage = MapDataManager::shareMapDataManager()->getStageDataWithMapIdAndLayerId(200, 203);
    ASSERT_NE(stage, nullptr);
    // The stage's own values are read before the roll overwrites them and serve as the reference
    // for every later check.
    const std::string ownEnemies = stage->getEnemyIdStr();
    const int ownBatches = stage->getBatchNum();
    const int ownRefresh = stage->getReFreshType();

    ASSERT_TRUE(applyNetworkBattle(roll));
    GameData* game = GameData::sharedGameData();
    EXPECT_EQ(game->getMapId(), 200);
    EXPECT_EQ(game->getLayerId(), 203);
    EXPECT_EQ(game->getGunId(), 2004);
    EXPECT_EQ(game->getHandGunId(), 1002);
    EXPECT_EQ(game->getBombId(), 4001);
    EXPECT_EQ(game->getPreEnemyStr(), ownEnemies);
    EXPECT_EQ(game->getPreBatchNumber(), ownBatches);
    EXPECT_EQ(game->getpreFreshType(), ownRefresh);
    EXPECT_EQ(stage->getEnemyIdStr(), "75|0,75|0,75|0");
    EXPECT_EQ(stage->getBatchNum(), 1);
    EXPECT_EQ(stage->getReFreshType(), 0);

    // Quit from the pause menu: no result screen put the stage back. A second
    // roll onto the same stage must not keep the rolled enemies as its own.
    restoreNetworkBattleStage();
    EXPECT_EQ(stage->getEnemyIdStr(), ownEnemies);
    EXPECT_EQ(stage->getBatchNum(), ownBatches);
    ASSERT_TRUE(applyNetworkBattle(roll));
    // Without the restore, this would now hold the rolled "75|0,75|0,75|0".
    EXPECT_EQ(game->getPreEnemyStr(), ownEnemies);

    // A result screen that restored the stage leaves nothing to do.
    stage->setEnemyIdStr(ownEnemies);
    stage->setBatchNum(ownBatches);
    // If the restore copied the kept text back regardless, "stale" would turn up in the stage.
    game->setPreEnemyStr("stale");
    restoreNetworkBattleStage();
    EXPECT_EQ(stage->getEnemyIdStr(), ownEnemies);

    roll.layerId = 299;
    EXPECT_FALSE(applyNetworkBattle(roll)) << "an unknown stage is refused";
    // A refused roll leaves the selection of the last accepted one in place.
    EXPECT_EQ(game->getLayerId(), 203);
}
