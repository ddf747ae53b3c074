#pragma once
// A story battle on the shipped stage 101 with the shipped characters, their
// skills and the skills' pictures, without its dialogue, and helpers to put
// the actors where a skill test wants them.
//
// Stage 101's ground row spans x 0 to 512 and 576 to 1280 with its top at
// y 32; the first wave (two zombies) stands on the platform at y 128.
#include "RHGameControl/HButton.h"
#include "RHGameControl/HRocker.h"
#include "RHGameLayer/BattleHooks.h"
#include "RHGameLayer/GameMainScene.h"
#include "RHGameLayer/SceneLayer.h"
#include "actors/Enemy.h"
#include "actors/Player.h"
#include "automation/BattleScriptCommands.h"
#include "data/Character.h"
#include "data/GameData.h"
#include "data/GameLoader.h"
#include "data/MapDataManager.h"
#include "data/PlayerDataManager.h"
#include "data/SkillData.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/formats/UserDefaults.h"
#include "engine/nodes/ArmatureDataManager.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TMXTiledMap.h"
#include "engine/platform/FileUtils.h"

#include "tests/Classes/GameTestSetup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace skilltest {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kGroundY = 32;
// Frames from the skill command to the release (the 0.4-s announce).
constexpr int kAnnounceFrames = 25;

// The characters of the shipped catalogue by the kind of their skill.
inline int characterWithKind(int kind)
{
    static const int byKind[] = {0, 3, 9, 4, 5, 10, 6, 7, 8, 1, 2};
    return kind >= 1 && kind <= 10 ? byKind[kind] : 0;
}

class SkillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        writableDir = gametest::makeSaveFolder("ravel-skill");
        ASSERT_FALSE(writableDir.empty());
        // Other suites register armatures from their own fixture folders.
        engine::ArmatureDataManager::shared().removeAll();
        previousSink = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        gametest::startGame(RAVEL_RESOURCES_DIR, {"", "action/"}, writableDir);
        ::srand48(7);
    }

    void TearDown() override
    {
        BattleScriptCommands::releaseAll();
        gametest::endGame(writableDir);
        engine::setLogSink(previousSink);
    }

    // Story stage 101 with that character, its dialogue skipped; the hero
    // stands on the ground at x, facing right, and the two zombies of the
    // first wave are held still (no frame updates) out of the way on a high
    // platform.
    void start(int character, float x = 700)
    {
        GameData* data = GameData::sharedGameData();
        data->setSelectGameModel(1);
        data->setChallengeId(-1);
        data->setMapId(100);
        data->setLayerId(101);
        data->setNpcId(character);
        battleHooks().setPrevState(BattleGameState::kBattle);
        MapDataManager* maps = MapDataManager::shareMapDataManager();
        StageData* stage = maps->getStageDataWithMapIdAndLayerId(100, 101);
        ASSERT_NE(stage, nullptr);
        stage->setTalkVec({});
        maps->resetEnemyInStage(100, 101);
        engine::Director::shared().runWithScene(GameMainScene::scene());
        frames(3);
        ASSERT_NE(hero(), nullptr);
        ASSERT_EQ(enemies().size(), 2u);
        for (Enemy* enemy : enemies()) {
            enemy->unschedule(&Enemy::freamUpdate);
            enemy->unschedule(&Enemy::jumpUpdate);
            enemy->setJumpState(JUMP_GROUNDED);
        }
        hero()->setPosition(x, kGroundY);
        face(ACTION_RIGHT);
        // Out of the way until a test places them.
        place(enemies()[0], 100, 128 + 192);
        place(enemies()[1], 200, 128 + 192);
        // A drop decided in the first frames ends (its landing comes back).
        frames(40);
    }

    GameMainScene* battle() const
    {
        engine::Scene* running = engine::Director::shared().getRunningScene();
        if (!running || running->getChildren().empty()) return nullptr;
        return dynamic_cast<GameMainScene*>(running->getChildren().front());
    }
    SceneLayer* stageLayer() const { return battle() ? battle()->getMySceneLayer() : nullptr; }
    Player* hero() const { return stageLayer() ? stageLayer()->getUserPlayer() : nullptr; }
    engine::TMXTiledMap* map() const { return stageLayer()->getTiledMap(); }
    SkillData* skill() const { return hero()->getSkill(); }

    std::vector<Enemy*> enemies() const
    {
        std::vector<Enemy*> all;
        for (engine::Ref* object : *stageLayer()->getEnemies()) all.push_back(static_cast<Enemy*>(object));
        return all;
    }

    void place(Enemy* enemy, float x, float y) { enemy->setPosition(x, y); }

    void face(int direction)
    {
        hero()->setUserAction(direction);
        hero()->setScaleX(direction == ACTION_LEFT ? 1.0f : -1.0f);
    }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i) engine::Director::shared().mainLoopStep(kFrame);
    }

    // The skill command, the announce and the first frame of the kind's
    // script; true once the skill is released.
    bool release()
    {
        const int before = hero()->getSkillsReleased();
        hero()->npcSkill(stageLayer());
        if (hero()->getSkillsReleased() == before) return false;
        frames(kAnnounceFrames + 1);
        return hero()->cannotRun();
    }

    // The children of the tile map of one class.
    template <class T>
    std::vector<T*> onMap() const
    {
        std::vector<T*> found;
        for (engine::Node* child : map()->getChildren()) {
            if (auto* node = dynamic_cast<T*>(child)) found.push_back(node);
        }
        return found;
    }

    HButton* skillButton() const { return battle()->getButton(BattleTag::kSkillButton); }
    bool controlsOn() const { return skillButton()->getActiveTouch() && battle()->getRocker()->getActiveTouch(); }

    std::string writableDir;
    std::vector<std::string> logLines;
    engine::LogSink previousSink;
};

} // namespace skilltest
