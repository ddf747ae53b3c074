/*
 * Opens the character selection directly in a scene and drives it by touches and frames: the
 * character's details, the way on by game mode, the buy panel, the home and ranking buttons, and
 * the guide. Mode and guide are set in GameData before the screen is created, as its buttons
 * depend on them. Most tests then run 0.6 seconds, 36 frames, so the opening slide is over before
 * they tap.
 */
#include "MenusPeopleTestEnvironment.h"

#include "menus/ScreenNotice.h"

#include "menus/CircleLayer.h"
#include "menus/PeopleChooseLayer.h"
#include "menus/PurchaseLayer.h"

#include <string>
#include <vector>

using peopletest::PeopleMenusTest;

namespace {

// The names run downwards because that is the order in which the stars light up: difficulty 2
// gives true, true, false, false, false.
std::vector<bool> starVisibility(engine::Node* screen)
{
    std::vector<bool> shown;
    for (const char* name : {"ImageView_12", "ImageView_11", "ImageView_10", "ImageView_9", "ImageView_8"}) {
        shown.push_back(engine::ui::Widget::seekByName(screen, name)->isVisible());
    }
    return shown;
}

} // namespace

TEST_F(PeopleMenusTest, RightHalfShowsTheCurrentCharacter)
{
    auto* screen = show(PeopleChooseLayer::create());
    EXPECT_EQ(find(screen, "Label_157")->getStringValue(), "雷恩:");
    EXPECT_EQ(find(screen, "des")->getStringValue(), "通关第一章解锁");
    EXPECT_EQ(find(screen, "des")->getColor(), engine::Color3B(255, 255, 255)) << "character 1 is open";
    EXPECT_FLOAT_EQ(find(screen, "progress1_front")->getScaleX(), 0.61f);
    EXPECT_FLOAT_EQ(find(screen, "progerss2_front")->getScaleX(), 0.40f);
    EXPECT_EQ(starVisibility(screen), (std::vector<bool>{true, false, false, false, false}));

    // Changes only the text side; the colour of the description has to follow the character passed
    // in.
    screen->setCurText(2);
    EXPECT_EQ(find(screen, "des")->getColor(), engine::Color3B(255, 0, 0)) << "character 2 is locked";
}

TEST_F(PeopleMenusTest, StarsShowTheDifficultyAndFiveOutsideOneToFour)
{
    auto* screen = show(PeopleChooseLayer::create());
    // Values outside 1 to 4, even 0 and -1, light all five. Going from five stars to one on the
    // same screen also checks that stars are switched off again.
    const std::vector<std::pair<int, int>> cases = {{0, 5}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {9, 5}, {-1, 5}};
    for (const auto& [difficulty, expected] : cases) {
        screen->setStarOn(difficulty);
        std::vector<bool> want(5, false);
        for (int i = 0; i < expected; ++i) want[static_cast<std::size_t>(i)] = true;
        EXPECT_EQ(starVisibility(screen), want) << "difficulty " << difficulty;
    }
}

TEST_F(PeopleMenusTest, NextLeadsOnByGameModeOnce)
{
    // Mode 0 has no next screen, so the character selection must still be running at the end.
    const std::vector<std::pair<int, std::string>> cases = {
        {1, "GunChooseLayer"}, {2, "GunChooseLayer"}, {3, "ChallengeScene"}, {0, "PeopleChooseLayer"}};
    for (const auto& [mode, next] : cases) {
        GameData::sharedGameData()->setSelectGameModel(mode);
        auto* screen = show(PeopleChooseLayer::create());
        runSeconds(0.6f);
        engine::ui::Widget* button = find(screen, "nextbutton");
        // The second tap lands while the screen is already leaving and must not start another
        // exit.
        tap(button);
        tap(button);
        // Short enough that the scene has not changed yet, but long enough for the wheel to be
        // well into its slide.
        runSeconds(0.45f);
        if (mode != 0) {
            ASSERT_EQ(screenKind(), "PeopleChooseLayer") << "still leaving in mode " << mode;
            // One slide ends at 220 to the left, with half a unit of slack here; a second slide
            // started by the extra tap would carry the wheel past it.
            EXPECT_GT(screen->getWheel()->getPositionX(), -220.5f) << "one exit slide of 220 only";
            EXPECT_LT(screen->getWheel()->getPositionX(), -150.0f);
        }
        runSeconds(0.2f);
        EXPECT_EQ(screenKind(), next) << "mode " << mode;
    }
}

