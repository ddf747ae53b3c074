/*
 * Tests the stage popup that opens over weapon selection for map 100. openPopup() walks the real
 * path to it, tapping the map panel's button and then the map, and waits for each animation.
 * Locks, the guide flag and gun ownership therefore have to be set before it is called. The tests
 * then tap stages and the close button, and check which widgets take touches in the popup and in
 * the screen beneath it.
 */
#include "WeaponScreensTestEnvironment.h"

#include "engine/ui/ImageView.h"
#include "menus/ChooseStageLayer.h"

using weapontest::WeaponScreensTest;
using engine::ui::Widget;

class StagePopupTest : public WeaponScreensTest {
protected:
    // Weapon selection with the map panel in and map 100's popup open.
    ChooseStageLayer* openPopup()
    {
        // Kept in the fixture because popup() searches this screen's children; it must be set
        // before popup() is called.
        weapons = openWeaponSelection();
        tap(find(weapons->getRoot(), "xiayibubutton"));
        // The map can be tapped once its panel has come in, so the frames between the two taps
        // matter.
        frames(40);
        tap(find(weapons->getRoot(), "map_00"));
        frames(30);
        return popup();
    }

    ChooseStageLayer* popup() const
    {
        // The popup is a direct child of weapon selection. Null means that it is not open, which
        // is also how a finished close is recognised.
        for (engine::Node* child : weapons->getChildren()) {
            if (auto* p = dynamic_cast<ChooseStageLayer*>(child)) return p;
        }
        return nullptr;
    }

    // Stage ids are looked up within map 100, the one map these tests open.
    StageData* stage(int id) const { return MapDataManager::shareMapDataManager()->getStageDataWithMapIdAndLayerId(100, id); }

    // The guide opens Next only once the first main gun is owned.
    static void gun2000Owned() { GunDataManager::sharedGunDataManager()->getGunDataWithID(2000)->setWhetherOpen(1); }

    GunChooseLayer* weapons = nullptr;
};

TEST_F(StagePopupTest, StagesShowTheirLockAndIconAndOnlyOpenOnesStartTheLoadingScreen)
{
    stage(101)->setIsLock(0);
    stage(102)->setIsLock(1);
    ChooseStageLayer* layer = openPopup();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getStageIds(), (std::vector<int>{101, 102, 103, 104}));
    Widget* open = find(layer, "stage1");
    Widget* locked = find(layer, "stage2");
    EXPECT_EQ(open->getTag(), 101);
    EXPECT_FALSE(open->getChildByName("lock")->isVisible());
    EXPECT_TRUE(locked->getChildByName("lock")->isVisible());
    // The icon's picture decides its size; both icons are stage pictures.
    EXPECT_TRUE(dynamic_cast<engine::ui::ImageView*>(locked->getChildByName("through"))->hasTexture());

    // The locked stage is tapped first, because tapping the open one leaves this screen for the
    // loading scene.
    tap(locked);
    EXPECT_EQ(screen<GunChooseLayer>(), weapons) << "a locked stage ignores taps";
    tap(open);
    EXPECT_EQ(GameData::sharedGameData()->getLayerId(), 101);
    EXPECT_STREQ(engine::Director::shared().getRunningScene()->getChildren().front()->getKindName(), "LoadingScene");
}

TEST_F(StagePopupTest, CloseButtonSwitchesWeaponSelectionBackOn)
{
    ChooseStageLayer* layer = openPopup();
    ASSERT_NE(layer, nullptr);
    // While the popup is open the map beneath it must not react, or a tap could reach both.
    EXPECT_FALSE(find(weapons->getRoot(), "map_00")->isTouchEnabled());
    tap(find(layer, "setbutton"));
    // Lets the closing animation run out before the popup is looked for again.
    frames(31);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_TRUE(find(weapons->getRoot(), "map_00")->isTouchEnabled());
}

TEST_F(StagePopupTest, DuringTheGuideOnlyTheFirstStageReacts)
{
    // Both the guide flag and the owned gun have to be in place before the way to the popup is
    // walked.
    GameData::sharedGameData()->setPlayerGuide(true);
    gun2000Owned();
    ChooseStageLayer* layer = openPopup();
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(find(layer, "setbutton")->isTouchEnabled());
    EXPECT_TRUE(find(layer, "stage1")->isTouchEnabled());
    // The close button and the other stages are off as well, so the first stage is the one way on.
    for (const char* name : {"stage2", "stage3", "stage4"}) EXPECT_FALSE(find(layer, name)->isTouchEnabled()) << name;
}
