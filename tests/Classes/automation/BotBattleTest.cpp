// Whole battles on the shipped content, played by the bot through the
// on-screen controls.
#include "RHGameLayer/BattleHooks.h"
#include "RHGameLayer/GameMainScene.h"
#include "RHGameLayer/SceneLayer.h"
#include "actors/Player.h"
#include "automation/BattleScriptCommands.h"
#include "automation/Bot.h"
#include "data/Character.h"
#include "data/GameData.h"
#include "data/GameLoader.h"
#include "data/MapDataManager.h"
#include "data/PlayerDataManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/host/ScriptDriver.h"
#include "engine/formats/UserDefaults.h"
#include "engine/nodes/Armature.h"
#include "engine/nodes/ArmatureDataManager.h"
#include "engine/nodes/TMXTiledMap.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"

#include "tests/Classes/GameTestSetup.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <functional>
#include <map>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Plays real battles with a save folder of its own and reads the outcome from the lines the bot
// writes to the report stream. The stream is a member of the fixture, so it is detached from the
// shared bot in TearDown.
class BotBattleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        writableDir = gametest::makeSaveFolder("ravel-bot");
        ASSERT_FALSE(writableDir.empty());
        // Other suites register armatures from their own fixture folders
        // (where some files are absent and so remembered as unreadable).
        engine::ArmatureDataManager::shared().removeAll();
        // Log output is swallowed during the battles. The old sink comes back after endGame(), so
        // messages from the shutdown stay quiet too.
        previousSink = engine::setLogSink([](const std::string&) {});
        gametest::startGame(RAVEL_RESOURCES_DIR, {"", "action/"}, writableDir);
        Bot::shared().setReportStream(&report);
    }

    void TearDown() override
    {
        // The bot is switched off first, so that it does not act on a game being taken down.
        Bot::shared().setEnabled(false);
        Bot::shared().setReportStream(nullptr);
        gametest::endGame(writableDir);
        engine::setLogSink(previousSink);
    }

    // Plays one battle to its end (or `maxFrames`); the bot's report.
    nlohmann::json play(int mode, int mapId, int stageId, long seed, int maxFrames)
    {
        ::srand48(seed);
        // The choices that lead to a battle are written straight into the shared data, before the
        // battle scene is made from them.
        GameData* data = GameData::sharedGameData();
        data->setSelectGameModel(mode);
        data->setChallengeId(-1);
        data->setMapId(mapId);
        data->setLayerId(stageId);
        data->setNpcId(1);
        battleHooks().setPrevState(BattleGameState::kBattle);
        // The map data is shared between battles, so the stage's enemies are reset and an earlier
        // battle cannot leave this one with a shorter queue.
        MapDataManager::shareMapDataManager()->resetEnemyInStage(mapId, stageId);
        engine::Director::shared().runWithScene(GameMainScene::scene());
        Bot::shared().setEnabled(true);
        // The count is taken before the first step, so a report from an earlier battle does not
        // end this loop. It ends when the count changes or maxFrames have passed.
        const int before = Bot::shared().reportsWritten();
        for (int i = 0; i < maxFrames && Bot::shared().reportsWritten() == before; ++i) {
            engine::Director::shared().mainLoopStep(kFrame);
            // The watcher runs after the step, also after the one that wrote the report, and gets
            // the frame number counted from 0.
            if (watch)
                watch(i);
        }
        std::string line;
        // Reports are one JSON object per line, so the last line belongs to the newest battle.
        std::istringstream lines(report.str());
        std::string last;
        while (std::getline(lines, line))
            last = line;
        // Without any report the result is a null JSON value, which callers take as a battle that
        // ran out of time.
        return last.empty() ? nlohmann::json() : nlohmann::json::parse(last);
    }

    // Optional; a test sets it before play() to look at the battle after each frame.
    std::function<void(int frame)> watch;
    std::string writableDir;
    std::ostringstream report;
    engine::LogSink previousSink;
};

TEST_F(BotBattleTest, WinsStoryStage101WithEverySeedTried)
{
    for (long seed : {1, 2, 3, 4, 5, 6}) {
        // An old line left in the stream would be returned if this battle ran out of time, and
        // would hide that.
        report.str("");
        // 60 * 60 * 5 is 18000 frames, five minutes at 60 frames a second.
        const nlohmann::json result = play(1, 100, 101, seed, 60 * 60 * 5);
        ASSERT_FALSE(result.is_null()) << "seed " << seed << ": no report within five minutes";
        EXPECT_TRUE(result["won"].get<bool>()) << "seed " << seed << ": " << result.dump();
        EXPECT_EQ(result["stage"], 101);
        EXPECT_EQ(result["mode"], 1);
        EXPECT_EQ(result["kills"], 6) << result.dump();
        EXPECT_GT(result["frames"].get<int>(), 0);
        EXPECT_GE(result["livesLost"].get<int>(), 0);
        // Renews the whole game between seeds, so no save or singleton carries over. The
        // framework's own TearDown then closes the last SetUp.
        TearDown();
        SetUp();
    }
}

