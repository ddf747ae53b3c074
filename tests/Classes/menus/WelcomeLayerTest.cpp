/*
 * Starts the game shell and checks the title screen: its entry loads the catalogues, its buttons
 * are shown without taking touches, and a touch on the background starts the move to the module
 * choice. The second test renames the animation in the layout before launch and counts frames to
 * show that the move still happens.
 */
#include "../app/ShellTestEnvironment.h"

#include "menus/WelcomeLayer.h"

#include <gtest/gtest.h>

using shelltest::ShellTest;

TEST_F(ShellTest, TitleLoadsTheCataloguesAndShowsTheModeButtonsUntouchable)
{
    launch();
    ASSERT_EQ(screenKind(), "WelcomeLayer");
    EXPECT_NE(UserDataManager::sharedUserManager()->getUserDataWithId(1), nullptr) << "catalogues loaded on entry";
    for (const char* name : {"aboutbutton", "sharebutton", "achievementbutton", "setbutton", "plotmode",
                             "challengemode", "networkmode"}) {
        engine::ui::Widget* button = engine::ui::Widget::seekByName(screen(), name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_FALSE(button->isTouchEnabled()) << name;
    }
    // A tap on a preview button falls through to the background.
    auto* title = dynamic_cast<WelcomeLayer*>(screen());
    engine::Director::shared().getTouchDispatcher().touchesBegan(0, engine::Vec2(180, 110));
    engine::Director::shared().getTouchDispatcher().touchesEnded(0, engine::Vec2(180, 110));
    host->runFrames(1);
    EXPECT_TRUE(title->isPlaying());
}

TEST_F(ShellTest, TitleWithoutItsAnimationStillMovesOnAfterTwoSeconds)
{
    std::string layout = datatest::readBytes(resourceDir + "welcomescreen_3.json");
    // Both quoted names are 15 characters long, so the file keeps its length; if the name were
    // absent, find would give npos and replace would throw.
    layout.replace(layout.find("\"modeselection\""), 15, "\"somethingelse\"");
    datatest::writeBytes(resourceDir + "welcomescreen_3.json", layout);
    launch();
    auto* title = dynamic_cast<WelcomeLayer*>(screen());
    ASSERT_NE(title, nullptr);
    engine::Director::shared().getTouchDispatcher().touchesBegan(0, engine::Vec2(400, 300));
    engine::Director::shared().getTouchDispatcher().touchesEnded(0, engine::Vec2(400, 300));
    host->runFrames(2);
    EXPECT_FALSE(title->isPlaying()) << "no animation, no sound, no flag";
    EXPECT_EQ(audio->calls().size(), 0u);
    // 2 + 118 = 120 frames make two seconds at 60 a second: the title must still be there, and
    // four more frames must be enough for the change.
    host->runFrames(118);
    EXPECT_EQ(screenKind(), "WelcomeLayer");
    host->runFrames(4);
    EXPECT_EQ(screenKind(), "ModuleChooseLayer");
}
