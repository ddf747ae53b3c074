/*
 * Gives the battle suites a common fixture that works on the game's real shared managers. SetUp
 * loads the catalogues and then overwrites the few records a battle needs; a test may change the
 * stage again before startBattle stores the selection and runs the scene. After that a test drives
 * the battle with touches and fixed frames, and reads it through battle(), stageLayer() and
 * player(). Because the managers, the director and the log sink are shared by the whole process,
 * TearDown has to run before another test starts.
 */
#pragma once
// A battle on the small fixture stage: the fixture catalogue with the hero
// and zombie armatures put on its records, a temporary writable directory,
// a fresh director at 800 × 480, and helpers to run frames and touch.
#include "RHGameControl/HButton.h"
#include "RHGameControl/HRocker.h"
#include "RHGameLayer/BattleHooks.h"
#include "RHGameLayer/GameMainScene.h"
#include "RHGameLayer/SceneLayer.h"
#include "actors/Enemy.h"
#include "actors/Player.h"
#include "data/Character.h"
#include "data/EnemyDataManager.h"
#include "data/GameData.h"
#include "data/GameLoader.h"
#include "data/GunDataManager.h"
#include "data/MapDataManager.h"
#include "data/PlayerDataManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/formats/UserDefaults.h"
#include "engine/nodes/Armature.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TMXTiledMap.h"
#include "engine/platform/FileUtils.h"

#include "tests/Classes/GameTestSetup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace battletest {

// One step is a sixtieth of a second, so 60 frames are one second of game time whatever the real
// clock says.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kHero = 1;
constexpr int kZombie = 5;
constexpr int kBoss = 6;

class BattleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        writableDir = gametest::makeSaveFolder("ravel-battle");
        ASSERT_FALSE(writableDir.empty());
        // Installed before the game starts, so that loading is captured as well. The lambda holds
        // this, so the earlier sink must be back in place before the fixture is destroyed.
        previousSink = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        gametest::startGame(RAVEL_FIXTURES_DIR, {"", "battle/", "catalogue/"}, writableDir);
        prepareRecords();
        // Drops the lines written while loading, so that logged() finds only what the test itself
        // caused.
        logLines.clear();
    }

    void TearDown() override
    {
        // Runs while the capturing sink is still in place, as logLines is still alive to take what
        // the clean-up logs.
        gametest::endGame(writableDir);
        engine::setLogSink(previousSink);
    }

    // The hero with a pistol and three lives; zombies and a boss on the
    // zombie armature; stage 101 with the given queue and batch number.
    void prepareRecords()
    {
        // The records belong to the shared managers and are changed in place. A failed ASSERT
        // leaves only this function, but googletest then skips the test body.
        Character* hero = PlayerDataManager::sharedPlayerDataManager()->getPlayerDataWithID(kHero);
        ASSERT_NE(hero, nullptr);
        hero->setPlayerEnName("Hero");
        hero->setLife(3);
        // With no main gun the hero starts with the side arm, 1000, in hand.
        hero->setGunId(0);
        hero->setHandGunId(1000);
        hero->setDefense(0);
        hero->setCastWeaponId(0);
        GunData* pistol = GunDataManager::sharedGunDataManager()->getGunDataWithID(1000);
        ASSERT_NE(pistol, nullptr);
        pistol->setActionFlag(1);
        for (int id : {kZombie, kBoss}) {
            EnemyData* enemy = EnemyDataManager::shareEnemyDataManager()->getEnemyDataWithId(id);
            ASSERT_NE(enemy, nullptr);
            enemy->setEnemyEnName("Zombie");
            // Type 1 marks the boss; apart from that it is set up like the zombie.
            enemy->setEnemyType(id == kBoss ? 1 : 0);
        }
        // Three entries, each led by the zombie's id 5, with batch number 2.
        setStage("5|0,5|0,5|0", 2, 0);
    }

    // The same map 100 and layer 101 that chooseBattle selects, so edits made here reach the
    // battle that is started.
    StageData* stage() const { return MapDataManager::shareMapDataManager()->getStageDataWithMapIdAndLayerId(100, 101); }

    void setStage(const std::string& enemies, int batch, int refreshType, int refreshTime = 0)
    {
        StageData* s = stage();
        ASSERT_NE(s, nullptr);
        s->setEnemyIdStr(enemies);
        s->setBatchNum(batch);
        s->setReFreshType(refreshType);
        s->setRefreshTime(refreshTime);
    }

    // GameMainScene::scene() takes no arguments, so mode, stage and hero have to be in GameData
    // before it is called.
    void chooseBattle(int mode, int challenge = -1)
    {
        GameData* data = GameData::sharedGameData();
        data->setSelectGameModel(mode);
        data->setChallengeId(challenge);
        data->setMapId(100);
        data->setLayerId(101);
        data->setNpcId(kHero);
    }

    // Builds the battle scene and lets it enter (one frame).
    GameMainScene* startBattle(int mode, int challenge = -1)
    {
        chooseBattle(mode, challenge);
        engine::Scene* scene = GameMainScene::scene();
        engine::Director::shared().runWithScene(scene);
        frames(1);
        return battle();
    }

    // Looked up afresh on each call, so no pointer to an old scene is kept. Null when nothing is
    // running, when the scene is empty, or when its first child is not a battle.
    GameMainScene* battle() const
    {
        engine::Scene* running = engine::Director::shared().getRunningScene();
        if (!running || running->getChildren().empty()) return nullptr;
        return dynamic_cast<GameMainScene*>(running->getChildren().front());
    }

    SceneLayer* stageLayer() const { return battle() ? battle()->getMySceneLayer() : nullptr; }
    // Also null in a battle whose hero is not placed yet, as in story mode while the dialogue is
    // up.
    Player* player() const { return stageLayer() ? stageLayer()->getUserPlayer() : nullptr; }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i) engine::Director::shared().mainLoopStep(kFrame);
    }

    // These go straight to the dispatcher in design points, with y growing upwards, and skip the
    // conversion from surface pixels.
    void touchDown(int id, float x, float y) { engine::Director::shared().getTouchDispatcher().touchesBegan(id, {x, y}); }
    void touchMove(int id, float x, float y) { engine::Director::shared().getTouchDispatcher().touchesMoved(id, {x, y}); }
    void touchUp(int id, float x, float y) { engine::Director::shared().getTouchDispatcher().touchesEnded(id, {x, y}); }

    // Matches any part of a line, so a test need not repeat the whole message.
    bool logged(const std::string& part) const
    {
        for (const std::string& line : logLines) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    // Ends in "/", so file names can be appended directly.
    std::string writableDir;
    std::vector<std::string> logLines;
    engine::LogSink previousSink;
};

} // namespace battletest
