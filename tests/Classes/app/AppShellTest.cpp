/*
 * Runs the whole application under the headless host and checks what a player would meet: launch,
 * leaving and returning, screen changes, the loading countdown, the back key and the state dump.
 * Except where the launch itself must fail, the tests call launch(), which already runs one frame,
 * and then act through the director, the GameManager or the host. Outcomes are read from the
 * recorded audio, analytics and Java calls, or from the running scene and its first child. A frame
 * or more is run before a changed screen is checked.
 */
#include "ShellTestEnvironment.h"

#include "automation/GameScriptCommands.h"
#include "app/LoadingScene.h"
#include "menus/ScreenNotice.h"
#include "engine/nodes/LabelTTF.h"

#include <algorithm>

using shelltest::ShellTest;

namespace {

// Compares whole entries, so "resumeMusic" matches just that recorded call and not a longer line
// containing it.
bool contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace

TEST_F(ShellTest, LaunchRunsTheTitleAtSixtyFramesAndStartsAnalyticsWithTheBuildKey)
{
    launch();
    engine::Director& director = engine::Director::shared();
    EXPECT_EQ(screenKind(), "WelcomeLayer");
    // getPrevState() gives the state last recorded, as the later tests show, so straight after
    // launch it still holds the launch state.
    EXPECT_EQ(GameManager::sharedManager()->getPrevState(), GAME_STATE_LAUNCH);
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(director.isDisplayStats());
    EXPECT_EQ(director.getDesignResolutionSize().width, 800);
    EXPECT_EQ(director.getDesignResolutionSize().height, 480);
    ASSERT_EQ(analytics.size(), 1u);
    // The recorder writes the key and then the channel in brackets. The size is asserted first
    // because a missing event would make the index invalid.
    EXPECT_EQ(analytics[0], "start " + AppDelegate::analyticsApplicationKey() + " []");
    EXPECT_TRUE(engine::Analytics::isWellFormedKey(AppDelegate::analyticsApplicationKey()));
}

TEST_F(ShellTest, LaunchRefusesToStartWithoutTheTitleLayoutAndNamesIt)
{
    // The layout is removed from this test's own copy of the resources, after SetUp has put it
    // there. The host is built by hand because launch() asserts success, and here the launch has
    // to fail.
    std::filesystem::remove(resourceDir + "welcomescreen_3.json");
    host = std::make_unique<engine::HeadlessHost>(app, dumps);
    EXPECT_FALSE(host->launch());
    EXPECT_TRUE(logged("welcomescreen_3.json"));
    EXPECT_EQ(engine::Director::shared().getRunningScene(), nullptr);
}

TEST_F(ShellTest, ForegroundResumesOnlyWhatTheSettingsLeaveOn)
{
    struct Case {
        bool musicClosed, soundClosed, musicResumed, effectsResumed;
    };
    // A switch set to true means closed, so each expected value is the opposite of its switch.
    // With mu_close true and sou_close false, the return must bring back the effects and leave the
    // music silent.
    const Case cases[] = {
        {false, false, true, true},
        {true, false, false, true},
        {false, true, true, false},
        {true, true, false, false},
    };
    launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mu_close " << c.musicClosed << " sou_close " << c.soundClosed);
        engine::UserDefaults::shared().setBoolForKey("mu_close", c.musicClosed);
        engine::UserDefaults::shared().setBoolForKey("sou_close", c.soundClosed);
        // Both records are emptied for each case. The analytics check below compares the full
        // list, so the start event from launch() or the entries of an earlier case would break it.
        audio->clearCalls();
        analytics.clear();

        host->enterBackground();
        // Going away pauses everything, whatever the switches say.
        EXPECT_EQ(audio->calls(), (std::vector<std::string>{"pauseMusic", "pauseAllEffects"}));
        EXPECT_FALSE(engine::Director::shared().isAnimating());
        const auto frameBefore = engine::Director::shared().getTotalFrames();
        // Frames asked for while in the background must not be counted: the total stays the same
        // after ten of them.
        host->runFrames(10);
        EXPECT_EQ(engine::Director::shared().getTotalFrames(), frameBefore);

        // Drops the two pause calls, so what follows is caused by the return alone.
        audio->clearCalls();
        host->enterForeground();
        EXPECT_TRUE(engine::Director::shared().isAnimating());
        EXPECT_EQ(contains(audio->calls(), "resumeMusic"), c.musicResumed);
        EXPECT_EQ(contains(audio->calls(), "resumeAllEffects"), c.effectsResumed);
        EXPECT_EQ(analytics, (std::vector<std::string>{"background", "foreground"}));
    }
}

