/*
 * Drives the purchase panel and checks what a buy leaves behind: the coin balance in memory and on
 * disk, the open flag of the weapon or character, the refreshed shop cell and the screen that
 * follows. The panel comes up either by a tap on the shop or character screen, or is built by hand
 * and added to the shop. It is then looked up among the direct children of its parent, which is
 * also how its removal is noticed. Coins and open flags live in shared managers, so the cases that
 * buy set their coins before showing a screen.
 */
#include "MenusPeopleTestEnvironment.h"

#include "menus/BuyEnsureLayer.h"
#include "menus/PeopleChooseLayer.h"
#include "menus/PurchaseLayer.h"
#include "menus/ShopLayer.h"

#include <algorithm>

using peopletest::PeopleMenusTest;

namespace {

// Gives the first direct child whose dynamic type is T, or nullptr when there is none.
// Grandchildren are not searched, so a question opened by the panel has to be looked up on the
// panel and not on the shop.
template <class T>
T* childOf(engine::Node* parent)
{
    for (engine::Node* child : parent->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) return found;
    }
    return nullptr;
}

} // namespace

TEST_F(PeopleMenusTest, BuyingAWeaponWithExactlyItsPriceOwnsItAndLeavesNoCoins)
{
    // Exactly the price of weapon 2002: the zero balance below holds only if 200 coins count as
    // enough and all 200 are taken.
    GameData::sharedGameData()->setCoin(200);
    auto* shop = show(ShopLayer::create());
    runSeconds(0.5f);
    tap(find(shop, "zhongwuqi"));
    auto* cell = static_cast<engine::ui::Widget*>(shop->getCells()->objectAtIndex(1));
    // Stops the test if the list order changes; otherwise the tap would buy some other weapon and
    // the later checks would mislead.
    ASSERT_EQ(cell->getTag(), 2002);
    tap(cell);
    PurchaseLayer* panel = childOf<PurchaseLayer>(shop);
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(find(panel, "shuliang")->getColor(), engine::Color3B(255, 0, 0)) << "enough coins: not red";
    runSeconds(0.4f);
    tap(find(panel, "buy"));

    EXPECT_EQ(childOf<PurchaseLayer>(shop), nullptr) << "the panel goes at once";
    EXPECT_EQ(GameData::sharedGameData()->getCoin(), 0);
    // The flag runs in opposite directions in the two managers: a bought weapon reads 1, while a
    // bought character reads 0 in the character test below.
    EXPECT_EQ(GunDataManager::sharedGunDataManager()->getGunDataWithID(2002)->getWhetherOpen(), 1);
    // Both files are read back without any save call from the test, so the purchase itself has to
    // write them. Nested keys come out joined with a slash, as in 1/coin.
    EXPECT_EQ(datatest::flatten(writableDir + "gunOpen.plist")["2002"], "1");
    EXPECT_EQ(datatest::flatten(writableDir + "playerInfoList.plist")["1/coin"], "0");
    // The cell pointer dates from before the purchase, so the shop must update that cell in place;
    // a rebuilt list would leave the pointer stale.
    for (const char* part : {"lock", "costbox", "cost", "mark"}) EXPECT_FALSE(find(cell, part)->isVisible()) << part;
    EXPECT_EQ(find(shop, "shuliang")->getStringValue(), "0");
    EXPECT_TRUE(cell->isTouchEnabled()) << "the shop is live again";
    EXPECT_NE(std::find(analytics.begin(), analytics.end(), "itemBought 2002"), analytics.end());
}

