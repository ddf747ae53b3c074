/*
 * Checks paying for a skill upgrade in the window opened from weapon selection, and what the
 * payment leaves behind in memory, in the saved files and on both screens. The fixture first sets
 * skill level and coins in the shared data, then builds weapon selection and taps its skill
 * button, so the window opens on that state. The tests cover an upgrade below the top level, the
 * step that reaches it and a balance one coin short, running frames to let the window open or
 * close.
 */
#include "WeaponScreensTestEnvironment.h"

#include "menus/ScreenNotice.h"
#include "menus/WeaponImproveLayer.h"

using weapontest::WeaponScreensTest;
using engine::ui::Widget;

namespace {

AchieveData* achievement(int id) { return AchieveDataManager::sharedAchieveDataManager()->getAchieveDataWithId(id); }

} // namespace

class SkillWindowTest : public WeaponScreensTest {
protected:
    // Weapon selection with the skill window opened from its button.
    WeaponImproveLayer* openWindow(int level, int coins)
    {
        // setSkillLevel only walks forwards along the chain, so a test may call it beforehand with
        // the same level to read the price; this second call finds the level already reached and
        // leaves the skill as it is.
        setSkillLevel(level);
        GameData::sharedGameData()->setCoin(coins);
        weapons = openWeaponSelection();
        tap(find(weapons->getRoot(), "skill"));
        frames(20);
        return window();
    }

    WeaponImproveLayer* window() const
    {
        for (engine::Node* child : weapons->getChildren()) {
            if (auto* w = dynamic_cast<WeaponImproveLayer*>(child)) return w;
        }
        return nullptr;
    }

    Widget* upgrade() const { return find(window(), "upgrade"); }

    // Set by openWindow(); window() and upgrade() go through it, so openWindow() has to run first.
    GunChooseLayer* weapons = nullptr;
};

TEST_F(SkillWindowTest, UpgradeBelowTheTopPaysAndShowsTheNextStep)
{
    setSkillLevel(2);
    SkillData* two = skill();
    SkillData* three = SkillDataManager::sharedSkillDataManager()->getSkillDataWithId(two->getNextSkillId());
    // Five coins more than the price, so exactly 5 must be left after paying.
    const int coins = two->getSkillPoint() + 5;
    ASSERT_NE(openWindow(2, coins), nullptr);
    EXPECT_EQ(find(window(), "Panel_1")->getChildByName("Label")->getStringValue(), two->getSkillName() + ":LV2");
    EXPECT_EQ(find(window(), "background")->getChildByName("Label")->getStringValue(),
              std::to_string(two->getSkillPoint()));

    tap(upgrade());
    EXPECT_EQ(GameData::sharedGameData()->getCoin(), 5);
    EXPECT_EQ(find(weapons->getRoot(), "shuliang")->getStringValue(), "5") << "the balance behind the window";
    EXPECT_EQ(skill(), three);
    const std::string role = std::to_string(character()->getCharacterId());
    EXPECT_EQ(savedValue("skillsave.plist", role), std::to_string(two->getNextSkillId()));
    EXPECT_EQ(savedValue("playerInfoList.plist", "1/coin"), "5");
    EXPECT_EQ(find(window(), "Panel_1")->getChildByName("Label")->getStringValue(), three->getSkillName() + ":LV3");
    EXPECT_EQ(find(window(), "background")->getChildByName("Label")->getStringValue(),
              std::to_string(three->getSkillPoint()));
    EXPECT_EQ(achievement(1016)->getWhetherFinish(), 1);
    EXPECT_EQ(savedValue("achievementList.plist", "1016/whetherComplete"), "1");
    EXPECT_EQ(achievement(1017)->getWhetherFinish(), 0);
    // Sixty frames are about twice the 31 after which the closing window is gone in the next test.
    frames(60);
    EXPECT_NE(window(), nullptr) << "the window stays open below the top level";
}

TEST_F(SkillWindowTest, ReachingTheTopLevelCompletesBothAchievementsAndCloses)
{
    setSkillLevel(4);
    // The exact price is enough and leaves 0.
    const int price = skill()->getSkillPoint();
    ASSERT_NE(openWindow(4, price), nullptr);
    tap(upgrade());
    EXPECT_EQ(GameData::sharedGameData()->getCoin(), 0);
    EXPECT_EQ(skill()->getSkillLV(), 5);
    EXPECT_EQ(achievement(1016)->getWhetherFinish(), 1);
    EXPECT_EQ(achievement(1017)->getWhetherFinish(), 1);
    EXPECT_EQ(savedValue("achievementList.plist", "1017/whetherComplete"), "1");
    EXPECT_TRUE(window()->isClosing());
    tap(upgrade());
    EXPECT_EQ(skill()->getSkillLV(), 5) << "a tap while closing changes nothing";

    frames(31);
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(find(weapons->getRoot(), "Label_5093")->getStringValue(), skill()->getSkillName() + "LV:MAX");
    EXPECT_FALSE(weapons->getSkillHint()->isVisible());
    EXPECT_TRUE(find(weapons->getRoot(), "xiayibubutton")->isTouchEnabled()) << "weapon selection is on again";
}

TEST_F(SkillWindowTest, TooFewCoinsChangeNothingButTheFirstUpgradeAchievement)
{
    setSkillLevel(1);
    const int price = skill()->getSkillPoint();
    SkillData* before = skill();
    ASSERT_NE(openWindow(1, price - 1), nullptr);
    tap(upgrade());
    EXPECT_EQ(GameData::sharedGameData()->getCoin(), price - 1);
    EXPECT_EQ(skill(), before);
    // 1016 is completed by the tap on upgrade even though nothing was bought, unlike the coins and
    // the skill, which stay as they were.
    EXPECT_EQ(achievement(1016)->getWhetherFinish(), 1);
    EXPECT_NE(window(), nullptr);
    EXPECT_EQ(ScreenNotice::shownOn(window()), "游戏币不足，升级需要" + std::to_string(price) + "游戏币");

    tap(find(window(), "shutdown"));
    frames(31);
    EXPECT_EQ(window(), nullptr);
    EXPECT_TRUE(find(weapons->getRoot(), "gun")->isTouchEnabled());
}