TEST_F(PeopleMenusTest, LockedCharacterOpensTheBuyPanelAndClosingGivesNextBack)
{
    auto* screen = show(PeopleChooseLayer::create());
    runSeconds(0.6f);
    // Makes a locked character the current choice, so next has to offer the purchase instead of
    // leading on.
    GameData::sharedGameData()->setNpcId(2);
    tap(find(screen, "nextbutton"));
    PurchaseLayer* panel = nullptr;
    for (engine::Node* child : screen->getChildren()) {
        if (auto* p = dynamic_cast<PurchaseLayer*>(child)) panel = p;
    }
    ASSERT_NE(panel, nullptr);
    // Closing takes the panel off the screen; this reference keeps it alive so that its parent can
    // still be read afterwards.
    engine::RefPtr<PurchaseLayer> keepPanel(panel);
    EXPECT_EQ(panel->getMyFlag(), PurchaseLayer::kFromPeopleChoose);
    EXPECT_EQ(panel->getPlayerId(), 2);
    // Next and the wheel are both held while the panel is open, so the character on sale cannot
    // change behind it.
    EXPECT_FALSE(find(screen, "nextbutton")->isTouchEnabled());
    EXPECT_FALSE(screen->getWheel()->getCanTouch());
    EXPECT_FALSE(find(panel, "attack_number")->isVisible()) << "no weapon figures for a character";

    tap(find(panel, "shutdown"));
    runSeconds(0.6f);
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_TRUE(find(screen, "nextbutton")->isTouchEnabled());
    EXPECT_TRUE(screen->getWheel()->getCanTouch());
    EXPECT_EQ(screenKind(), "PeopleChooseLayer");
}

TEST_F(PeopleMenusTest, HomeReturnsToTheHubAndRankingOnlyWorksInNetworkMode)
{
    GameData::sharedGameData()->setSelectGameModel(1);
    auto* screen = show(PeopleChooseLayer::create());
    runSeconds(0.6f);
    EXPECT_FALSE(find(screen, "SetButton")->isBright()) << "ranking looks off outside network mode";
    tap(find(screen, "SetButton"));
    // Time for a wrongly started scene change to show itself.
    runSeconds(0.1f);
    EXPECT_EQ(screenKind(), "PeopleChooseLayer") << "ranking is inert outside network mode";
    EXPECT_EQ(ScreenNotice::shownOn(screen), PeopleChooseLayer::kRankingOnlyInNetworkMode);
    tap(find(screen, "HomeButton"));
    // The wheel disappears at once on the tap, while the hub itself follows only after the exit
    // has run.
    EXPECT_FALSE(screen->getWheel()->isVisible());
    runSeconds(0.65f);
    EXPECT_EQ(screenKind(), "ModuleChooseLayer");

    // The mode is changed before a new screen is built; the old one was set up for mode 1.
    GameData::sharedGameData()->setSelectGameModel(2);
    screen = show(PeopleChooseLayer::create());
    EXPECT_TRUE(find(screen, "SetButton")->isBright());
    tap(find(screen, "SetButton"));
    EXPECT_EQ(screenKind(), "RangeLayer");
}

TEST_F(PeopleMenusTest, GuideLocksHomeAndTheWheelAndNextTakesTheArrowAway)
{
    // The fixture switches the guide off, so it is turned on again here before the screen is
    // created.
    GameData::sharedGameData()->setPlayerGuide(true);
    GameData::sharedGameData()->setSelectGameModel(1);
    auto* screen = show(PeopleChooseLayer::create());
    runSeconds(0.6f);
    EXPECT_FALSE(find(screen, "HomeButton")->isTouchEnabled());
    EXPECT_FALSE(screen->getWheel()->getCanTouch());
    ASSERT_NE(screen->getChildByTag(PeopleChooseLayer::kArrowTag), nullptr);
    tap(find(screen, "nextbutton"));
    // The arrow goes with the tap itself, before the exit slide has finished.
    EXPECT_EQ(screen->getChildByTag(PeopleChooseLayer::kArrowTag), nullptr);
    runSeconds(0.6f);
    EXPECT_EQ(screenKind(), "GunChooseLayer");
}

TEST_F(PeopleMenusTest, ReturningScreensHideTheModelUntilTheWheelIsIn)
{
    PeopleChooseLayer* layer = PeopleChooseLayer::create();
    // Both settings are made between create() and show(), so they already hold in the first frame.
    // The model then has to reappear by itself once the wheel is in, with no further call from the
    // opener.
    layer->setMyFlag(1);
    layer->setModelTex(false);
    auto* screen = show(layer);
    EXPECT_FALSE(find(screen, "background_1")->isVisible());
    runSeconds(0.6f);
    EXPECT_TRUE(find(screen, "background_1")->isVisible());
}