TEST_F(PeopleMenusTest, ShortOfCoinsAsksAboutTheShopAndSpendsNothing)
{
    // 50 short of the 200 that weapon 2002 costs.
    GameData::sharedGameData()->setCoin(150);
    auto* shop = show(ShopLayer::create());
    runSeconds(0.5f);
    PurchaseLayer* panel = PurchaseLayer::create();
    // The flag and the weapon id are needed for a panel that is to be bought from; fillTex alone
    // is enough to show the figures, as the figures test does.
    panel->setMyFlag(PurchaseLayer::kFromShop);
    panel->fillTex(2002);
    panel->setWeaponId(2002);
    shop->addChild(panel);
    EXPECT_EQ(find(panel, "shuliang")->getColor(), engine::Color3B(255, 0, 0));
    runSeconds(0.4f);
    tap(find(panel, "buy"));

    BuyEnsureLayer* question = childOf<BuyEnsureLayer>(panel);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(find(question, "tips")->getStringValue(), "游戏币不足，是否去商城购买？");
    // While the question is up, both panel buttons are off, so a tap cannot stack a second
    // question or close the panel beneath it. Cancelling must switch them on again, or the panel
    // would be stuck.
    EXPECT_FALSE(find(panel, "buy")->isTouchEnabled());
    EXPECT_FALSE(find(panel, "shutdown")->isTouchEnabled());
    EXPECT_EQ(GameData::sharedGameData()->getCoin(), 150);
    EXPECT_EQ(GunDataManager::sharedGunDataManager()->getGunDataWithID(2002)->getWhetherOpen(), 0);

    tap(find(question, "Button_cancel"));
    EXPECT_EQ(childOf<BuyEnsureLayer>(panel), nullptr);
    EXPECT_TRUE(find(panel, "buy")->isTouchEnabled());
    EXPECT_TRUE(find(panel, "shutdown")->isTouchEnabled());

    tap(find(panel, "buy"));
    tap(find(childOf<BuyEnsureLayer>(panel), "Button_ok"));
    EXPECT_EQ(screenKind(), "ShopLayer");
    // Both screens are of the same kind, so only the pointer tells a new shop from the one that
    // was left.
    EXPECT_NE(screen(), shop) << "a new shop, the old screen discarded";
}

TEST_F(PeopleMenusTest, BuyingACharacterOpensItAndGoesOnWhereNextLeads)
{
    // Weapon selection, except in challenge mode, where the challenge list
    // comes first.
    const std::pair<int, const char*> modes[] = {{1, "GunChooseLayer"}, {3, "ChallengeScene"}};
    for (const auto& [mode, nextScreen] : modes) {
        SCOPED_TRACE(nextScreen);
        // For a character 1 means still locked. The lock and the coins are set again in each pass
        // because the previous pass bought the character: 1600 - 1500 leaves 100.
        PlayerDataManager::sharedPlayerDataManager()->getPlayerDataWithID(2)->setWhetherOpen(1);
        GameData::sharedGameData()->setCoin(1600);
        GameData::sharedGameData()->setSelectGameModel(mode);
        auto* screen = show(PeopleChooseLayer::create());
        runSeconds(0.6f);
        // Picks the character through the shared data instead of a tap on the screen. As character
        // 2 is locked, the next button opens the panel rather than leading on.
        GameData::sharedGameData()->setNpcId(2);
        tap(find(screen, "nextbutton"));
        PurchaseLayer* panel = childOf<PurchaseLayer>(screen);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(find(panel, "cost")->getStringValue(), "1500");
        EXPECT_FLOAT_EQ(find(panel, "picture")->getScale(), 0.6f);
        tap(find(panel, "buy"));

        EXPECT_EQ(screenKind(), nextScreen);
        EXPECT_EQ(GameData::sharedGameData()->getNpcId(), 2);
        EXPECT_EQ(GameData::sharedGameData()->getCoin(), 100);
        EXPECT_EQ(PlayerDataManager::sharedPlayerDataManager()->getPlayerDataWithID(2)->getWhetherOpen(), 0);
        EXPECT_EQ(datatest::flatten(writableDir + "playerOpen.plist")["2"], "0");
    }
}

TEST_F(PeopleMenusTest, WeaponFiguresAndTheSpecialEffectText)
{
    auto* shop = show(ShopLayer::create());
    // 2000 has special type 2, 1000 type 0.
    const std::pair<int, const char*> cases[] = {{2000, "定身"}, {1000, "无"}};
    // Only the effect wording is spelled out; the other figures are compared with the catalogue
    // entry, so a change of weapon values does not break the test.
    for (const auto& [gunId, effect] : cases) {
        PurchaseLayer* panel = PurchaseLayer::create();
        shop->addChild(panel);
        panel->fillTex(gunId);
        GunData* gun = GunDataManager::sharedGunDataManager()->getGunDataWithID(gunId);
        EXPECT_EQ(find(panel, "effect_number")->getStringValue(), effect) << gunId;
        EXPECT_EQ(find(panel, "attack_number")->getStringValue(), std::to_string(gun->getAttack()));
        EXPECT_EQ(find(panel, "speed_number")->getStringValue(), PurchaseLayer::fireRateText(*gun));
        EXPECT_EQ(find(panel, "name")->getStringValue(), gun->getName());
        panel->removeFromParent();
    }
}

