#include "RHGameLayer/GameOverLayer.h"

#include "ResultScreenTestEnvironment.h"
#include "app/GameManager.h"
#include "data/Character.h"
#include "data/MapData.h"
#include "data/MapDataManager.h"
#include "data/PlayerDataManager.h"
#include "data/StageData.h"
#include "engine/nodes/Armature.h"
#include "engine/nodes/ArmatureAnimation.h"

#include <algorithm>

namespace {

class GameOverLayerTest : public resulttest::ResultScreenTest {
protected:
    // A story battle on the stage, with statistics worth the middle band
    // (6 + 2 - 2 = 6 → 30 coins) and two lives lost.
    GameOverLayer* finish(int state, int mapId, int stageId, int kills, int mode = 1)
    {
        GameData* data = GameData::sharedGameData();
        data->setSelectGameModel(mode);
        data->setMapId(mapId);
        data->setLayerId(stageId);
        data->setHasCast(1);
        data->setHasGunBullet(1);
        data->setThreeSkill(0);
        data->setNoDeath(0);
        data->setNoHit(0);
        data->setBeHit(0);
        data->setDeathTime(2);
        coinsBefore = data->getCoin();
        engine::Scene* scene = GameOverLayer::scene(state, mapId, stageId, kills);
        show(scene);
        return dynamic_cast<GameOverLayer*>(screen());
    }

    StageData* stage(int mapId, int stageId) const
    {
        return MapDataManager::shareMapDataManager()->getStageDataWithMapIdAndLayerId(mapId, stageId);
    }

    int coinsBefore = 0;
};

TEST_F(GameOverLayerTest, WinSavesOpensNextStagePaysAndShowsTallies)
{
    GameOverLayer* layer = finish(GAME_STATE_VICTORY, 100, 102, 8);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getMapId(), 100);
    EXPECT_EQ(layer->getStageId(), 102);
    EXPECT_EQ(stage(100, 102)->getIsClear(), 1);
    EXPECT_EQ(stage(100, 103)->getIsLock(), 0);
    EXPECT_NE(std::find(analytics.begin(), analytics.end(), "levelFinish 102"), analytics.end());
    EXPECT_TRUE(hasLabel(layer, "触摸屏幕继续"));
    EXPECT_EQ(layer->getTallies()->count(), 0u);  // the rank and tallies come after half a second

    runSeconds(0.6f);
    EXPECT_EQ(GameData::sharedGameData()->getCoin(), coinsBefore + 30);
    ASSERT_NE(layer->getRankArmature(), nullptr);
    EXPECT_EQ(layer->getRankArmature()->getAnimation()->getCurrentMovementIndex(), 1);
    EXPECT_EQ(layer->getTallies()->count(), 8u);
    ASSERT_NE(layer->getBackground(), nullptr);

    // Skulls (two lives lost) follow once the eight tallies had their turn.
    const std::size_t before = layer->getChildrenCount();
    runSeconds(8 * 0.4f);
    EXPECT_EQ(layer->getChildrenCount(), before + 2);

    touchScreen();
    EXPECT_EQ(GameManager::sharedManager()->getPrevState(), GAME_STATE_WEAPON_SELECT);
}

TEST_F(GameOverLayerTest, WinOnAMapsLastStageOpensTheNextMapAndItsCharacters)
{
    Character* role = PlayerDataManager::sharedPlayerDataManager()->getPlayerDataWithID(1);
    ASSERT_NE(role, nullptr);
    role->setWhetherOpen(1);
    finish(GAME_STATE_VICTORY, 100, 104, 1);
    EXPECT_EQ(stage(200, 201)->getIsLock(), 0);
    EXPECT_EQ(MapDataManager::shareMapDataManager()->getMapDataWithMapId(200)->getIsLock(), 0);
    EXPECT_EQ(role->getWhetherOpen(), 0);
}

TEST_F(GameOverLayerTest, WinOnTheLastStageTakesTouchesAtOnceWithoutHint)
{
    GameOverLayer* layer = finish(GAME_STATE_VICTORY, 200, 202, 0);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(stage(200, 202)->getIsClear(), 1);
    EXPECT_FALSE(hasLabel(layer, "触摸屏幕继续"));
    EXPECT_TRUE(layer->isTouchEnabled());
}

TEST_F(GameOverLayerTest, LossSavesAndPaysNothing)
{
    GameOverLayer* layer = finish(GAME_STATE_DEFEAT, 100, 102, 8);
    ASSERT_NE(layer, nullptr);
    runSeconds(2.0f);
    EXPECT_EQ(stage(100, 102)->getIsClear(), 0);
    EXPECT_EQ(stage(100, 103)->getIsLock(), 1);
    EXPECT_EQ(GameData::sharedGameData()->getCoin(), coinsBefore);
    EXPECT_EQ(layer->getTallies()->count(), 0u);
    EXPECT_EQ(layer->getRankArmature(), nullptr);
    EXPECT_NE(std::find(analytics.begin(), analytics.end(), "levelFail 102"), analytics.end());
    EXPECT_TRUE(hasLabel(layer, "触摸屏幕继续"));
}

TEST_F(GameOverLayerTest, NetworkBattleGivesTheStageItsOwnQueueBackAndSavesNothing)
{
    GameData* data = GameData::sharedGameData();
    data->setPreEnemyStr("5|0,5|0");
    data->setpreFreshType(1);
    data->setPreBatchNumber(4);
    stage(100, 102)->setEnemyIdStr("9|9");
    finish(GAME_STATE_VICTORY, 100, 102, 2, 2);
    EXPECT_EQ(stage(100, 102)->getEnemyIdStr(), "5|0,5|0");
    EXPECT_EQ(stage(100, 102)->getReFreshType(), 1);
    EXPECT_EQ(stage(100, 102)->getBatchNum(), 4);
    EXPECT_EQ(stage(100, 102)->getIsClear(), 0);
    EXPECT_EQ(data->getCoin(), coinsBefore + 30) << "the rank is still paid";
}

TEST(GameOverLayerPictureTest, StagePictureByMapAndPosition)
{
    EXPECT_EQ(GameOverLayer::backgroundFileFor(100, 101), "stage1_1.jpg");
    EXPECT_EQ(GameOverLayer::backgroundFileFor(300, 304), "stage3_4.jpg");
    EXPECT_EQ(GameOverLayer::backgroundFileFor(600, 601), "");
    EXPECT_EQ(GameOverLayer::backgroundFileFor(100, 105), "");
}

} // namespace
