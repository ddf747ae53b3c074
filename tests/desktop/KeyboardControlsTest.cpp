// The desktop's keyboard and gamepad play, driven with synthetic SDL events
// (no window).
#include "../Classes/RHGameLayer/HudTestEnvironment.h"

#include "automation/BattleScriptCommands.h"
#include "PadEvents.h"
#include "desktop/KeyboardControls.h"

#include <SDL.h>

namespace battletest {
namespace {

// Everything not set here stays zero, so the event carries no modifiers and no scancode and the
// controls can go by the key symbol alone.
SDL_Event keyEvent(SDL_Keycode key, bool down, bool repeat = false)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.type = event.type;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = key;
    return event;
}

using padtest::padButton;
using padtest::pressPad;

// Counts back-key clicks as a delegate of the key dispatcher. It lives on the test's stack, so it
// has to be taken off the dispatcher before it goes out of scope.
struct BackCounter : engine::KeypadDelegate {
    int backs = 0;
    void keyBackClicked() override { ++backs; }
};

class KeyboardControlsTest : public BattleTest {
protected:
    // A test may end with a key or direction still held. It is let go before the base teardown,
    // while the battle fixture is still up.
    void TearDown() override
    {
        BattleScriptCommands::releaseAll();
        BattleTest::TearDown();
    }
};

// False tells the host that the event is still its own. Releases are checked as well as presses,
// so a key going up outside a battle is not swallowed either.
TEST_F(KeyboardControlsTest, KeysAreIgnoredOutsideABattle)
{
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
    // Ten frames move the hero 30 units, 3 a frame. The auto-repeat sent above must not add a
    // second step or restart the run.
    frames(10);
    EXPECT_EQ(hero->getPositionX(), x + 30);
    EXPECT_TRUE(KeyboardControls::handleEvent(keyEvent(SDLK_LEFT, true)));  // the newer direction wins
    frames(3);
    EXPECT_EQ(battle()->getRocker()->getDirection(), ACTION_LEFT);
    // D is still down, so letting go of the newer key falls back to right instead of standing
    // still. Only releasing D as well brings ACTION_STAND.
    KeyboardControls::handleEvent(keyEvent(SDLK_LEFT, false));
    frames(3);
    EXPECT_EQ(battle()->getRocker()->getDirection(), ACTION_RIGHT);
    KeyboardControls::handleEvent(keyEvent(SDLK_d, false));
    frames(1);
    EXPECT_EQ(battle()->getRocker()->getDirection(), ACTION_STAND);

    EXPECT_TRUE(KeyboardControls::handleEvent(keyEvent(SDLK_SPACE, true)));
    KeyboardControls::handleEvent(keyEvent(SDLK_SPACE, false));
    // No frame has run since the key went down, so the jump has to be counted while the event is
    // being handled.
    EXPECT_EQ(hero->getJumpCount(), 1);

    HButton* fire = battle()->getButton(BattleTag::kFireButton);
    EXPECT_TRUE(KeyboardControls::handleEvent(keyEvent(SDLK_j, true)));
    frames(2);
    EXPECT_EQ(fire->getLastAction(), ACTION_FIRE);
    KeyboardControls::handleEvent(keyEvent(SDLK_j, false));
    // The release clears the last action at once, without waiting for a frame.
    EXPECT_EQ(fire->getLastAction(), -1);
    EXPECT_FALSE(KeyboardControls::handleEvent(keyEvent(SDLK_ESCAPE, true)));  // the back key stays the host's
}

TEST_F(KeyboardControlsTest, OnlyBattleKeysHaveTheirRepeatsSwallowed)
{
    // Outside a battle every repeat is the host's (held Backspace in a text field).
    EXPECT_FALSE(KeyboardControls::handleEvent(keyEvent(SDLK_BACKSPACE, true, true)));
    EXPECT_FALSE(KeyboardControls::handleEvent(keyEvent(SDLK_d, true, true)));
    startBattle(2);
    // A running battle claims only its own keys: Backspace repeats still go to the host, while a
    // repeat of J is taken even though no first press was sent.
    EXPECT_FALSE(KeyboardControls::handleEvent(keyEvent(SDLK_BACKSPACE, true, true)));
    EXPECT_TRUE(KeyboardControls::handleEvent(keyEvent(SDLK_j, true, true)));
}

// With the HUD's pause button and the pause overlay's layout.
class GamepadPauseTest : public HudTest {
protected:
    // Same order as in the keyboard fixture: held input is let go before the HUD is torn down.
    void TearDown() override
    {
        BattleScriptCommands::releaseAll();
        HudTest::TearDown();
    }
};

// Start toggles the pause, so each pressPad of it below flips the state. The counts of presses
// matter: the battle must be running again before the direction is checked at the end.
TEST_F(GamepadPauseTest, StartPausesAndResumesTheBattleAndBackIsTheBackKey)
{
    startBattle(2);
    frames(2);
    pressPad(SDL_CONTROLLER_BUTTON_START);
    frames(1);
    EXPECT_TRUE(engine::Director::shared().isPaused());
    EXPECT_NE(battleChild<PauseLayer>(), nullptr);
    // Paused, the pad plays the overlay instead of the battle.
    EXPECT_TRUE(KeyboardControls::handleEvent(padButton(SDL_CONTROLLER_BUTTON_A, true)));
    KeyboardControls::handleEvent(padButton(SDL_CONTROLLER_BUTTON_A, false));
    // The overlay took the A press, so it returned true, yet none of it may reach the hero as a
    // jump.
    EXPECT_EQ(player()->getJumpCount(), 0);
    pressPad(SDL_CONTROLLER_BUTTON_START);
    frames(1);
    EXPECT_FALSE(engine::Director::shared().isPaused());
    EXPECT_EQ(battleChild<PauseLayer>(), nullptr);

    // What the pad held when it paused is let go, though its release comes
    // while the pad plays the overlay.
    KeyboardControls::handleEvent(padButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true));
    frames(3);
    EXPECT_EQ(battle()->getRocker()->getDirection(), ACTION_RIGHT);
    pressPad(SDL_CONTROLLER_BUTTON_START);
    // The release arrives between the two Start presses, when the battle is not listening. If the
    // hold were not dropped on pausing, the hero would run right after the resume with no button
    // down.
    KeyboardControls::handleEvent(padButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false));
    pressPad(SDL_CONTROLLER_BUTTON_START);
    frames(3);
    EXPECT_FALSE(engine::Director::shared().isPaused());
    EXPECT_EQ(battle()->getRocker()->getDirection(), ACTION_STAND);

    BackCounter counter;
    engine::Director::shared().getKeyDispatcher().addDelegate(&counter);
    pressPad(SDL_CONTROLLER_BUTTON_BACK);
    // Removed before the check, so the dispatcher holds no pointer to the counter once the test
    // returns. One press and release must give one click, not two.
    engine::Director::shared().getKeyDispatcher().removeDelegate(&counter);
    EXPECT_EQ(counter.backs, 1);
}

} // namespace
} // namespace battletest
