/*
 * Drives the game with short text scripts and checks what the commands change, what a bad line
 * reports and whether a recorded session plays back with the same output. The fixture keeps one
 * driver with the game's commands registered; run() feeds it a script and leaves the error text in
 * a shared stream, while dump commands print into dumps. launch() has to come before run(), which
 * uses the host directly. session() instead tears the whole game down and starts it again, so that
 * several sessions in one test can be compared.
 */
#include "../app/ShellTestEnvironment.h"

#include "automation/GameScriptCommands.h"
#include "automation/SessionRecorder.h"
#include "app/SoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "menus/WelcomeLayer.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

using shelltest::ShellTest;

namespace {

class ScriptCommandsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Registered once per test; session() goes on using this same driver across its relaunches
        // of the game.
        GameScriptCommands::registerAll(driver);
    }

    // Status of the script; its error text in `errors`.
    int run(const std::string& script)
    {
        std::istringstream in(script);
        // Replaces the text left by the previous run, so a test sees only the messages of its
        // latest script.
        errors.str("");
        return driver.run(in, *host, errors);
    }

    // A fresh game from launch to the end of the script, with the random
    // generator seeded; returns what the script printed.
    std::string session(const std::string& script, const std::string& recordPath = {})
    {
        // The old game has to be gone before the engine and the managers under it are reset. On
        // the first call in a test there may be no host yet.
        if (host) host->shutdown();
        host.reset();
        shelltest::resetEngineAndGame();
        datatest::clearManagers();
        // The hub clears the selection, so each session starts from a fresh one.
        GameData::sharedGameData()->resetForTesting();
        // Emptying the directory drops whatever the previous session saved. Without this a replay
        // would start from different progress than the run it is compared with.
        std::filesystem::remove_all(writableDir);
        std::filesystem::create_directories(writableDir);
        // Setting the path again makes the store read its file anew; the file was just deleted, so
        // no setting of the last session stays in memory.
        engine::UserDefaults::shared().setFilePath(writableDir + "UserDefault.plist");
        ::srand48(7);
        // Cleared before the launch, so the returned text belongs to this session alone.
        dumps.str("");
        launch();
        // Recording begins after the launch, so the file holds only input that comes later; a
        // replay goes through the same launch by itself.
        if (!recordPath.empty()) {
            EXPECT_TRUE(SessionRecorder::start(recordPath));
        }
        engine::ScriptDriver recording;
        // The wrapped driver carries out the plain driver's commands and also notes them in the
        // recording. Without a path it stays empty and the plain driver runs.
        if (!recordPath.empty()) GameScriptCommands::wrapForRecording(recording, driver);
        std::istringstream in(script);
        EXPECT_EQ((recordPath.empty() ? driver : recording).run(in, *host, errors), 0) << errors.str();
        // Comes before the caller opens the recorded file, and is also reached when nothing was
        // being recorded.
        SessionRecorder::stop();
        return dumps.str();
    }

    engine::ScriptDriver driver;
    std::ostringstream errors;
};

} // namespace

TEST_F(ScriptCommandsTest, BattleSetsTheChoiceAndAsksForTheBattle)
{
    launch();
    int built = 0;
    // An empty scene stands in for the battle, and the counter shows that the command asked for it
    // exactly once.
    GameManager::sharedManager()->setBattleSceneFactory([&built] {
        ++built;
        return engine::Scene::create();
    });
    // The arguments are mode, map, stage, character and challenge, so this line must give mode 3,
    // map 100, layer 101, npc 2 and challenge 1.
    ASSERT_EQ(run("battle 3 100 101 2 1\n"), 0) << errors.str();
    EXPECT_EQ(built, 1);
    nlohmann::ordered_json game = GameScriptCommands::dumpGame();
    EXPECT_EQ(game["state"], 5);
    EXPECT_EQ(game["gamedata"]["mode"], 3);
    EXPECT_EQ(game["gamedata"]["map"], 100);
    EXPECT_EQ(game["gamedata"]["layer"], 101);
    EXPECT_EQ(game["gamedata"]["npc"], 2);
    EXPECT_EQ(game["gamedata"]["challenge"], 1);

    // The run before left challenge 1 behind, so -1 here shows that omitting the argument resets
    // the choice instead of keeping the old one.
    ASSERT_EQ(run("battle 1 200 201 1\n"), 0);
    EXPECT_EQ(GameScriptCommands::dumpGame()["gamedata"]["challenge"], -1) << "no challenge given";
}

