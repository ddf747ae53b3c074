/*
 * Checks the battle's thumb ring and buttons, first as plain arithmetic and then through a running
 * battle. The sector test calls HRocker's static functions directly; the fixture's tests send
 * touches to the director's dispatcher, step frames, and read what the controls and the hero
 * report. The ring's direction is read after at least one frame has run, while several button
 * checks follow the touch directly. Each fixture test starts its own battle, so gauges and
 * cooldowns do not carry over.
 */
#include "../RHGameLayer/BattleTestEnvironment.h"

#include "engine/core/Touch.h"
#include "engine/nodes/Sprite.h"

#include <cmath>

namespace battletest {
namespace {

// Bearings run clockwise from straight up: right is 90, down 180, left 270. The offset's y grows
// upwards, so {0, -1} points down.
TEST(HRockerSectors, BearingDecidesTheCommand)
{
    struct Case {
        float dx, dy;
        int action;
    };
    constexpr float kNear = 0.02f;
    const Case cases[] = {
        {1, 1, ACTION_RIGHT},                 // exactly 45°
        {1, 0, ACTION_RIGHT},                 // exactly on the axes
        {-1, 0, ACTION_LEFT},
        {0, -1, ACTION_DOWN},
        {0, 1, ACTION_STAND},
        {0, 0, ACTION_STAND},                 // resting on the centre
        {kNear, 1, ACTION_STAND},             // up means stand
        {1, kNear, ACTION_RIGHT},             // about 89°
        {-1, kNear, ACTION_LEFT},             // about 271°
        {std::tan(0.08727f), -1, ACTION_DOWN}, // about 175°
        {-1, -1, ACTION_LEFT},                // 225°: the down sector ends at 215
        {-1, 1, ACTION_STAND},                // 315°
    };
    for (const Case& c : cases) {
        // A new, fully elapsed cooldown for each case, so that a down bearing is not refused
        // because of an earlier one.
        int cooldown = HRocker::kDownCooldownFrames;
        EXPECT_EQ(HRocker::actionForBearing(HRocker::bearingForOffset(c.dx, c.dy), cooldown), c.action)
            << c.dx << "," << c.dy << " bearing " << HRocker::bearingForOffset(c.dx, c.dy);
    }
    // Bearings are passed in directly here, since an offset would seldom round to the exact edge.
    // A sector owns its lower edge but not its upper one: 134.99 is still right, 135 is already
    // down. From 315 round to 45 the answer is stand, and so it is for 361.
    struct Edge {
        float bearing;
        int action;
    };
    for (const Edge& e : {Edge{44.99f, ACTION_STAND}, Edge{134.99f, ACTION_RIGHT}, Edge{135, ACTION_DOWN},
                          Edge{214.99f, ACTION_DOWN}, Edge{215, ACTION_LEFT}, Edge{314.99f, ACTION_LEFT},
                          Edge{360, ACTION_STAND}, Edge{361, ACTION_STAND}}) {
        int cooldown = HRocker::kDownCooldownFrames;
        EXPECT_EQ(HRocker::actionForBearing(e.bearing, cooldown), e.action) << e.bearing;
    }
    // One frame short of the wait, straight down gives stand, and the refusal leaves the counter
    // as it was.
    int cooling = 59;
    EXPECT_EQ(HRocker::actionForBearing(180, cooling), ACTION_STAND);
    EXPECT_EQ(cooling, 59);
}

class ControlsTest : public BattleTest {
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        startBattle(2);
        rocker = battle()->getRocker();
        ASSERT_NE(rocker, nullptr);
        fire = battle()->getButton(BattleTag::kFireButton);
        jump = battle()->getButton(BattleTag::kJumpButton);
        skill = battle()->getButton(BattleTag::kSkillButton);
        ASSERT_NE(fire, nullptr);
        ASSERT_NE(skill, nullptr);
    }

