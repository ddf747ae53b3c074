/*
 * Drives the pause overlay of a running battle by taps and checks what each way out of it leaves
 * behind. The tests start a battle, press pause and then look up the panel a tap opened as a child
 * of the battle. While the quit question or the settings panel is open the overlay's buttons are
 * switched off, and closing the panel has to switch them on again. Two tests go further and pause
 * over a dialogue or change the music during the pause.
 */
#include "HudTestEnvironment.h"

#include "RHGameLayer/EnsureLayer.h"
#include "RHGameLayer/TalkLayer.h"
#include "menus/ModuleChooseLayer.h"
#include "app/SoundManager.h"
#include "data/GameData.h"
#include "engine/formats/UserDefaults.h"
#include "menus/SettingLayer.h"

namespace battletest {
namespace {

class PauseLayerTest : public HudTest {
protected:
    // Returns null when no overlay came up, so callers assert the result before they use it.
    PauseLayer* pauseBattle()
    {
        startBattle(2);
        pressPause();
        return battleChild<PauseLayer>();
    }

    // A missing button counts as disabled: the pointer is tested before the touch state is read,
    // so a null never gets dereferenced.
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
    // Cancelling only goes back to the pause, so the director must not start running again here.
    EXPECT_TRUE(engine::Director::shared().isPaused());
}

TEST_F(PauseLayerTest, QuitRefillsTheEnemyQueueAndGoesToTheModeSelection)
{
    PauseLayer* overlay = pauseBattle();
    ASSERT_NE(overlay, nullptr);
    // Emptied so that only a refill on quitting can make the queue equal its backup. The check
    // that it is not empty rules out two empty lists matching.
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

TEST_F(PauseLayerTest, ThePauseOverlayAnswersDuringTheDialogue)
{
    stage()->setTalkVec({"1", "2"});
    startBattle(1);
    frames(40);  // past the dialogue's slide
    TalkLayer* talk = battleChild<TalkLayer>();
    ASSERT_NE(talk, nullptr);
    ASSERT_TRUE(talk->acceptsTouches());
    pressPause();
    PauseLayer* overlay = battleChild<PauseLayer>();
    ASSERT_NE(overlay, nullptr);

    tapNode(overlay->getButton(PauseLayer::kSettingsTag));
    SettingLayer* settings = battleChild<SettingLayer>();
    ASSERT_NE(settings, nullptr) << "the settings button lies under the dialogue box";
    tapNode(engine::ui::Widget::seekByName(settings, "shutdown"));
    tapNode(overlay->getButton(PauseLayer::kResumeTag));
    EXPECT_EQ(battleChild<PauseLayer>(), nullptr);
    EXPECT_FALSE(engine::Director::shared().isPaused());
    EXPECT_EQ(talk->getLineIndex(), 0) << "no tap reached the dialogue";
}

TEST_F(PauseLayerTest, MusicSwitchedBackOnInThePauseSettingsIsTheBattleTrack)
{
    for (bool musicOffAtStart : {false, true}) {
        SCOPED_TRACE(musicOffAtStart ? "music off when the battle began" : "music on when the battle began");
        // Has to be stored before the battle starts, since the case is about the setting the
        // battle begins with.
        engine::UserDefaults::shared().setBoolForKey(UserDefaultKey::kMusicClosed, musicOffAtStart);
        engine::AudioEngine::shared().stopBackgroundMusic();  // nothing left from the last battle
        PauseLayer* overlay = pauseBattle();
        ASSERT_NE(overlay, nullptr);
        tapNode(overlay->getButton(PauseLayer::kSettingsTag));
        SettingLayer* settings = battleChild<SettingLayer>();
        ASSERT_NE(settings, nullptr);
        engine::ui::Widget* on = engine::ui::Widget::seekByName(settings, "music_on");
        engine::ui::Widget* off = engine::ui::Widget::seekByName(settings, "music_off");
        // Tapping music_on turns the music off and tapping music_off turns it on. The round that
        // starts with music off therefore needs the second tap only.
        if (!musicOffAtStart) tapNode(on);  // switch it off first
        tapNode(off);
        engine::AudioEngine& music = engine::AudioEngine::shared();
        // The track is already selected during the pause but stays silent; resuming below must
        // start this same file.
        EXPECT_EQ(music.getBackgroundMusicFile(), SoundManager::kBattleMusic);
        EXPECT_FALSE(music.isBackgroundMusicPlaying()) << "the battle is still paused";

        tapNode(engine::ui::Widget::seekByName(settings, "shutdown"));
        tapNode(overlay->getButton(PauseLayer::kResumeTag));
        EXPECT_FALSE(engine::Director::shared().isPaused());
        EXPECT_EQ(music.getBackgroundMusicFile(), SoundManager::kBattleMusic);
        EXPECT_TRUE(music.isBackgroundMusicPlaying());
        // The next round starts a battle of its own, so the director is cleared of this one first.
        engine::Director::shared().reset();
    }
}

} // namespace
} // namespace battletest