TEST_F(ScriptCommandsTest, BadLinesStopTheScriptWithTheirLineNumber)
{
    launch();
    struct Case {
        const char* script;
        const char* message;
    };
    // The number after "script:" counts lines from 1: in the second case the first line is good
    // and the bad map stands on the next, hence script:2.
    const Case cases[] = {
        {"battle 1 100\n", "script:1: battle: usage: battle MODE MAP STAGE CHARACTER [CHALLENGE]"},
        {"frames 1\nbattle 1 x 101 1\n", "script:2: battle: bad MAP 'x'"},
        {"tap-widget nosuch\n", "script:1: tap-widget: no visible widget named 'nosuch' in the running scene"},
        {"text hello\n", "script:1: text: no text field has the focus"},
        {"confirm-exit\n", "script:1: confirm-exit: no exit confirmation is open"},
        {"dump game now\n", "script:1: dump game: usage: dump game"},
    };
    for (const Case& c : cases) {
        // The cases share one launched game, so a failed line must leave the driver usable for the
        // next script.
        EXPECT_EQ(run(c.script), engine::ScriptDriver::kExitScriptError) << c.script;
        EXPECT_NE(errors.str().find(c.message), std::string::npos) << errors.str();
    }
}

TEST_F(ScriptCommandsTest, ABattleThatCannotBeBuiltFailsTheScript)
{
    // The catalogue knows stage 101; its map is damaged. Stage 109 is unknown.
    std::ofstream(resourceDir + "stage1_1.tmx") << "<map version=\"1.0\" width=";
    launch();
    for (const char* stage : {"101", "109"}) {
        EXPECT_EQ(run(std::string("frames 1\nbattle 1 100 ") + stage + " 1\n"), engine::ScriptDriver::kExitScriptError);
        // rfind with start position 0 can match only at the very beginning, so this checks how the
        // message opens and leaves the reason that follows free.
        EXPECT_EQ(errors.str().rfind(std::string("script:2: battle: the battle of map 100 stage ") + stage, 0), 0u)
            << errors.str();
        EXPECT_NE(GameScriptCommands::dumpGame()["state"], GAME_STATE_BATTLE);
    }
    // The start event must not be sent for a battle that fails to build, or the statistics would
    // count a level nobody played.
    EXPECT_EQ(std::count(analytics.begin(), analytics.end(), "levelStart 101"), 0) << "no battle started";
}

TEST_F(ScriptCommandsTest, DumpGameTellsTheMusicAndTheEffectsStartedSinceTheLastDump)
{
    launch();
    // Empty files are enough here, because the checks compare file names and the playing flag, not
    // sound.
    std::ofstream(resourceDir + "UI-Back.mp3") << "";
    std::ofstream(resourceDir + "stage1.mp3") << "";
    SoundManager::sharedSoundManager()->playGameBackSound();
    SoundManager::sharedSoundManager()->playMyEffect(0);
    // Dumping also empties the list of effects: this dump holds UI-Back.mp3, and the one after the
    // pause, with no new effect between them, holds an empty list.
    nlohmann::ordered_json game = GameScriptCommands::dumpGame();
    EXPECT_EQ(game["audio"]["music"], "stage1.mp3");
    EXPECT_EQ(game["audio"]["playing"], true);
    EXPECT_EQ(game["audio"]["effects"].dump(), R"(["UI-Back.mp3"])");
    engine::AudioEngine::shared().pauseBackgroundMusic();
    game = GameScriptCommands::dumpGame();
    EXPECT_EQ(game["audio"]["music"], "stage1.mp3") << "paused, still the current track";
    EXPECT_EQ(game["audio"]["playing"], false);
    EXPECT_EQ(game["audio"]["effects"].dump(), "[]");
}

TEST_F(ScriptCommandsTest, TapWidgetOnTheTitleLeadsToTheHubAfterTwoSecondsOnlyOnce)
{
    launch();
    // The pointer is used only while the title is still the running screen; once the 120 frames
    // below have passed, the hub has taken its place.
    auto* title = dynamic_cast<WelcomeLayer*>(screen());
    ASSERT_NE(title, nullptr);
    // The second tap falls inside the wait before the scene change. Had it been accepted, a second
    // action would be running on the title.
    ASSERT_EQ(run("tap-widget background\nframes 30\ntap-widget background\n"), 0) << errors.str();
    EXPECT_TRUE(title->isPlaying());
    EXPECT_EQ(title->getNumberOfRunningActions(), 1u) << "the second tap starts no second change";
    // The preview buttons take no touches: a tap on one reaches the background.
    EXPECT_EQ(run("frames 120\n"), 0);
    EXPECT_EQ(screenKind(), "ModuleChooseLayer");
}