// Map 4's stages are many platforms high with pits only in the ground, and
// its nimbler enemies leap whenever the player fires on their level; the
// last stage adds crowds of leapers and biters on narrow floors high above
// few pits, and two bosses whose skills take the controls.
TEST_F(BotBattleTest, WinsMapFourAndTheLastStageWithinTenMinutes)
{
    struct Case {
        int map, stage;
        long seed;
    };
    // The last stage is played with three seeds, as its outcome should not hang on one lucky run;
    // the others get one each.
    for (const Case& c : {Case{400, 401, 1}, Case{400, 402, 1}, Case{400, 403, 1}, Case{400, 404, 1},
                          Case{500, 504, 1}, Case{500, 504, 2}, Case{500, 504, 3}}) {
        report.str("");
        const nlohmann::json result = play(1, c.map, c.stage, c.seed, 60 * 60 * 10);
        ASSERT_FALSE(result.is_null()) << "stage " << c.stage << " seed " << c.seed << ": no report within ten minutes";
        EXPECT_TRUE(result["won"].get<bool>()) << "stage " << c.stage << " seed " << c.seed << ": " << result.dump();
        TearDown();
        SetUp();
    }
}

// The first stage must be played: its zombies walk up to a player who does
// nothing and push it against the map's left side, and none falls.
TEST_F(BotBattleTest, StoryStage101LeftAloneAfterItsDialogueIsNotWon)
{
    ::srand48(7);
    // The same preparation as in play(), written out because play() would switch the bot on, and
    // here nobody may play.
    GameData* data = GameData::sharedGameData();
    data->setSelectGameModel(1);
    data->setChallengeId(-1);
    data->setMapId(100);
    data->setLayerId(101);
    data->setNpcId(1);
    battleHooks().setPrevState(BattleGameState::kBattle);
    MapDataManager::shareMapDataManager()->resetEnemyInStage(100, 101);
    bool ended = false;
    // Stands in for the result screen: it notes that the battle asked for one, which is how the
    // test learns of an end without the bot's report.
    battleHooks().makeResultScene = [&ended](int, int, int, int) {
        ended = true;
        return static_cast<engine::Scene*>(nullptr);
    };
    engine::Director::shared().runWithScene(GameMainScene::scene());
    engine::TouchDispatcher& touches = engine::Director::shared().getTouchDispatcher();
    SceneLayer* stage = nullptr;
    for (int i = 0; i < 600 && !(stage && stage->getTalkOver()); ++i) {
        // Taps through the dialogue: the finger goes down at frames 0, 20, 40 and up one frame
        // later, until the talk is over or 600 frames have passed.
        if (i % 20 == 0) touches.touchesBegan(1, {400, 300});
        if (i % 20 == 1) touches.touchesEnded(1, {400, 300});
        engine::Director::shared().mainLoopStep(kFrame);
        // Fetched again after each step, since the layer need not exist before the scene has
        // entered.
        stage = GameMainScene::getSceneLayer();
    }
    ASSERT_TRUE(stage && stage->getTalkOver()) << "the dialogue ends";
    // Three minutes without input, 10800 frames, unless the battle ends earlier.
    for (int i = 0; i < 60 * 60 * 3 && !ended; ++i) engine::Director::shared().mainLoopStep(kFrame);
    EXPECT_FALSE(ended);
    // Checks that the same layer is still in place before its counters are read through the old
    // pointer.
    ASSERT_EQ(GameMainScene::getSceneLayer(), stage);
    EXPECT_EQ(stage->getKillCount(), 0);
    EXPECT_GT(stage->getEnemyNumber(), 0);
}

