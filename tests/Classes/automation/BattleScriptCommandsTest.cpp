/*
 * Feeds short scripts to a ScriptDriver that knows the battle commands, then checks the battle
 * itself and its JSON dump. A "frames" line comes back through FrameContext, which steps the
 * director, so a script decides exactly how much game time passes between inputs. run() returns
 * the driver's result, where 0 means success, and keeps the messages for the failed checks.
 * Commands that act on the controls need startBattle() first.
 */
#include "../RHGameLayer/BattleTestEnvironment.h"

#include "automation/BattleScriptCommands.h"
#include "automation/GameScriptCommands.h"
#include "actors/BulletSprite.h"

#include <sstream>

namespace battletest {
namespace {

// Gives the driver the little it needs: frames of fixed length and a place for output. Background
// and foreground do nothing, and the game is never reported as ended, so that cannot cut a script
// short.
class FrameContext : public engine::ScriptContext {
public:
    void runFrames(int count) override
    {
        for (int i = 0; i < count; ++i) engine::Director::shared().mainLoopStep(kFrame);
    }
    void enterBackground() override {}
    void enterForeground() override {}
    std::ostream& output() override { return out; }
    bool hasEnded() const override { return false; }
    std::ostringstream out;
};

class BattleScriptCommandsTest : public BattleTest {
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        // The driver is a member and new for each test, so the commands have to be registered each
        // time.
        BattleScriptCommands::registerAll(driver);
    }
    void TearDown() override
    {
        // The commands let go of their state before the base class takes the battle down.
        BattleScriptCommands::releaseAll();
        GameScriptCommands::setBattleDumpProvider(nullptr);
        BattleTest::TearDown();
    }

    int run(const std::string& script)
    {
        std::istringstream in(script);
        // Empties the messages of an earlier run, so the text belongs to the latest script.
        errors.str("");
        return driver.run(in, context, errors);
    }

    engine::ScriptDriver driver;
    FrameContext context;
    std::ostringstream errors;
};

TEST_F(BattleScriptCommandsTest, JoystickAndButtonsMoveThePlayerThroughTheControls)
{
    startBattle(2);
    Player* hero = player();
    const float x = hero->getPositionX();
    ASSERT_EQ(run("joystick right\nframes 10\n"), 0) << errors.str();
    EXPECT_EQ(battle()->getRocker()->getDirection(), ACTION_RIGHT);
    // Ten frames at 3 units each make 30.
    EXPECT_EQ(hero->getPositionX(), x + 30);
    ASSERT_EQ(run("joystick left\nframes 3\njoystick center\nframes 1\n"), 0) << errors.str();
    EXPECT_EQ(battle()->getRocker()->getDirection(), ACTION_STAND);
    EXPECT_EQ(hero->getScaleX(), 1);

    // Press and release both come before any frame runs, and the jump must still be counted, once.
    ASSERT_EQ(run("button jump down\nbutton jump up\nframes 5\n"), 0) << errors.str();
    EXPECT_EQ(hero->getJumpCount(), 1);
    EXPECT_GT(hero->getPositionY(), 192);

    ASSERT_EQ(run("joystick down\nframes 2\n"), 0) << errors.str();
    EXPECT_EQ(battle()->getRocker()->getDirection(), ACTION_STAND);  // the drop came on the first frame
    EXPECT_FALSE(hero->isLandingEnabled());
}

TEST_F(BattleScriptCommandsTest, BadArgumentsAndNoBattleAreScriptErrors)
{
    // This has to run before startBattle(), to fail for the missing battle. The later scripts run
    // after it, so their wrong words are the cause.
    EXPECT_NE(run("joystick right\n"), 0);
    EXPECT_NE(errors.str().find("no battle joystick"), std::string::npos);
    startBattle(2);
    EXPECT_NE(run("joystick sideways\n"), 0);
    EXPECT_NE(run("button fire sideways\n"), 0);
    EXPECT_NE(run("button shield down\n"), 0);
}

TEST_F(BattleScriptCommandsTest, DumpGameCarriesTheBattle)
{
    EXPECT_TRUE(BattleScriptCommands::dumpBattle().is_null());
    startBattle(2);
    const nlohmann::json battleJson = BattleScriptCommands::dumpBattle();
    EXPECT_EQ(battleJson["talkOver"], true);
    EXPECT_EQ(battleJson["liveEnemies"], 2);
    EXPECT_EQ(battleJson["queueLeft"], 1);
    EXPECT_EQ(battleJson["player"]["x"], 316);
    EXPECT_EQ(battleJson["player"]["lives"], 3);
    EXPECT_EQ(battleJson["enemies"].size(), 2u);
    EXPECT_EQ(battleJson["enemies"][0]["tag"], kZombie + 1);
    // Reads through dumpGame() instead of dumpBattle(), which shows that the battle is also joined
    // to the full game dump.
    EXPECT_EQ(GameScriptCommands::dumpGame()["battle"]["batchCount"], 2);
    EXPECT_TRUE(battleJson["bullets"].empty());

    // One frame between press and release lets the shot leave the gun. The dump is taken right
    // after, while the bullet is still flying.
    ASSERT_EQ(run("button fire down\nframes 1\nbutton fire up\n"), 0) << errors.str();
    const nlohmann::json flying = BattleScriptCommands::dumpBattle()["bullets"];
    ASSERT_FALSE(flying.empty()) << "the shot is in the air";
    EXPECT_EQ(flying[0]["kind"], "gun");
    EXPECT_EQ(flying[0]["belong"], BulletSprite::kOwnerPlayer);
    EXPECT_EQ(flying[0]["gunId"], 1000);
    EXPECT_EQ(flying[0]["direction"], player()->getUserAction());
}

} // namespace
} // namespace battletest
