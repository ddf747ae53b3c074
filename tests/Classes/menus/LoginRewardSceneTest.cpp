/*
 * Checks the daily reward panel on top of the hub: what a claim pays and saves, and that the panel
 * closes and gives the hub its touches back. The number of rewards taken, kept in the user
 * defaults, decides which day is offered, so it is set before the hub is entered. One test lets
 * the hub open the panel, the other builds it by hand for a day that has no reward.
 */
#include "MenusHubTestEnvironment.h"

#include "menus/DuiGouEffect.h"
#include "menus/LoginRewardScene.h"

using hubtest::HubTest;

namespace {

// Looks at direct children only. The tests take nullptr as the sign that the panel has closed or
// was not opened.
LoginRewardScene* rewardPanel(engine::Node* hub)
{
    for (engine::Node* child : hub->getChildren()) {
        if (auto* panel = dynamic_cast<LoginRewardScene*>(child)) return panel;
    }
    return nullptr;
}

DuiGouEffect* tickOf(engine::Node* panel)
{
    for (engine::Node* child : panel->getChildren()) {
        if (auto* tick = dynamic_cast<DuiGouEffect*>(child)) return tick;
    }
    return nullptr;
}

} // namespace

TEST_F(HubTest, ClaimingPaysOnceDatesTheDayAndHandsTheHubBack)
{
    setRewardProgress(2);
    launch();
    LoginRewardDataManager* rewards = LoginRewardDataManager::sharedLoginRewardDataManager();
    rewards->getLoginRewardDataWithId(0)->setIsReceive(1);
    rewards->getLoginRewardDataWithId(1)->setIsReceive(1);
    // The last claim is dated long ago, so today's reward is still open; a claim dated today would
    // keep the panel away.
    rewards->getLoginRewardDataWithId(1)->setReceiveTime("2000-01-01");
    const int coins = GameData::sharedGameData()->getCoin();

    ModuleChooseLayer* hub = enterHub();
    ASSERT_NE(hub, nullptr);
    LoginRewardScene* panel = rewardPanel(hub);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->getNowDate(), 2);
    // Claimed days carry their tick, today its frame, later days neither.
    engine::ui::Widget* strip = find(panel, "ScrollView");
    ASSERT_NE(strip, nullptr);
    std::vector<engine::ui::Widget*> cells;
    // The day cells hang below the scroll view's content node, not below the view itself.
    for (engine::Node* child : dynamic_cast<engine::ui::Widget*>(strip)->getContentParent()->getChildren()) {
        if (auto* cell = dynamic_cast<engine::ui::Widget*>(child)) cells.push_back(cell);
    }
    ASSERT_EQ(cells.size(), 7u);
    for (int day = 0; day < 7; ++day) {
        SCOPED_TRACE(day);
        // Day 0 sits at x -25 and day 2 at -25 + 166 = 141.
        EXPECT_EQ(cells[day]->getPosition(), engine::Vec2(-25 + 83 * day, 10));
        EXPECT_EQ(find(cells[day], "duihao")->isVisible(), day < 2);
        EXPECT_EQ(find(cells[day], "kuang_1")->isVisible(), day == 2);
        EXPECT_EQ(find(cells[day], "cost")->getStringValue(), std::to_string(100 * (day + 1)));
    }

    // A second tap while the tick plays pays nothing more.
    engine::ui::Widget* claim = find(panel, "lingqu");
    tap(claim);
    tap(claim);
    // Day index 2 is worth 100 * (2 + 1) = 300, paid once despite two taps.
    EXPECT_EQ(GameData::sharedGameData()->getCoin(), coins + 300);
    EXPECT_EQ(engine::UserDefaults::shared().getIntegerForKey(UserDefaultKey::kGetRewardTimes, 0), 3);
    const auto saved = datatest::flatten(writable("loginList.plist"));
    EXPECT_EQ(saved.at("2/date"), today());
    EXPECT_EQ(saved.at("2/receive"), "1");
    EXPECT_EQ(datatest::flatten(writable("playerInfoList.plist")).at("1/coin"), std::to_string(coins + 300));
    DuiGouEffect* tick = tickOf(panel);
    ASSERT_NE(tick, nullptr);
    // The tick is a child of the panel, not of the cell, so the strip's and the cell's offsets are
    // added up.
    const float expectedX = strip->getPosition().x + cells[2]->getPosition().x + cells[2]->getContentSize().width / 2 - 20;
    EXPECT_FLOAT_EQ(tick->getPosition().x, expectedX);
    EXPECT_FLOAT_EQ(tick->getPosition().y, 130);
    EXPECT_TRUE(logged("X IS"));

    // 0.8 s is 48 frames. This wait ends just before that and the next 15 frames go past it.
    host->runFrames(40);
    ASSERT_EQ(rewardPanel(hub), panel) << "the tick shows for 0.8 s";
    EXPECT_FALSE(find(hub, "plotmode")->isTouchEnabled());
    host->runFrames(15);
    EXPECT_EQ(rewardPanel(hub), nullptr);
    EXPECT_TRUE(find(hub, "plotmode")->isTouchEnabled());
    EXPECT_TRUE(find(hub, "sharebutton")->isTouchEnabled());

    // Back at the hub later the same day: nothing more to claim.
    ModuleChooseLayer* again = enterHub();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(rewardPanel(again), nullptr);
}

TEST_F(HubTest, ADayWithoutItsRewardRecordPaysNothingButStillCountsAndCloses)
{
    setRewardProgress(7);
    ModuleChooseLayer* hub = enterHub();
    ASSERT_NE(hub, nullptr);
    // The hub did not open this panel, so the test turns its touches off itself; closing must turn
    // them on again.
    hub->setChEnbled(false);
    LoginRewardScene* panel = LoginRewardScene::create();
    ASSERT_NE(panel, nullptr);
    hub->addChild(panel);
    panel->setNowDate(9);
    panel->setLoginRewardView();
    host->runFrames(1);
    const int coins = GameData::sharedGameData()->getCoin();

    tap(find(panel, "lingqu"));
    host->runFrames(60);
    EXPECT_EQ(GameData::sharedGameData()->getCoin(), coins);
    // The count comes from the panel's day, 9 + 1 = 10, and not from the stored 7.
    EXPECT_EQ(engine::UserDefaults::shared().getIntegerForKey(UserDefaultKey::kGetRewardTimes, 0), 10);
    EXPECT_EQ(rewardPanel(hub), nullptr);
    EXPECT_TRUE(find(hub, "plotmode")->isTouchEnabled());
}
