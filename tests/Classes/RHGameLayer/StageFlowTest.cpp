/*
 * Checks how a battle runs from its first wave to its result. Enemies leave the stage's queue in
 * waves; the next wave comes once the map is clear or, in the endless challenge, after a set time,
 * and an emptied queue leads to a result or a refill. Tests compare the layer's count of shown
 * enemies with what is left in the queue, and remove enemies by hand to move things on. Hooks
 * stand in for the result scenes and have to be set before the battle ends. A second fixture
 * covers story mode, where the player appears only after the dialogue.
 */
#include "BattleTestEnvironment.h"

#include "RHGameLayer/TalkLayer.h"
#include "RHGameLayer/WarningLayer.h"

#include <set>

namespace battletest {
namespace {

class StageFlowTest : public BattleTest {
protected:
    // The pointers go into a vector of their own, so killAll can take enemies off the layer
    // without disturbing the list it walks. The vector does not own them.
    std::vector<Enemy*> liveEnemies() const
    {
        std::vector<Enemy*> out;
        for (engine::Ref* object : *stageLayer()->getEnemies()) {
            auto* enemy = static_cast<Enemy*>(object);
            if (enemy->getEnemyIsLive()) out.push_back(enemy);
        }
        return out;
    }

    // What a dying enemy does for itself (its behaviour is built elsewhere).
    void killAll()
    {
        for (Enemy* enemy : liveEnemies()) {
            enemy->setEnemyIsLive(false);
            enemy->removeFromParent();
            // The shown count has to fall with each removal, as the wave tests rely on it reaching
            // zero: two kills take it from 2 to 0.
            stageLayer()->setShowEnemyIndex(stageLayer()->getShowEnemyIndex() - 1);
        }
    }

