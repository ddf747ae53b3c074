#include "HudTestEnvironment.h"

#include "RHGameLayer/EnsureLayer.h"
#include "menus/ModuleChooseLayer.h"
#include "menus/SettingLayer.h"

namespace battletest {
namespace {

class PauseLayerTest : public HudTest {
protected:
    PauseLayer* pauseBattle()
    {
        startBattle(2);
        pressPause();
        return battleChild<PauseLayer>();
    }

    bool buttonsEnabled(PauseLayer* overlay) const
    {
        bool all = true;
        for (int tag : {PauseLayer::kResumeTag, PauseLayer::kQuitTag, PauseLayer::kSettingsTag}) {
            all &= overlay->getButton(tag) && overlay->getButton(tag)->isTouchEnabled();
        }
        return all;
    }
};

TEST_F(PauseLayerTest, QuitAsksFirstAndCancelGivesTheButtonsBack)
{
    PauseLayer* overlay = pauseBattle();
    ASSERT_NE(overlay, nullptr);
    tapNode(overlay->getButton(PauseLayer::kQuitTag));
    EnsureLayer* ensure = battleChild<EnsureLayer>();
    ASSERT_NE(ensure, nullptr);
    EXPECT_EQ(ensure->getZOrder(), 25);
    EXPECT_FALSE(overlay->getButton(PauseLayer::kResumeTag)->isTouchEnabled());

    tapNode(ensure->getCancelButton());
    EXPECT_EQ(battleChild<EnsureLayer>(), nullptr);
    EXPECT_TRUE(buttonsEnabled(overlay));
    EXPECT_TRUE(engine::Director::shared().isPaused());
}

TEST_F(PauseLayerTest, QuitRefillsTheEnemyQueueAndGoesToTheModeSelection)
{
    PauseLayer* overlay = pauseBattle();
    ASSERT_NE(overlay, nullptr);
    stage()->setEnemyVec({});
    tapNode(overlay->getButton(PauseLayer::kQuitTag));
    EnsureLayer* ensure = battleChild<EnsureLayer>();
    ASSERT_NE(ensure, nullptr);
    tapNode(ensure->getOkButton());

    EXPECT_EQ(stage()->getEnemyVec(), stage()->getEnemyBackup());
    EXPECT_FALSE(stage()->getEnemyVec().empty());
    EXPECT_FALSE(engine::Director::shared().isPaused());
    frames(1);
    engine::Scene* running = engine::Director::shared().getRunningScene();
    ASSERT_NE(running, nullptr);
    ASSERT_FALSE(running->getChildren().empty());
    EXPECT_NE(dynamic_cast<ModuleChooseLayer*>(running->getChildren().front()), nullptr);
}

TEST_F(PauseLayerTest, SettingsOpenOverThePauseAndHandTheButtonsBackOnClose)
{
    PauseLayer* overlay = pauseBattle();
    ASSERT_NE(overlay, nullptr);
    tapNode(overlay->getButton(PauseLayer::kSettingsTag));
    SettingLayer* settings = battleChild<SettingLayer>();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->getZOrder(), 26);
    EXPECT_FALSE(overlay->getButton(PauseLayer::kSettingsTag)->isTouchEnabled());
    // The settings panel gives control back when closed from the pause.
    engine::ui::Widget* close = engine::ui::Widget::seekByName(settings, "shutdown");
    ASSERT_NE(close, nullptr);
    tapNode(close);
    EXPECT_EQ(battleChild<SettingLayer>(), nullptr);
    EXPECT_TRUE(buttonsEnabled(overlay));
}

} // namespace
} // namespace battletest
