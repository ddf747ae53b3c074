/*
 * Checks the HUD inside a running battle: its layout, the numbers it starts with in each mode, the
 * relays that change them, and pausing. Battles are started through the HudTest fixture, and the
 * HUD is then read directly or worked by taps. Pausing is followed through the director, the pause
 * menu, the touch controls, the overlay and the recorded audio, because they have to switch off
 * and on together.
 */
#include "HudTestEnvironment.h"

#include "RHGameLayer/Number.h"
#include "engine/nodes/Sprite.h"

namespace battletest {
namespace {

TEST_F(HudTest, TheHudSitsOnTopWithIconsNumbersAndThePauseButton)
{
    startBattle(2);
    MainUILayer* ui = hud();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(battle()->getChildByTag(BattleTag::kHud), ui);
    EXPECT_EQ(ui->getZOrder(), 1);
    EXPECT_EQ(ui->getContentSize(), engine::Size(800, 50));
    // With a height of 50 the strip reaches from y = 430 to y = 480.
    EXPECT_EQ(ui->getPosition(), engine::Vec2(0, 430));

    std::vector<engine::Vec2> icons;
    for (engine::Node* child : ui->getChildren()) {
        if (dynamic_cast<engine::Sprite*>(child)) icons.push_back(child->getPosition());
    }
    // Only direct Sprite children are collected, in child order, so an extra icon or a changed
    // order fails as well. Each number starts 25 to the right of its icon: 35 and 60, 135 and 160,
    // 235 and 260.
    EXPECT_EQ(icons, (std::vector<engine::Vec2>{{35, 25}, {135, 25}, {235, 25}}));
    EXPECT_EQ(ui->getLifeNumber()->getPosition(), engine::Vec2(60, 7));
    EXPECT_EQ(ui->getCastNumber()->getPosition(), engine::Vec2(160, 7));
    EXPECT_EQ(ui->getBulletNumber()->getPosition(), engine::Vec2(260, 7));
    EXPECT_EQ(ui->getPauseMenu()->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(ui->getPauseItem()->getPosition(), engine::Vec2(800 - 56, 28));

    // Starting values: three lives, no throwables outside story mode, the
    // pistol's magazine.
    GunData* pistol = GunDataManager::sharedGunDataManager()->getGunDataWithID(1000);
    EXPECT_STREQ(ui->getLifeNumber()->getDigits(), "3");
    EXPECT_STREQ(ui->getCastNumber()->getDigits(), "0");
    // The std::string on the right makes this compare text. The two lines above have C strings on
    // both sides, where EXPECT_EQ would compare pointers.
    EXPECT_EQ(ui->getBulletNumber()->getDigits(), std::to_string(pistol->getAmmunition()));
}

TEST_F(HudTest, StartingNumbersAreWhatThePlayerCarriesInEveryMode)
{
    Character* hero = PlayerDataManager::sharedPlayerDataManager()->getPlayerDataWithID(kHero);
    hero->setCastWeaponId(4000);
    hero->setCastNumber(3);
    const struct {
        int mode;
        int challenge;
    } battles[] = {{1, -1}, {2, -1}, {3, 0}, {3, 1}, {3, 2}};
    for (const auto& b : battles) {
        SCOPED_TRACE("mode " + std::to_string(b.mode) + " challenge " + std::to_string(b.challenge));
        startBattle(b.mode, b.challenge);
        ASSERT_NE(hud(), nullptr);
        // In story mode there is no player yet, so the expected 3 comes from the character set up
        // above. In the other modes the HUD is compared with the player already in the battle.
        if (b.mode == 1) {
            // The player steps in when the dialogue ends, with the character's slots.
            EXPECT_EQ(player(), nullptr);
            EXPECT_STREQ(hud()->getCastNumber()->getDigits(), "3");
        } else {
            ASSERT_NE(player(), nullptr);
            EXPECT_EQ(hud()->getCastNumber()->getDigits(), std::to_string(player()->getCastNumber()));
            EXPECT_EQ(hud()->getBulletNumber()->getDigits(), std::to_string(player()->getLaveBulletNum()));
        }
        // Several battles run within one test, so the director is reset and the autorelease pool
        // drained before the next one starts.
        engine::Director::shared().reset();
        engine::AutoreleasePool::current().drain();
    }
}

TEST_F(HudTest, UiRelaysReachTheirNumber)
{
    startBattle(2);
    MainUILayer* ui = hud();
    ASSERT_NE(ui, nullptr);
    // The second argument picks the number: 0 is life, 1 throwables, 2 bullets. Selector 3 belongs
    // to none of them, so its 99 must not appear anywhere.
    stageLayer()->updateGameUIData(2, 0);
    stageLayer()->updateGameUIData(4, 1);
    stageLayer()->updateGameUIData(17, 2);
    stageLayer()->updateGameUIData(99, 3);
    EXPECT_STREQ(ui->getLifeNumber()->getDigits(), "2");
    EXPECT_STREQ(ui->getCastNumber()->getDigits(), "4");
    EXPECT_STREQ(ui->getBulletNumber()->getDigits(), "17");
}

TEST_F(HudTest, PauseStopsTheBattleUntilResume)
{
    startBattle(2);
    MainUILayer* ui = hud();
    ASSERT_NE(ui, nullptr);
    // Drops the calls made while the battle started, so the counts below belong to pausing and
    // resuming alone.
    audio->clearCalls();
    pressPause();

    engine::Director& director = engine::Director::shared();
    EXPECT_TRUE(director.isPaused());
    EXPECT_FALSE(ui->getPauseMenu()->isEnabled());
    EXPECT_FALSE(battle()->getRocker()->getActiveTouch());
    EXPECT_FALSE(battle()->getButton(BattleTag::kFireButton)->getActiveTouch());
    PauseLayer* overlay = battleChild<PauseLayer>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getZOrder(), 20);
    EXPECT_EQ(overlay->getMainUi(), ui);
    EXPECT_EQ(audioCalls("pauseMusic"), 1);
    EXPECT_EQ(audioCalls("pauseAllEffects"), 1);

    // The disabled button cannot open a second overlay.
    pressPause();
    // battleChild() stops at the first match and would miss a second overlay, so all children are
    // counted here.
    int overlays = 0;
    for (engine::Node* child : battle()->getChildren()) overlays += dynamic_cast<PauseLayer*>(child) ? 1 : 0;
    EXPECT_EQ(overlays, 1);

    // The overlay's button has to react while the director is paused, and the overlay must be gone
    // without another frame being run.
    tapNode(overlay->getButton(PauseLayer::kResumeTag));
    EXPECT_FALSE(director.isPaused());
    EXPECT_TRUE(ui->getPauseMenu()->isEnabled());
    EXPECT_TRUE(battle()->getRocker()->getActiveTouch());
    EXPECT_EQ(battleChild<PauseLayer>(), nullptr);
    EXPECT_EQ(audioCalls("resumeMusic"), 1);
    EXPECT_EQ(audioCalls("resumeAllEffects"), 1);
}

TEST_F(HudTest, WithMusicSwitchedOffPauseLeavesTheAudioAlone)
{
    // Set before the battle starts, so the setting already holds while the battle is being built.
    engine::UserDefaults::shared().setBoolForKey(UserDefaultKey::kMusicClosed, true);
    startBattle(2);
    audio->clearCalls();
    hud()->pauseGame();
    EXPECT_TRUE(engine::Director::shared().isPaused());
    hud()->resumeGame();
    EXPECT_FALSE(engine::Director::shared().isPaused());
    // The two prefixes cover the music and the effect calls, so a sum of 0 means neither was
    // paused nor resumed.
    EXPECT_EQ(audioCalls("pause") + audioCalls("resume"), 0);
}

TEST_F(HudTest, InAChallengeHudPauseAndResumeDoNothing)
{
    startBattle(2);
    // With this flag set, pauseGame() must leave the director running, add no overlay and keep the
    // pause menu enabled.
    hud()->setBeChallenge(true);
    hud()->pauseGame();
    EXPECT_FALSE(engine::Director::shared().isPaused());
    EXPECT_EQ(battleChild<PauseLayer>(), nullptr);
    EXPECT_TRUE(hud()->getPauseMenu()->isEnabled());
}

} // namespace
} // namespace battletest
