/*
 * Plays named animations of a layout file through ActionManagerEx and checks the widgets frame by
 * frame. The fixture's load creates a widget tree from a file, and frames moves time on, which is
 * when a started animation takes effect. An animation works on the latest tree loaded from its
 * file and must cope with that tree being removed.
 */
#include "UiFixture.h"

#include "engine/ui/LayoutAnimation.h"

using namespace engine;
using namespace engine::ui;
using uitest::UiFixture;

using LayoutAnimationTest = UiFixture;

TEST_F(LayoutAnimationTest, AMissingAnimationOrFileGivesNothing)
{
    load("ui/menu.json");
    EXPECT_EQ(ActionManagerEx::shared().getActionByName("ui/menu.json", "gameOver"), nullptr);
    EXPECT_EQ(ActionManagerEx::shared().playActionByName("ui/menu.json", "gameOver"), nullptr);
    // Here the file itself was never loaded, while above only the animation was missing.
    EXPECT_EQ(ActionManagerEx::shared().getActionByName("ui/none.json", "back"), nullptr);
    LayoutAnimation* back = ActionManagerEx::shared().getActionByName("ui/menu.json", "back");
    ASSERT_TRUE(back);
    EXPECT_EQ(ActionManagerEx::shared().getActionByName("ui/menu.json", "back"), back);
    EXPECT_FLOAT_EQ(back->getDuration(), 1.0f);
}

TEST_F(LayoutAnimationTest, PlaysOnceAsActionsOnTheLatestTreeAndFreezesWithTheDirector)
{
    Widget* older = load("ui/menu.json");
    Widget* latest = load("ui/menu.json");
    Widget* background = latest->seekByName("background");
    Widget* home = latest->seekByName("HomeButton");

    LayoutAnimation* back = ActionManagerEx::shared().playActionByName("ui/menu.json", "back");
    ASSERT_TRUE(back);
    // Nothing happens inside play(); the first step comes with the next frame.
    EXPECT_EQ(background->getPosition(), Vec2(0, 0));
    frames(1);
    EXPECT_TRUE(back->isPlaying());
    EXPECT_EQ(background->getPosition(), Vec2(0, 480));
    EXPECT_FALSE(home->isVisible());
    // The background falls from 480 to 0 over 30 frames, so 15 frames leave it at 480 * 15 / 30 =
    // 240.
    frames(15);  // frame 15 of 30: halfway down
    EXPECT_NEAR(background->getPositionY(), 240, 0.5);
    EXPECT_TRUE(home->isVisible());  // switched on at frame 12
    EXPECT_EQ(home->getOpacity(), 255);  // its opacity track has not reached its first key

    Director::shared().pause();
    // Unpaused, these 30 frames would have carried the background to its end.
    frames(30);
    EXPECT_NEAR(background->getPositionY(), 240, 0.5);
    Director::shared().resume();

    // 15 + 20 = 35 frames: the background is past its last key while the button is still fading.
    frames(20);
    EXPECT_EQ(background->getPosition(), Vec2(0, 0));
    EXPECT_LT(home->getOpacity(), 255);
    frames(30);
    EXPECT_EQ(home->getOpacity(), 255);
    EXPECT_FALSE(back->isPlaying());
    // The older tree was left alone.
    EXPECT_EQ(older->seekByName("background")->getPosition(), Vec2(0, 0));
    EXPECT_TRUE(older->seekByName("HomeButton")->isVisible());
}

TEST_F(LayoutAnimationTest, AnAnimationWhoseTreeIsGoneDoesNothing)
{
    Widget* root = load("ui/menu.json");
    LayoutAnimation* back = ActionManagerEx::shared().getActionByName("ui/menu.json", "back");
    ASSERT_TRUE(back);
    back->play();
    // Removed while the animation is playing, so the following frames must not touch the lost
    // widgets.
    layer->removeWidget(root);
    frames(2);
    EXPECT_EQ(ActionManagerEx::shared().treeForFile("ui/menu.json"), nullptr);
    // Cleared so that the count below covers only the refused play.
    logLines.clear();
    back->play();
    EXPECT_FALSE(back->isPlaying());
    EXPECT_EQ(logLines.size(), 1u);
    frames(2);
}