    // Counts the entries that have not spawned yet: a queue of three with a first wave of two
    // leaves 1.
    int queueLeft() const { return MapDataManager::shareMapDataManager()->getSprplusEnemyNumber(stage()); }
};

TEST_F(StageFlowTest, AWaveSpawnsWithTagsAndZOrderFromIdAndSpawnCount)
{
    startBattle(2);
    SceneLayer* layer = stageLayer();
    EXPECT_EQ(layer->getShowEnemyIndex(), 2);
    EXPECT_EQ(layer->getEnemyNumber(), 2);
    EXPECT_EQ(queueLeft(), 1);
    std::vector<Enemy*> enemies = liveEnemies();
    ASSERT_EQ(enemies.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        // The tag is the enemy id plus its place in the spawn order, so the first zombie gets
        // kZombie + 1 and the second kZombie + 2. The node's own tag and z-order lie 15 above
        // that.
        const int tag = kZombie + i + 1;
        EXPECT_EQ(enemies[static_cast<std::size_t>(i)]->getEnemyTag(), tag);
        EXPECT_EQ(enemies[static_cast<std::size_t>(i)]->getTag(), tag + 15);
        EXPECT_EQ(enemies[static_cast<std::size_t>(i)]->getZOrder(), tag + 15);
        EXPECT_EQ(layer->getEnemy(tag), enemies[static_cast<std::size_t>(i)]);
        EXPECT_EQ(enemies[static_cast<std::size_t>(i)]->getPositionY(), 32);
    }
    // Zombies (id below 70) have their armature mirrored inside the node.
    EXPECT_EQ(enemies[0]->getArmature()->getScaleX(), -1);
    const engine::Vec2 p = enemies[0]->getPosition();
    // The lookup takes the enemy tag, not the node tag, and an unknown tag yields an empty
    // rectangle.
    EXPECT_EQ(layer->getEnemyRect(enemies[0]->getEnemyTag()), engine::Rect(p.x + 10, p.y, 10, 60));
    EXPECT_EQ(layer->getEnemyRect(999), engine::Rect());
}

TEST_F(StageFlowTest, TheNextWaveComesWhenTheMapIsClearAndTheLastOneWins)
{
    // Stays -1 until a result scene is requested, which shows that clearing the first wave does
    // not end the battle.
    int state = -1;
    battleHooks().makeResultScene = [&state](int s, int, int, int) {
        state = s;
        return engine::Scene::create();
    };
    startBattle(2);
    killAll();
    frames(1);
    EXPECT_EQ(stageLayer()->getShowEnemyIndex(), 1);  // only one entry was left
    EXPECT_EQ(queueLeft(), 0);
    EXPECT_EQ(state, -1);
    killAll();
    frames(1);
    EXPECT_EQ(state, BattleGameState::kVictory);
    EXPECT_EQ(queueLeft(), 3);  // refilled for the next visit
}

TEST_F(StageFlowTest, TimedWavesInTheEndlessChallengesGrowPastTheFourSlots)
{
    setStage("5|0,5|0,5|0,5|0,5|0,5|0,5|0,5|0,5|0,5|0,5|0,5|0,5|0,5|0,5|0,5|0,5|0,5|0,5|0,5|0", 4, 1, 1);
    startBattle(3, 1);
    SceneLayer* layer = stageLayer();
    EXPECT_EQ(layer->getShowEnemyIndex(), 4);
    // The second wave still has four enemies (4 + 4 = 8) and raises the batch count to 5, so the
    // third brings five (8 + 5 = 13).
    frames(60);
    EXPECT_EQ(layer->getShowEnemyIndex(), 8);
    EXPECT_EQ(layer->getBatchCount(), 5);
    frames(60);
    EXPECT_EQ(layer->getShowEnemyIndex(), 13);  // a wave of five from four distinct slots
    EXPECT_EQ(layer->getBatchCount(), 6);
    // The set drops repeats, so the check holds whichever slot the fifth enemy shares.
    std::set<int> slots;
    for (engine::Ref* slot : *layer->getSpawnOrder()) slots.insert(static_cast<engine::Integer*>(slot)->getValue());
    EXPECT_EQ(slots, (std::set<int>{0, 1, 2, 3}));
    EXPECT_TRUE(logged("SHOW INDEX IS 5"));
}

TEST_F(StageFlowTest, TheEndlessQueueIsRefilledTheFrameItEmpties)
{
    setStage("5|0", 1, 0);
    startBattle(3, 2);
    // The only entry has spawned at the start. The refill comes one frame later, with no enemy
    // killed in between.
    EXPECT_EQ(queueLeft(), 0);
    frames(1);
    EXPECT_EQ(queueLeft(), 1);
}

TEST_F(StageFlowTest, ABossSpawnShowsTheWarningForTwoSeconds)
{
    setStage("6|0", 1, 0);
    startBattle(2);
    // Searches afresh on each call, because the layer disappears during the test and an earlier
    // pointer could not show that.
    auto warning = [this]() -> WarningLayer* {
        for (engine::Node* child : stageLayer()->getChildren()) {
            if (auto* w = dynamic_cast<WarningLayer*>(child)) return w;
        }
        return nullptr;
    };
    ASSERT_NE(warning(), nullptr);
    EXPECT_EQ(warning()->getZOrder(), 100);
    EXPECT_EQ(warning()->getContentSize(), engine::Size(800, 600));
    // Two seconds are 120 frames at 60 a second; 118 and then 3 more check just before and just
    // after that.
    frames(118);
    EXPECT_NE(warning(), nullptr);
    frames(3);
    EXPECT_EQ(warning(), nullptr);
}

TEST_F(StageFlowTest, TimeTrialAtTheBestTimeIsNoRecordAndPaysOneHundred)
{
    setStage("5|0", 1, 0);
    GameData::sharedGameData()->setHistoryTime(3);
    ChallengeOutcome seen;
    battleHooks().makeChallengeResultScene = [&seen](const ChallengeOutcome& outcome) {
        seen = outcome;
        return engine::Scene::create();
    };
    const int coins = GameData::sharedGameData()->getCoin();
    startBattle(3, 0);
    ASSERT_EQ(stageLayer()->getShowEnemyIndex(), 1);
    Enemy* target = liveEnemies().front();
    EXPECT_FALSE(target->isScheduled(&Enemy::freamUpdate));  // targets stand still
    // Brings the clock to 3, exactly the stored best time. A tie must leave the record alone and
    // still pay the 100 coins.
    frames(180);
    EXPECT_EQ(stageLayer()->getChallengeTime(), 3);
    killAll();
    frames(1);
    EXPECT_EQ(seen.reward, 100);
    EXPECT_EQ(seen.hisTime, 3);
    EXPECT_EQ(seen.newTime, 3);
    EXPECT_EQ(GameData::sharedGameData()->getHistoryTime(), 3);
    EXPECT_EQ(GameData::sharedGameData()->getCoin(), coins + 100);
}

TEST_F(StageFlowTest, ControlCommandsNeedTheBattleStateAndAPlayer)
{
    startBattle(2);
    Player* hero = player();
    const float x = hero->getPositionX();
    // Outside the battle state the run command is dropped. The same call in the battle state moves
    // the hero 3 points at once, without a frame being run.
    battleHooks().setPrevState(4);
    stageLayer()->doUserRun(ACTION_RIGHT);
    EXPECT_EQ(hero->getPositionX(), x);
    battleHooks().setPrevState(BattleGameState::kBattle);
    stageLayer()->doUserRun(ACTION_RIGHT);
    EXPECT_EQ(hero->getPositionX(), x + 3);
}

TEST_F(StageFlowTest, UserHurtFillsTheSkillGaugeBySourceAndKind)
{
    startBattle(2);
    HButton* skill = battle()->getButton(BattleTag::kSkillButton);
    ASSERT_NE(skill, nullptr);
    // The damage is 10 in all three calls, so the differences come from the other two arguments:
    // the target reaches 10, gains nothing from the second hit and gains 60 from the third.
    stageLayer()->userHurt(10, 2, 1);
    EXPECT_EQ(skill->getGaugeTarget(), 10);
    stageLayer()->userHurt(10, 9, 0);
    EXPECT_EQ(skill->getGaugeTarget(), 10);
    stageLayer()->userHurt(10, 0, 0);
    EXPECT_EQ(skill->getGaugeTarget(), 70);
}

// ---- story mode: the dialogue ----------------------------------------------

class DialogueTest : public BattleTest {
protected:
    // Returns null once the dialogue has left the battle, so the tests ask again instead of
    // keeping a pointer.
    TalkLayer* talk() const
    {
        for (engine::Node* child : battle()->getChildren()) {
            if (auto* t = dynamic_cast<TalkLayer*>(child)) return t;
        }
        return nullptr;
    }
};

TEST_F(DialogueTest, TouchesPassToTheControlsDuringTheSlideThenLinesAdvance)
{
    stage()->setTalkVec({"1", "2"});
    startBattle(1);
    ASSERT_NE(talk(), nullptr);
    EXPECT_EQ(talk()->getZOrder(), 100);
    EXPECT_EQ(player(), nullptr);
    EXPECT_FALSE(stageLayer()->getTalkOver());

    // During the slide the joystick takes the touch; with no player and the
    // dialogue still on, nothing moves.
    touchDown(1, 60, 60);
    touchMove(1, 100, 60);
    ASSERT_NE(battle()->getRocker(), nullptr);
    EXPECT_EQ(battle()->getRocker()->getTarget(), engine::Vec2(100, 60));
    frames(5);
    touchUp(1, 100, 60);
    EXPECT_EQ(talk()->getLineIndex(), 0);
    EXPECT_EQ(player(), nullptr);
    EXPECT_FALSE(talk()->getShownText().empty());

    frames(30);
    ASSERT_TRUE(talk()->acceptsTouches());
    touchDown(2, 60, 60);
    touchUp(2, 60, 60);
    EXPECT_EQ(talk()->getLineIndex(), 1);
    EXPECT_EQ(player(), nullptr);
    // A tap on the last line closes the dialogue; one frame later the player and the first two
    // enemies are there.
    touchDown(3, 400, 300);
    touchUp(3, 400, 300);
    frames(1);
    EXPECT_EQ(talk(), nullptr);
    ASSERT_NE(player(), nullptr);
    EXPECT_TRUE(stageLayer()->getTalkOver());
    EXPECT_EQ(stageLayer()->getShowEnemyIndex(), 2);
    EXPECT_TRUE(stageLayer()->isScheduled(&SceneLayer::refreshRewardUpdate));
}

TEST_F(DialogueTest, AnEmptyDialogueStartsTheFightAtOnce)
{
    // With no lines to show, the fight has to begin without any tap.
    stage()->setTalkVec({});
    startBattle(1);
    frames(2);
    EXPECT_EQ(talk(), nullptr);
    ASSERT_NE(player(), nullptr);
    EXPECT_TRUE(stageLayer()->getTalkOver());
}

TEST_F(DialogueTest, EnteringABattleMarksTheGuideAsSeen)
{
    startBattle(1);
    // The two flags run opposite ways: the guide flag in GameData is cleared while the stored
    // noPlayerGuide is set. Reading with a default of false proves the value was really written.
    EXPECT_FALSE(GameData::sharedGameData()->getPlayerGuide());
    EXPECT_TRUE(engine::UserDefaults::shared().getBoolForKey("noPlayerGuide", false));
    EXPECT_EQ(battle()->getUIValue(0), 3);
    EXPECT_EQ(battle()->getUIValue(1), 0);
}

} // namespace
} // namespace battletest