    // A button's position is the lower left corner of its face, so half the face is added: fire at
    // (725, 5) with a 70 × 70 face gives (760, 40). The face is measured because the button's own
    // content size can be larger, as the skill button's 76 × 76 is.
    engine::Vec2 centreOf(HButton* button) const
    {
        const engine::Size size = button->getFace()->getContentSize();
        return button->getPosition() + engine::Vec2(size.width / 2, size.height / 2);
    }

    // Borrowed from the running battle and looked up again in each SetUp; the battle's nodes are
    // not owned here.
    HRocker* rocker = nullptr;
    HButton* fire = nullptr;
    HButton* jump = nullptr;
    HButton* skill = nullptr;
};

TEST_F(ControlsTest, LayoutFollowsTheFireButtonAndTheRing)
{
    // The ring is 100 wide, the buttons' faces 70 × 70.
    EXPECT_EQ(rocker->getCentre(), engine::Vec2(55, 55));
    EXPECT_EQ(rocker->getRadius(), 50);
    // Five points from the right and bottom edges of the 800-wide screen: 800 - 70 - 5 = 725.
    EXPECT_EQ(fire->getPosition(), engine::Vec2(725, 5));
    EXPECT_EQ(jump->getPosition(), engine::Vec2(610, 5));
    EXPECT_EQ(skill->getPosition(), engine::Vec2(645, 85));
    EXPECT_EQ(battle()->getButton(BattleTag::kCastButton)->getPosition(), engine::Vec2(725, 120));
    EXPECT_EQ(skill->getContentSize(), engine::Size(76, 76));
}

TEST_F(ControlsTest, HoldingTheThumbRightRunsAndReleasingStands)
{
    Player* hero = player();
    const float x = hero->getPositionX();
    touchDown(1, 55, 55);
    touchMove(1, 200, 56);  // past the ring, a little above the axis
    frames(10);
    EXPECT_EQ(rocker->getDirection(), ACTION_RIGHT);
    // Ten frames at 3 points each.
    EXPECT_EQ(hero->getPositionX(), x + 30);
    touchUp(1, 200, 56);
    frames(1);
    EXPECT_EQ(rocker->getDirection(), ACTION_STAND);
    EXPECT_EQ(hero->getPositionX(), x + 30);
}

TEST_F(ControlsTest, AThumbHeldExactlyOnAnAxisCommandsThatWay)
{
    const struct {
        float x, y;
        int action;
    } holds[] = {{200, 55, ACTION_RIGHT}, {-100, 55, ACTION_LEFT}, {55, 300, ACTION_STAND}};
    for (const auto& hold : holds) {
        touchDown(1, 55, 55);
        touchMove(1, hold.x, hold.y);
        frames(10);
        EXPECT_EQ(rocker->getDirection(), hold.action) << hold.x << "," << hold.y;
        touchUp(1, hold.x, hold.y);
        frames(1);
    }
    // Down is tested apart from the other three because its command lasts a single frame and then
    // reads as stand, so the direction after ten frames would not show it. Each frame is looked at
    // and the drops are counted.
    touchDown(1, 55, 55);
    touchMove(1, 55, -100);
    int drops = 0;
    for (int i = 0; i < 10; ++i) {
        frames(1);
        drops += rocker->getDirection() == ACTION_DOWN;
    }
    EXPECT_EQ(drops, 1) << "straight down drops";
    touchUp(1, 55, -100);
}

TEST_F(ControlsTest, HoldingDownDropsOncePerSixtyFrames)
{
    touchDown(1, 55, 55);
    touchMove(1, 58, 0);
    int drops = 0;
    // The drops fall on frames 1, 61 and 121; with 120 frames the third would not be seen.
    for (int i = 0; i < 121; ++i) {
        frames(1);
        if (rocker->getDirection() == ACTION_DOWN) ++drops;
    }
    EXPECT_EQ(drops, 3);
    touchUp(1, 58, 0);
}

TEST_F(ControlsTest, ATouchOutsideTheRingIsLeftForTheButtons)
{
    // 51 points above the centre, just outside the radius of 50.
    EXPECT_FALSE(rocker->onTouchBegan(engine::Touch::create(9, {55, 106})));
    const engine::Vec2 onFire = centreOf(fire);
    touchDown(1, onFire.x, onFire.y);
    EXPECT_TRUE(fire->isFireHeld());
    EXPECT_EQ(rocker->getTarget(), rocker->getCentre());
    frames(3);
    EXPECT_EQ(fire->getLastAction(), ACTION_FIRE);
    touchMove(1, 10, 300);  // sliding off keeps firing
    frames(1);
    EXPECT_TRUE(fire->isPressed());
    // The finger is lifted far from the button, yet the press ends, and the last action goes back
    // to -1 without another frame.
    touchUp(1, 10, 300);
    EXPECT_EQ(fire->getLastAction(), -1);
    EXPECT_FALSE(fire->isPressed());
}

TEST_F(ControlsTest, JumpButtonJumpsOnTouchDownAndDisabledControlsRefuseNewTouches)
{
    const engine::Vec2 onJump = centreOf(jump);
    touchDown(1, onJump.x, onJump.y);
    // No frame has run since the touch, so the jump comes from the touch itself.
    EXPECT_EQ(player()->getJumpCount(), 1);
    touchUp(1, onJump.x, onJump.y);

    battle()->setMyControlEnble(false);
    touchDown(2, onJump.x, onJump.y);
    EXPECT_EQ(player()->getJumpCount(), 1);
    touchUp(2, onJump.x, onJump.y);
    // (60, 60) lies well inside the ring, so only the disabled controls can keep the target at the
    // centre.
    touchDown(3, 60, 60);
    EXPECT_EQ(rocker->getTarget(), rocker->getCentre());
    touchUp(3, 60, 60);
}

TEST_F(ControlsTest, SkillGaugeCapsAtOneHundredHoldsSixHundredFramesThenDrains)
{
    EXPECT_FALSE(skill->getButtonTouch());
    skill->setProgressPercent(60);
    skill->setProgressPercent(60);
    // The gauge moves by animation, so frames must pass before the percentage is read; the two
    // requests add up to 120 and stop at 100.
    frames(15);
    EXPECT_EQ(skill->getGaugePercent(), 100);
    skill->setProgressPercent(30);  // lost: the gauge is full
    frames(15);
    EXPECT_EQ(skill->getGaugePercent(), 100);
    EXPECT_TRUE(skill->getButtonTouch());
    EXPECT_TRUE(skill->isReadyShown());

    while (skill->getFullFrames() < 599) frames(1);
    EXPECT_FALSE(skill->isDraining());
    // This single frame is the 600th at full, the one that starts the drain.
    frames(1);
    EXPECT_TRUE(skill->isDraining());
    frames(60 + 13);  // one step, and its 0.2 s animation
    EXPECT_EQ(skill->getGaugePercent(), 99);
    // The drain takes one percent every 60 frames. With one step done, 59 more bring 99 down to
    // 40, where it stops; the 13 extra frames above let the last step's animation finish too.
    frames(59 * 60);
    EXPECT_EQ(skill->getGaugePercent(), 40);
    EXPECT_FALSE(skill->getButtonTouch());
    EXPECT_FALSE(skill->isReadyShown());
    EXPECT_FALSE(skill->isDraining());
    frames(120);
    EXPECT_EQ(skill->getGaugePercent(), 40);  // the drain runs once per battle

    skill->resetEnergy();
    EXPECT_EQ(skill->getGaugePercent(), 0);
}

TEST_F(ControlsTest, APressedSkillMustRefillBeforeItCanBePressedAgain)
{
    skill->setProgressPercent(100);
    // Leaves time for the fill animation, since the button takes a press only once the gauge is
    // full.
    frames(20);
    const engine::Vec2 onSkill = centreOf(skill);
    touchDown(1, onSkill.x, onSkill.y);
    EXPECT_EQ(skill->getLastAction(), ACTION_SKILL);
    touchUp(1, onSkill.x, onSkill.y);
    EXPECT_FALSE(skill->getButtonTouch());
}

} // namespace
} // namespace battletest
