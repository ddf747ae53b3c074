// The desktop's keyboard play, driven with synthetic SDL events (no window).
// The file is compiled in here because the desktop folder builds only the
// executable.
#include "../RHGameLayer/BattleTestEnvironment.h"

#include "automation/BattleScriptCommands.h"
#include "desktop/KeyboardControls.cpp"

namespace battletest {
namespace {

// Builds the event as SDL would deliver it. SDL_Event is a union, so it is zeroed first and the
// fields not set here read as zero.
SDL_Event keyEvent(SDL_Keycode key, bool down, bool repeat = false)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.type = event.type;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = key;
    return event;
}

class KeyboardControlsTest : public BattleTest {
protected:
    void TearDown() override
    {
        // The held commands are static and would outlive the fixture, so they are let go first,
        // while the battle still exists; the base tear-down then resets the director.
        BattleScriptCommands::releaseAll();
        BattleTest::TearDown();
    }
};

TEST_F(KeyboardControlsTest, KeysAreIgnoredOutsideABattle)
{
    // No battle has been started, so presses and releases alike return false, which leaves the
    // event to the caller.
    EXPECT_FALSE(KeyboardControls::handleEvent(keyEvent(SDLK_d, true)));
    EXPECT_FALSE(KeyboardControls::handleEvent(keyEvent(SDLK_j, true)));
    EXPECT_FALSE(KeyboardControls::handleEvent(keyEvent(SDLK_d, false)));
    EXPECT_FALSE(KeyboardControls::handleEvent(keyEvent(SDLK_j, false)));
}

TEST_F(KeyboardControlsTest, KeysRunJumpAndFireThroughTheControls)
{
    startBattle(2);
    Player* hero = player();
    const float x = hero->getPositionX();
    EXPECT_TRUE(KeyboardControls::handleEvent(keyEvent(SDLK_d, true)));
    EXPECT_TRUE(KeyboardControls::handleEvent(keyEvent(SDLK_d, true, true)));  // auto-repeat changes nothing
    frames(10);
    // Ten frames at 3 points each: the repeated key-down is accepted but does not add speed.
    EXPECT_EQ(hero->getPositionX(), x + 30);
    EXPECT_TRUE(KeyboardControls::handleEvent(keyEvent(SDLK_LEFT, true)));  // the newer direction wins
    frames(3);
    EXPECT_EQ(battle()->getRocker()->getDirection(), ACTION_LEFT);
    // D is still held, so letting go of the newer key returns to running right; the hero stands
    // only when both are up.
    KeyboardControls::handleEvent(keyEvent(SDLK_LEFT, false));
    frames(3);
    EXPECT_EQ(battle()->getRocker()->getDirection(), ACTION_RIGHT);
    KeyboardControls::handleEvent(keyEvent(SDLK_d, false));
    frames(1);
    EXPECT_EQ(battle()->getRocker()->getDirection(), ACTION_STAND);

    EXPECT_TRUE(KeyboardControls::handleEvent(keyEvent(SDLK_SPACE, true)));
    KeyboardControls::handleEvent(keyEvent(SDLK_SPACE, false));
    // The key is pressed and released with no frame between, and the jump still counts.
    EXPECT_EQ(hero->getJumpCount(), 1);

    HButton* fire = battle()->getButton(BattleTag::kFireButton);
    EXPECT_TRUE(KeyboardControls::handleEvent(keyEvent(SDLK_j, true)));
    frames(2);
    EXPECT_EQ(fire->getLastAction(), ACTION_FIRE);
    KeyboardControls::handleEvent(keyEvent(SDLK_j, false));
    // As with a touch, the release resets the last action at once, with no frame needed.
    EXPECT_EQ(fire->getLastAction(), -1);
    EXPECT_FALSE(KeyboardControls::handleEvent(keyEvent(SDLK_ESCAPE, true)));  // the back key stays the host's
}

} // namespace
} // namespace battletest
