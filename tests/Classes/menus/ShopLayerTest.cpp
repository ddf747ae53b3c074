/*
 * Drives the shop screen with taps and frames and reads back what it shows. show() puts the screen
 * up, half a second is left for the entry animation, and a tap on a tab then fills the cells that
 * the assertions look at. Where the handler alone matters, the tests call buttonClicked or
 * weaponClicked with an Ended event instead of going through the touch path. The balance comes
 * from the shared GameData, so it is set before the shop is created.
 */
#include "MenusPeopleTestEnvironment.h"

#include "engine/ui/ScrollView.h"
#include "menus/PurchaseLayer.h"
#include "menus/ShopLayer.h"

#include <vector>

using peopletest::PeopleMenusTest;

namespace {

// Looks at the screen's direct children, so a null result means that no purchase panel has been
// added to it.
PurchaseLayer* openPanel(engine::Node* screen)
{
    for (engine::Node* child : screen->getChildren()) {
        if (auto* panel = dynamic_cast<PurchaseLayer*>(child)) return panel;
    }
    return nullptr;
}

} // namespace

TEST_F(PeopleMenusTest, ShopIgnoresTapsWhileItSlidesInThenListsATabByPrice)
{
    GameData::sharedGameData()->setCoin(500);
    auto* shop = show(ShopLayer::create());
    engine::ui::Widget* mainGuns = find(shop, "zhongwuqi");
    tap(mainGuns);
    EXPECT_EQ(shop->getSelectedTab(), 0) << "taps wait for the entry animation";
    runSeconds(0.5f);
    tap(mainGuns);
    ASSERT_EQ(shop->getSelectedTab(), 2);

    std::vector<int> listed;
    for (engine::Ref* cell : *shop->getCells()) listed.push_back(static_cast<engine::Node*>(cell)->getTag());
    // The order is not that of the ids: 2000 comes third, so a list sorted by id would fail here.
    EXPECT_EQ(listed, (std::vector<int>{2001, 2002, 2000, 3000})) << "main guns by ascending price";
    auto* first = static_cast<engine::ui::Widget*>(shop->getCells()->objectAtIndex(0));
    auto* owned = static_cast<engine::ui::Widget*>(shop->getCells()->objectAtIndex(2));
    EXPECT_EQ(find(first, "cost")->getStringValue(), "100");
    EXPECT_TRUE(find(first, "lock")->isVisible());
    EXPECT_FALSE(find(owned, "lock")->isVisible()) << "2000 is owned";
    EXPECT_FALSE(find(owned, "cost")->isVisible());
    for (const char* pricePart : {"costbox", "mark"}) {
        EXPECT_TRUE(find(first, pricePart)->isVisible()) << pricePart;
        EXPECT_FALSE(find(owned, pricePart)->isVisible()) << "an owned weapon shows no price: " << pricePart;
    }
    EXPECT_EQ(find(shop, "shuliang")->getStringValue(), "500");
    // The owned gun has index 2, so its holder stands at 2 * 200 = 400.
    EXPECT_FLOAT_EQ(owned->getParent()->getPositionX(), 2 * (190 + 10)) << "cells a cell width plus 10 apart";

    EXPECT_FALSE(find(mainGuns, "ImageView_1")->isVisible());
    EXPECT_TRUE(find(mainGuns, "ImageView_2")->isVisible());
    EXPECT_FALSE(mainGuns->isTouchEnabled());
    EXPECT_TRUE(find(shop, "qingwuqi")->isTouchEnabled());

    // The selected tab is untouchable; asked anyway, it keeps its list.
    shop->buttonClicked(mainGuns, engine::ui::TouchEventType::Ended);
    // The same cell pointer at index 0 shows that the second click did not put another cell there.
    EXPECT_EQ(shop->getCells()->objectAtIndex(0), first);
}

TEST_F(PeopleMenusTest, ShopOpensTheBuyPanelOnlyForALockedWeapon)
{
    auto* shop = show(ShopLayer::create());
    runSeconds(0.5f);
    tap(find(shop, "zhongwuqi"));
    auto* owned = static_cast<engine::ui::Widget*>(shop->getCells()->objectAtIndex(2));
    shop->weaponClicked(owned, engine::ui::TouchEventType::Ended);
    EXPECT_EQ(openPanel(shop), nullptr) << "an owned gun does nothing";

    auto* locked = static_cast<engine::ui::Widget*>(shop->getCells()->objectAtIndex(0));
    shop->weaponClicked(locked, engine::ui::TouchEventType::Ended);
    PurchaseLayer* panel = openPanel(shop);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getMyFlag(), PurchaseLayer::kFromShop);
    EXPECT_EQ(panel->getWeaponId(), 2001);
    // With the panel open, the cell behind it is switched off and the list has no scroll direction
    // left, so neither answers while the purchase is being decided.
    EXPECT_FALSE(locked->isTouchEnabled());
    auto* list = dynamic_cast<engine::ui::ScrollView*>(find(shop, "ScrollView"));
    EXPECT_EQ(list->getDirection(), engine::ui::ScrollDirection::None);
    // The panel's veil takes the touches meant for the shop beneath it.
    tap(find(shop, "qingwuqi"));
    EXPECT_EQ(shop->getSelectedTab(), 2);
}

TEST_F(PeopleMenusTest, ShopHomeGoesBackToTheHub)
{
    auto* shop = show(ShopLayer::create());
    runSeconds(0.5f);
    tap(find(shop, "HomeButton"));
    EXPECT_EQ(screenKind(), "ModuleChooseLayer");
}
