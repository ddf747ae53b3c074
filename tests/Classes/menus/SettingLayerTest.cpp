/*
 * Checks the settings panel over the hub: its music and sound switches, and its two ways of
 * opening and closing. The tag given to openOverHub picks the way: with 0 the panel is animated,
 * with 1 it comes and goes at once. The switches are stored as closed flags, so true means off,
 * and a new panel reads them back. The recorded audio calls show what a tap set off.
 */
#include "MenusHubTestEnvironment.h"

#include "menus/SettingLayer.h"

using hubtest::HubTest;

namespace {

class SettingTest : public HubTest {
protected:
    // Returns nullptr when the hub was not reached. The audio record is cleared once the hub is
    // up, so its own sounds are not counted, and the tag is set before the panel is added, because
    // the opening depends on it.
    SettingLayer* openOverHub(int myTag = 0)
    {
        setRewardProgress(7);
        hub = enterHub();
        if (!hub) return nullptr;
        audio->clearCalls();
        hub->setChEnbled(false);
        SettingLayer* panel = SettingLayer::create();
        panel->setMyTag(myTag);
        hub->addChild(panel, 10);
        host->runFrames(30);  // the window animation has ended
        return panel;
    }

    // A missing widget also counts as not shown.
    bool shown(const char* name) const { return find(hub, name) && find(hub, name)->isVisible(); }

    ModuleChooseLayer* hub = nullptr;
};

} // namespace

TEST_F(SettingTest, TheSwitchesStoreTheirStateAndActAtOnce)
{
    SettingLayer* panel = openOverHub();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getMytFlag(), -1);
    EXPECT_TRUE(shown("music_on"));
    EXPECT_FALSE(shown("music_off"));
    EXPECT_TRUE(shown("sound_on"));
    for (const char* hidden : {"vibration_on", "vibration_off", "ImageView_248", "ImageView_245"}) {
        EXPECT_FALSE(shown(hidden)) << hidden;
    }
    EXPECT_FALSE(find(hub, "vibration_on")->isTouchEnabled());
    EXPECT_EQ(effectCalls("playEffect UI-Out.mp3"), 1) << "the window animation with its sound";

    engine::UserDefaults& defaults = engine::UserDefaults::shared();
    tap(find(hub, "music_on"));
    EXPECT_EQ(effectCalls("pauseMusic"), 1);
    // The fallback is the opposite of the expected value here and below, so a switch that stored
    // nothing fails the check.
    EXPECT_TRUE(defaults.getBoolForKey(UserDefaultKey::kMusicClosed, false));
    EXPECT_TRUE(shown("music_off"));
    EXPECT_FALSE(shown("music_on"));
    tap(find(hub, "music_off"));
    EXPECT_FALSE(defaults.getBoolForKey(UserDefaultKey::kMusicClosed, true));
    EXPECT_EQ(effectCalls("playMusic UIbackground.mp3"), 1);
    EXPECT_TRUE(shown("music_on"));

    tap(find(hub, "sound_on"));
    EXPECT_TRUE(defaults.getBoolForKey(UserDefaultKey::kSoundClosed, false));
    EXPECT_TRUE(shown("sound_off"));
    tap(find(hub, "sound_off"));
    EXPECT_FALSE(defaults.getBoolForKey(UserDefaultKey::kSoundClosed, true));

    // A new panel reads what was stored.
    defaults.setBoolForKey(UserDefaultKey::kMusicClosed, true);
    SettingLayer* second = SettingLayer::create();
    // The panel was never added to a screen, so the stored state has to be read on creation.
    EXPECT_FALSE(second->isMusicOn());
    EXPECT_TRUE(second->isSoundOn());
}

TEST_F(SettingTest, ClosingOverTheHubAnimatesThenHandsTheButtonsBack)
{
    SettingLayer* panel = openOverHub();
    ASSERT_NE(panel, nullptr);
    tap(find(hub, "shutdown"));
    // Falls into the closing animation and must not start it again; one sound is expected for two
    // taps.
    tap(find(hub, "shutdown"));
    EXPECT_EQ(effectCalls("playEffect UI-Back.mp3"), 1);
    EXPECT_EQ(panel->getParent(), hub);
    // At 60 frames a second this is 0.33 s, just past the 0.31 s the closing takes.
    host->runFrames(20);
    EXPECT_EQ(find(hub, "shutdown"), nullptr) << "removed after about 0.31 s";
    EXPECT_TRUE(find(hub, "setbutton")->isTouchEnabled());
    EXPECT_TRUE(find(hub, "plotmode")->isTouchEnabled());
}

TEST_F(SettingTest, OpenedFromThePauseMenuItAppearsAndLeavesWithoutAnimation)
{
    SettingLayer* panel = openOverHub(1);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(effectCalls("UI-Out.mp3"), 0);
    tap(find(hub, "shutdown"));
    // No frames are run after the tap, so the panel has to be removed while the tap is handled.
    EXPECT_EQ(find(hub, "shutdown"), nullptr);
    EXPECT_EQ(effectCalls("UI-Back.mp3"), 0);
}