TEST_F(ShellTest, StatesWithoutAScreenAreOnlyRecorded)
{
    launch();
    // The scene pointer is kept, not its kind, so the checks below also notice a title that was
    // rebuilt and looks the same.
    engine::Scene* title = engine::Director::shared().getRunningScene();
    GameManager* manager = GameManager::sharedManager();

    for (GameState state : {GAME_STATE_RESERVED, GAME_STATE_VICTORY, GAME_STATE_DEFEAT, GAME_STATE_LAUNCH}) {
        manager->changeGameState(state, -1);
        // One frame gives a wrongly requested scene change the time to show itself.
        host->runFrames(1);
        EXPECT_EQ(manager->getPrevState(), state);
        EXPECT_EQ(engine::Director::shared().getRunningScene(), title);
    }
    // The battle is not registered in this test: recorded, logged, no change.
    manager->setBattleSceneFactory(nullptr);
    manager->changeGameState(GAME_STATE_BATTLE, -1);
    host->runFrames(1);
    EXPECT_EQ(manager->getPrevState(), GAME_STATE_BATTLE);
    EXPECT_EQ(engine::Director::shared().getRunningScene(), title);
    // The log names the state by its number, so this also ties GAME_STATE_BATTLE to 5.
    EXPECT_TRUE(logged("state 5 has no screen yet"));
}

TEST_F(ShellTest, StatesWithAScreenReplaceTheScene)
{
    launch();
    GameManager* manager = GameManager::sharedManager();
    int built = 0;
    // Counts the calls, so a battle built twice for one state change would be caught.
    manager->setBattleSceneFactory([&built] {
        ++built;
        return engine::Scene::create();
    });
    manager->changeGameState(GAME_STATE_BATTLE, -1);
    host->runFrames(1);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(manager->getPrevState(), GAME_STATE_BATTLE);
    // The factory's scene has no children, and screenKind() answers "none" for such a scene. That
    // is how the bare battle is told from the title here.
    EXPECT_EQ(screenKind(), "none");

    manager->changeGameState(GAME_STATE_MODE_SELECT, -1);
    host->runFrames(1);
    EXPECT_EQ(screenKind(), "ModuleChooseLayer");
}

TEST_F(ShellTest, LoadingLabelCyclesOneToSixDotsAndTheBattleComesOnThe32ndTick)
{
    launch();
    int battles = 0;
    GameManager::sharedManager()->setBattleSceneFactory([&battles] {
        ++battles;
        return engine::Scene::create();
    });
    // The scene is not handed to the director, so the ticks come from the direct calls below and
    // the count is exact.
    LoadingScene* loading = LoadingScene::create();
    ASSERT_NE(loading, nullptr);
    // create() follows the engine's autorelease habit, so the test takes its own reference to keep
    // the scene alive through the change to the battle. The release() at the end gives it back.
    loading->retain();
    EXPECT_EQ(loading->getLabel()->getString(), "");

    const char* const expected[] = {"Loading.", "Loading..", "Loading...", "Loading....", "Loading.....",
                                    "Loading......"};
    for (int tick = 1; tick <= 31; ++tick) {
        loading->__timeUpdate(0.1f);
        // The pattern repeats every six ticks: tick 6 gives index 5 with six dots, tick 7 gives
        // index 0 again, and tick 31 gives 30 % 6 = 0, one dot.
        EXPECT_EQ(loading->getLabel()->getString(), expected[(tick - 1) % 6]) << "tick " << tick;
    }
    EXPECT_EQ(battles, 0);
    loading->__timeUpdate(0.1f);
    // No frame runs between the tick and this check, so the factory must be called within the tick
    // itself.
    EXPECT_EQ(battles, 1);
    EXPECT_EQ(GameManager::sharedManager()->getPrevState(), GAME_STATE_BATTLE);
    // The single dot is left over from tick 31; had the 32nd tick changed the label, it would show
    // two.
    EXPECT_EQ(loading->getLabel()->getString(), "Loading.") << "the leaving tick shows nothing new";
    loading->release();
}

TEST_F(ShellTest, LoadingScreenLeavesAboutThreePointTwoSecondsAfterItEnters)
{
    launch();
    int battleFrame = -1;
    int frame = 0;
    // The lambda reads the loop's current frame through its reference and keeps the first one. The
    // value -1 means that no battle has been built yet.
    GameManager::sharedManager()->setBattleSceneFactory([&] {
        if (battleFrame < 0) battleFrame = frame;
        return engine::Scene::create();
    });
    engine::Director::shared().replaceScene(LoadingScene::scene());
    // Stops at the frame that builds the battle, 3.2 s * 60 = 192 in theory. The cap of 300 ends a
    // run where it does not come, and -1 then fails the lower bound.
    for (frame = 1; frame <= 300 && battleFrame < 0; ++frame) host->runFrames(1);
    // 32 ticks of 0.1 s at 60 frames a second, give or take a frame of
    // timer rounding.
    EXPECT_GE(battleFrame, 190);
    EXPECT_LE(battleFrame, 195);
}