TEST_F(ScriptCommandsTest, ConfirmExitEndsTheRunAfterTheBackKey)
{
    launch();
    // The back key must come first, since confirm-exit is an error while no confirmation is open.
    // The script still returns 0 although two commands are left, because an ended game is a normal
    // end.
    EXPECT_EQ(run("key back\nconfirm-exit\nframes 5\ndump game\n"), 0) << errors.str();
    EXPECT_TRUE(host->hasEnded());
    EXPECT_EQ(dumps.str(), "") << "the script stops once the game has ended";
}

TEST_F(ScriptCommandsTest, ScreenshotWritesAPicture)
{
    launch();
    const std::string path = writableDir + "shot.png";
    ASSERT_EQ(run("screenshot " + path + "\n"), 0) << errors.str();
    // The size limit rules out an empty file without tying the test to exact picture bytes.
    EXPECT_GT(std::filesystem::file_size(path), 100u);
    EXPECT_EQ(run("screenshot /nonexistent/folder/shot.png\n"), engine::ScriptDriver::kExitScriptError);
}

TEST_F(ScriptCommandsTest, ARecordedSessionReplaysIdentically)
{
    // Mixes a named tap, raw touches, background changes and the back key. The dumps in between
    // matter, because only what they print can be compared between sessions.
    const std::string script =
        "frames 20\n"
        "dump game\n"
        "down 120 200\n"
        "frames 3\n"
        "move 130 210\n"
        "up 130 210\n"
        "background\n"
        "frames 5\n"
        "foreground\n"
        "tap-widget background\n"
        "frames 50\n"
        "dump game\n"
        "key back\n"
        "frames 90\n"
        "dump game\n";
    const std::string recordPath = resourceDir + "session.txt";
    const std::string original = session(script, recordPath);
    std::ifstream recorded(recordPath);
    std::stringstream recording;
    recording << recorded.rdbuf();
    // These are assertions because a recording without the named tap or the raw touch would make
    // the comparisons below meaningless.
    ASSERT_NE(recording.str().find("tap-widget background"), std::string::npos) << recording.str();
    ASSERT_NE(recording.str().find("down 120 200"), std::string::npos) << recording.str();

    // The first replay is held against the original run and the second against the first, which
    // also shows that a replay leaves nothing behind that alters the next.
    const std::string first = session(recording.str());
    const std::string second = session(recording.str());
    EXPECT_EQ(first, original);
    EXPECT_EQ(second, first);
    // Equal but empty outputs would pass the checks above, so the text must also show that the
    // session got as far as the hub.
    EXPECT_NE(first.find("ModuleChooseLayer"), std::string::npos) << first;
}

TEST_F(ScriptCommandsTest, RecordingCatchesDeviceInputBetweenCommands)
{
    const std::string recordPath = resourceDir + "device.txt";
    launch();
    ASSERT_TRUE(SessionRecorder::start(recordPath));
    // Device input arrives straight at the director, as the desktop host sends it.
    host->runFrames(5);
    // The first argument is the touch's number, which the recording writes last: touch 2 at 10.5,
    // 20 becomes "down 10.5 20 2".
    engine::Director::shared().getTouchDispatcher().touchesBegan(2, engine::Vec2(10.5f, 20));
    host->runFrames(2);
    engine::Director::shared().getTouchDispatcher().touchesEnded(2, engine::Vec2(11, 20));
    host->enterBackground();
    host->enterForeground();
    engine::Director::shared().dispatchBackKey();
    host->runFrames(3);
    SessionRecorder::stop();

    std::ifstream in(recordPath);
    std::stringstream text;
    text << in.rdbuf();
    // Frames between two inputs are added up into one line. The final three have no input after
    // them and must still be in the file once recording has stopped.
    EXPECT_EQ(text.str(),
              "# Recorded session: replay with the same --seed.\n"
              "frames 5\n"
              "down 10.5 20 2\n"
              "frames 2\n"
              "up 11 20 2\n"
              "background\n"
              "foreground\n"
              "key back\n"
              "frames 3\n");
}
