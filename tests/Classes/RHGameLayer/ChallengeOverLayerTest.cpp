/*
 * Checks the challenge result screen by giving it a finished outcome and reading back its labels,
 * its rank animation and the screen it leads to. The fixture's finish() stores the mode and
 * challenge in the shared GameData, builds the scene through the battle hooks and shows it; text()
 * then reads labels from the screen on show. The cases cover a timed win, a win counted in pieces
 * and a loss.
 */
#include "RHGameLayer/ChallengeOverLayer.h"

#include "ResultScreenTestEnvironment.h"
#include "RHGameLayer/BattleHooks.h"
#include "engine/nodes/Armature.h"
#include "engine/nodes/ArmatureAnimation.h"
#include "engine/ui/Widget.h"

namespace {

class ChallengeOverLayerTest : public resulttest::ResultScreenTest {
protected:
    // The cast is dynamic, so a screen of another type gives null; tests that use the pointer
    // assert on it first.
    ChallengeOverLayer* finish(int challenge, bool victory, int best, int result, int reward)
    {
        GameData* data = GameData::sharedGameData();
        data->setSelectGameModel(3);
        data->setChallengeId(challenge);
        ChallengeOutcome outcome;
        outcome.chaFlag = challenge;
        outcome.verdictSet = true;
        outcome.victory = victory;
        outcome.hisTime = best;
        outcome.newTime = result;
        outcome.reward = reward;
        show(battleHooks().makeChallengeResultScene(outcome));
        return dynamic_cast<ChallengeOverLayer*>(screen());
    }

    // An absent widget yields "(missing)" instead of a null access, which lets the failure case
    // assert that a label is not there.
    std::string text(const char* name) const
    {
        engine::ui::Widget* widget = engine::ui::Widget::seekByName(screen(), name);
        return widget ? widget->getStringValue() : "(missing)";
    }
};

TEST_F(ChallengeOverLayerTest, VictoryShowsResultsAndRankThenLeavesAfterASecond)
{
    ChallengeOverLayer* layer = finish(0, true, 40, 38, 400);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getChaFlag(), 0);
    EXPECT_EQ(text("text1"), "40秒");
    EXPECT_EQ(text("text2"), "38秒");
    EXPECT_EQ(text("text3"), "400");
    ASSERT_NE(layer->getRankArmature(), nullptr);
    EXPECT_EQ(layer->getRankArmature()->getAnimation()->getCurrentMovementIndex(), 2);

    // This touch comes before the second has passed and must be ignored; the same touch after
    // runSeconds(1.0f) must leave.
    touchScreen();
    EXPECT_EQ(nextScreenKind(), "none");
    runSeconds(1.0f);
    touchScreen();
    EXPECT_EQ(nextScreenKind(), "ModuleChooseLayer");
}

TEST_F(ChallengeOverLayerTest, KillCountChallengeCountsInPieces)
{
    finish(2, true, 12, 25, 250);
    EXPECT_EQ(text("text1"), "12个");
    EXPECT_EQ(text("text2"), "25个");
}

TEST_F(ChallengeOverLayerTest, FailureShowsItsLayoutWithoutRank)
{
    ChallengeOverLayer* layer = finish(0, false, -1, -1, 0);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getRankArmature(), nullptr);
    EXPECT_EQ(text("text1"), "(missing)");
    runSeconds(1.0f);
    EXPECT_TRUE(layer->canTouch());
    touchScreen();
    EXPECT_EQ(nextScreenKind(), "ModuleChooseLayer");
}

} // namespace
