/*
 * Opens the about screen over a launched game, turns its pages and leaves through the home button,
 * sending raw touches so that the landing and the lifting of a finger can be checked apart.
 */
#include "MenusHubTestEnvironment.h"

#include "menus/AboutLayer.h"
#include "engine/ui/PageView.h"

using hubtest::HubTest;

TEST_F(HubTest, AboutCountsItsPagesAndLeavesOnTheFirstTouch)
{
    launch();
    engine::Director::shared().replaceScene(AboutLayer::scene());
    host->runFrames(1);
    auto* about = dynamic_cast<AboutLayer*>(screen());
    ASSERT_NE(about, nullptr);
    engine::ui::Widget* prompt = find(about, "prompt");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getStringValue(), "1 / 3");
    auto* pages = dynamic_cast<engine::ui::PageView*>(find(about, "PageView"));
    ASSERT_NE(pages, nullptr);
    // The page view counts from 0, the prompt and getCurrentPage from 1, so page 2 reads as 3.
    pages->scrollToPage(2);
    EXPECT_EQ(prompt->getStringValue(), "3 / 3");
    EXPECT_EQ(about->getCurrentPage(), 3);

    // Home goes as the finger lands, before it lifts.
    setRewardProgress(7);
    engine::Director::shared().getTouchDispatcher().touchesBegan(0, centreOf(find(about, "HomeButton")));
    host->runFrames(1);
    EXPECT_EQ(screenKind(), "ModuleChooseLayer");
    engine::Node* hub = screen();
    // The same finger now lifts over the hub. That leftover end of a touch must not press anything
    // there, so the screen has to stay the same object.
    engine::Director::shared().getTouchDispatcher().touchesEnded(0, engine::Vec2(60, 425));
    host->runFrames(1);
    EXPECT_EQ(screen(), hub);
}