TEST(FireRateFigure, ShotsPerMinuteSoThatFasterReadsBigger)
{
    // The figure is 60 divided by the seconds between shots: 60 / 1.5 = 40. With a speed of 0 the
    // fireCD takes over, so 5 tenths give 60 / 0.5 = 120. With both at 0 the result is 3600, the
    // rate of one shot every 1/60 s, instead of a division by zero. 0.3f is stored slightly above
    // 0.3, so the quotient lies just under 200 and plain truncation would show 199.
    const struct {
        float speed;  // seconds between shots
        int fireCD;   // the catalogue's tenths of a second
        const char* shown;
    } cases[] = {{0.1f, 1, "600发/分"}, {0.3f, 3, "200发/分"}, {1.5f, 15, "40发/分"},
                 {0.0f, 5, "120发/分"}, {0.0f, 0, "3600发/分"}};
    for (const auto& c : cases) {
        GunData* gun = GunData::create();
        gun->setSpeed(c.speed);
        gun->setFireCD(c.fireCD);
        EXPECT_EQ(PurchaseLayer::fireRateText(*gun), c.shown) << c.speed << " s, " << c.fireCD;
    }
}

namespace {

// Two fingers lifted from one widget in the same frame.
void doubleRelease(engine::ui::Widget* widget, engine::HeadlessHost& host)
{
    const engine::Size size = widget->getContentSize();
    // The centre is worked out before either finger lands, so nothing here touches the widget
    // after the first release, which may already have removed it.
    const engine::Vec2 at = widget->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    engine::TouchDispatcher& touches = engine::Director::shared().getTouchDispatcher();
    touches.touchesBegan(0, at);
    touches.touchesBegan(1, at);
    host.runFrames(1);
    touches.touchesEnded(0, at);
    // No frame runs between the two releases, so a guard that takes effect only on the next frame
    // would come too late.
    touches.touchesEnded(1, at);
    host.runFrames(1);
}

// Counts every panel, where childOf would stop at the first and hide a second one.
std::size_t panelsOn(engine::Node* screen)
{
    std::size_t count = 0;
    for (engine::Node* child : screen->getChildren()) count += dynamic_cast<PurchaseLayer*>(child) != nullptr;
    return count;
}

} // namespace

TEST_F(PeopleMenusTest, ADoubleReleaseOpensOnePanelAndChargesOnce)
{
    // Enough for several purchases at 200 each, so a double charge would go through and show as
    // 500 instead of 700.
    GameData::sharedGameData()->setCoin(900);
    auto* shop = show(ShopLayer::create());
    EXPECT_EQ(find(shop, "shuliang")->getStringValue(), "900") << "the balance shows before any tab";
    runSeconds(0.5f);
    tap(find(shop, "zhongwuqi"));
    auto* cell = static_cast<engine::ui::Widget*>(shop->getCells()->objectAtIndex(1));
    ASSERT_EQ(cell->getTag(), 2002);
    const int price = GunDataManager::sharedGunDataManager()->getGunDataWithID(2002)->getPrice();
    doubleRelease(cell, *host);
    EXPECT_EQ(panelsOn(shop), 1u);
    PurchaseLayer* panel = childOf<PurchaseLayer>(shop);
    ASSERT_NE(panel, nullptr);
    runSeconds(0.4f);
    doubleRelease(find(panel, "buy"), *host);
    EXPECT_EQ(GameData::sharedGameData()->getCoin(), 900 - price);
    EXPECT_EQ(find(shop, "shuliang")->getStringValue(), std::to_string(900 - price));
}

TEST_F(PeopleMenusTest, AWeaponAlreadyOwnedIsNotChargedAgain)
{
    GameData::sharedGameData()->setCoin(900);
    auto* shop = show(ShopLayer::create());
    runSeconds(0.5f);
    // Two panels on one weapon, as two screens may have left them.
    PurchaseLayer* panels[2];
    for (PurchaseLayer*& panel : panels) {
        panel = PurchaseLayer::create();
        panel->setMyFlag(PurchaseLayer::kFromShop);
        panel->fillTex(2002);
        panel->setWeaponId(2002);
        shop->addChild(panel);
    }
    const int price = GunDataManager::sharedGunDataManager()->getGunDataWithID(2002)->getPrice();
    runSeconds(0.4f);
    // Calling the handler directly gives both panels their Ended event although one lies over the
    // other. The first call pays and opens the weapon; the second must find it open, take no coins
    // and still close its panel. The first purchase therefore must not remove the other panel.
    for (PurchaseLayer* panel : panels) panel->buttonClicked(find(panel, "buy"), engine::ui::TouchEventType::Ended);
    EXPECT_EQ(GameData::sharedGameData()->getCoin(), 900 - price);
    EXPECT_EQ(panelsOn(shop), 0u) << "the second panel closes as after a buy";
}