TEST_F(BotBattleTest, TheDumpFollowsKillsLiveEnemiesRoundsAndTheWonStageRefillsItsQueue)
{
    // Sets keep each different value once, so their sizes tell how many steps a number went
    // through during the battle.
    std::set<int> kills;
    std::set<int> live;
    std::set<int> rounds;
    std::set<int> magazines;
    watch = [&](int) {
        const nlohmann::json battle = BattleScriptCommands::dumpBattle();
        // Before the battle stands, after it is gone, or without a player, there are no fields to
        // read.
        if (battle.is_null() || battle["player"].is_null())
            return;
        kills.insert(battle["killCount"].get<int>());
        live.insert(battle["liveEnemies"].get<int>());
        rounds.insert(battle["player"]["bullets"].get<int>());
        magazines.insert(battle["player"]["magazines"].get<int>());
    };
    const nlohmann::json result = play(1, 100, 101, 3, 60 * 60 * 5);
    ASSERT_FALSE(result.is_null());
    ASSERT_TRUE(result["won"].get<bool>()) << result.dump();
    // Kills counted one by one up to the six of the queue; the live count
    // went up and down with the waves; rounds were spent and reloaded.
    EXPECT_EQ(*kills.rbegin(), 6);
    EXPECT_EQ(kills.size(), 7u);  // 0 to 6, one at a time
    // Both counts must have been seen, so a number that stayed the same throughout would fail.
    EXPECT_TRUE(live.count(2) && live.count(1));
    EXPECT_GE(rounds.size(), 5u);
    EXPECT_FALSE(magazines.empty());

    StageData* stage = MapDataManager::shareMapDataManager()->getStageDataWithMapIdAndLayerId(100, 101);
    ASSERT_NE(stage, nullptr);
    // Six enemies were killed, so six in the queue now means that it was filled again after the
    // win and not left used up.
    EXPECT_EQ(MapDataManager::shareMapDataManager()->getSprplusEnemyNumber(stage), 6);
    EXPECT_EQ(result["state"], BattleGameState::kVictory);
}

TEST_F(BotBattleTest, EachShellCaseStaysUntilItsMovementHasPlayedThrough)
{
    // Ejected cases fly for the blend-in and the 20 frames of their movement;
    // taken away at the movement's start they would barely be seen.
    std::map<const engine::Node*, int> firstSeen;
    // Lifetimes are collected here in frames. The map above uses node addresses as plain keys and
    // does not follow them, because a case that has vanished may already be freed.
    std::vector<int> lifetimes;
    watch = [&](int frame) {
        engine::Scene* scene = engine::Director::shared().getRunningScene();
        engine::Node* battle = scene && !scene->getChildren().empty() ? scene->getChildren().front() : nullptr;
        // On a screen that is not a battle the cast gives null, and the watcher then forgets its
        // cases without recording them. Cases cut off by the end of the battle would otherwise
        // look too short.
        SceneLayer* stage = battle ? dynamic_cast<SceneLayer*>(battle->getChildByTag(0)) : nullptr;
        std::set<const engine::Node*> present;
        if (!stage || !stage->getTiledMap()) {
            firstSeen.clear();  // the battle is over: its cases went with it
            return;
        }
        {
            for (engine::Node* child : stage->getTiledMap()->getChildren()) {
                auto* armature = dynamic_cast<engine::Armature*>(child);
                if (armature && armature->getName() == "ShellCase") {
                    present.insert(armature);
                    // emplace leaves an existing entry alone, so the frame of the first sighting
                    // is kept.
                    firstSeen.emplace(armature, frame);
                }
            }
        }
        for (auto it = firstSeen.begin(); it != firstSeen.end();) {
            if (!present.count(it->first)) {
                // A case first seen at frame 40 and first missing at frame 65 has lived 25 frames.
                lifetimes.push_back(frame - it->second);
                // erase returns the next entry, so the iterator is advanced by hand only in the
                // other branch.
                it = firstSeen.erase(it);
            } else {
                ++it;
            }
        }
    };
    // Half a minute of play, 1800 frames, is enough to collect cases. The result is ignored,
    // because the battle need not be finished by then.
    play(1, 100, 101, 3, 60 * 30);
    ASSERT_FALSE(lifetimes.empty()) << "the player fired and ejected cases";
    for (int lifetime : lifetimes) {
        // The blend-in comes on top of the 20 frames of movement, so 20 is a lower limit and not
        // the exact time.
        EXPECT_GE(lifetime, 20);
    }
}

TEST_F(BotBattleTest, TheScriptCommandTurnsTheBotOnAndOff)
{
    engine::ScriptDriver driver;
    Bot::registerCommand(driver);
    // Switching the bot needs no running battle, so this context ignores requests for frames.
    struct Context : engine::ScriptContext {
        void runFrames(int) override {}
        void enterBackground() override {}
        void enterForeground() override {}
        std::ostream& output() override { return out; }
        bool hasEnded() const override { return false; }
        std::ostringstream out;
    } context;
    std::ostringstream errors;
    std::istringstream on("bot on\n");
    EXPECT_EQ(driver.run(on, context, errors), engine::ScriptDriver::kExitOk);
    EXPECT_TRUE(Bot::shared().isEnabled());
    std::istringstream off("bot off\n");
    EXPECT_EQ(driver.run(off, context, errors), engine::ScriptDriver::kExitOk);
    EXPECT_FALSE(Bot::shared().isEnabled());
    std::istringstream bad("bot maybe\n");
    // An unknown word must stop the script with an error and print the usage. The two scripts
    // before it returned success, so the message is expected from this one.
    EXPECT_EQ(driver.run(bad, context, errors), engine::ScriptDriver::kExitScriptError);
    EXPECT_NE(errors.str().find("usage: bot on|off|battle"), std::string::npos);
}

} // namespace