TEST_F(ShellTest, ABattleThatCannotBeBuiltGoesBackWithANotice)
{
    launch();
    // This factory is registered but yields nothing, which is a different case from having no
    // factory: here the player gets a notice and the state does not stay at battle.
    GameManager::sharedManager()->setBattleSceneFactory([] { return nullptr; });
    // From the loading screen: back to weapon selection, where the stage was picked.
    engine::Director::shared().replaceScene(LoadingScene::scene());
    // The loading countdown takes about 192 frames, so 200 are enough to reach the failed build
    // and the way back, while the notice is still up.
    host->runFrames(200);
    EXPECT_EQ(screenKind(), "GunChooseLayer");
    EXPECT_EQ(GameManager::sharedManager()->getPrevState(), GAME_STATE_WEAPON_SELECT);
    EXPECT_EQ(ScreenNotice::shownOn(engine::Director::shared().getRunningScene()), GameManager::kBattleNotBuilt);

    // From any other screen: it stays, with the notice, in its own state.
    engine::Node* here = screen();
    // The return value reports the failure to the caller. Unlike the unregistered battle, which is
    // recorded, the state must stay at weapon selection.
    EXPECT_FALSE(GameManager::sharedManager()->changeGameState(GAME_STATE_BATTLE));
    host->runFrames(1);
    EXPECT_EQ(screen(), here);
    EXPECT_EQ(GameManager::sharedManager()->getPrevState(), GAME_STATE_WEAPON_SELECT);
    EXPECT_EQ(ScreenNotice::shownOn(engine::Director::shared().getRunningScene()), GameManager::kBattleNotBuilt);
    // Turns the notice's seconds into frames at 60 a second and adds two frames of margin for
    // rounding.
    host->runFrames(static_cast<int>(ScreenNotice::kShownSeconds * 60) + 2);
    EXPECT_EQ(ScreenNotice::shownOn(engine::Director::shared().getRunningScene()), "") << "the notice goes by itself";
}

TEST_F(ShellTest, BackKeyAsksJavaForTheExitDialogAndConfirmingEndsTheGame)
{
    launch();
    engine::Director::shared().dispatchBackKey();
    ASSERT_EQ(javaSide->calls().size(), 1u);
    EXPECT_EQ(javaSide->calls()[0].className, "com/tarnwick/Ravelhold/Ravelhold");
    EXPECT_EQ(javaSide->calls()[0].methodName, "sayHello");
    EXPECT_EQ(javaSide->calls()[0].strings, (std::vector<std::string>{"Ravelhold", "退出游戏?"}));
    // The key press alone just asks; the game goes on until the dialog is confirmed.
    EXPECT_FALSE(host->hasEnded());

    analytics.clear();
    EXPECT_TRUE(javaSide->confirmPendingExit());
    // The session end is recorded during the confirmation, before another frame runs. The director
    // is looked at one frame later.
    EXPECT_EQ(analytics, (std::vector<std::string>{"end"}));
    host->runFrames(1);
    EXPECT_TRUE(engine::Director::shared().hasEnded());
    EXPECT_FALSE(javaSide->confirmPendingExit()) << "nothing is open any more";
}

TEST_F(ShellTest, BackKeyWithoutAJavaSideDoesNothingVisible)
{
    // This replaces the bridge that SetUp installed, so javaSide must not be used in the rest of
    // this test.
    engine::JavaBridge::install(nullptr);
    launch();
    engine::Director::shared().dispatchBackKey();
    host->runFrames(1);
    EXPECT_FALSE(host->hasEnded());
    EXPECT_EQ(screenKind(), "WelcomeLayer");
}

TEST_F(ShellTest, DumpGameReportsFrameStateSceneAndGameData)
{
    launch();
    host->runFrames(4);
    nlohmann::ordered_json dump = GameScriptCommands::dumpGame();
    // launch() runs one frame and four more follow, hence 5.
    EXPECT_EQ(dump["frame"], 5);
    EXPECT_EQ(dump["state"], 0);
    EXPECT_EQ(dump["scene"], "WelcomeLayer");
    EXPECT_EQ(dump["gamedata"]["challenge"], -1);
    EXPECT_EQ(dump["gamedata"]["guide"], true);
    EXPECT_TRUE(dump["battle"].is_null());

    // Without a provider the battle entry is null; with one, its JSON appears under that key. The
    // provider is static and outlives the test, so it is taken out again at the end.
    GameScriptCommands::setBattleDumpProvider([] { return nlohmann::json{{"killCount", 3}}; });
    EXPECT_EQ(GameScriptCommands::dumpGame()["battle"]["killCount"], 3);
    GameScriptCommands::setBattleDumpProvider(nullptr);
}
