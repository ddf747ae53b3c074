#include "MenusPeopleTestEnvironment.h"

#include "menus/BuyEnsureLayer.h"
#include "menus/PeopleChooseLayer.h"
#include "menus/PurchaseLayer.h"
#include "menus/ShopLayer.h"

#include <algorithm>

using peopletest::PeopleMenusTest;

namespace {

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
    GameData::sharedGameData()->setCoin(200);
    auto* shop = show(ShopLayer::create());
    runSeconds(0.5f);
    tap(find(shop, "zhongwuqi"));
    auto* cell = static_cast<engine::ui::Widget*>(shop->getCells()->objectAtIndex(1));
    ASSERT_EQ(cell->getTag(), 2002);
    tap(cell);
    PurchaseLayer* panel = childOf<PurchaseLayer>(shop);
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(find(panel, "shuliang")->getColor(), engine::Color3B(255, 0, 0)) << "enough coins: not red";
    runSeconds(0.4f);
    tap(find(panel, "buy"));

    EXPECT_EQ(childOf<PurchaseLayer>(shop), nullptr) << "the panel goes at once";
    EXPECT_EQ(GameData::sharedGameData()->getCoin(), 0);
    EXPECT_EQ(GunDataManager::sharedGunDataManager()->getGunDataWithID(2002)->getWhetherOpen(), 1);
    EXPECT_EQ(datatest::flatten(writableDir + "gunOpen.plist")["2002"], "1");
    EXPECT_EQ(datatest::flatten(writableDir + "playerInfoList.plist")["1/coin"], "0");
    EXPECT_FALSE(find(cell, "lock")->isVisible());
    EXPECT_EQ(find(shop, "shuliang")->getStringValue(), "0");
    EXPECT_TRUE(cell->isTouchEnabled()) << "the shop is live again";
    EXPECT_NE(std::find(analytics.begin(), analytics.end(), "itemBought 2002"), analytics.end());
}

TEST_F(PeopleMenusTest, ShortOfCoinsAsksAboutTheShopAndSpendsNothing)
{
    GameData::sharedGameData()->setCoin(150);
    auto* shop = show(ShopLayer::create());
    runSeconds(0.5f);
    PurchaseLayer* panel = PurchaseLayer::create();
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
    EXPECT_NE(screen(), shop) << "a new shop, the old screen discarded";
}

TEST_F(PeopleMenusTest, BuyingACharacterOpensItAndGoesToWeaponSelection)
{
    GameData::sharedGameData()->setCoin(1600);
    GameData::sharedGameData()->setSelectGameModel(1);
    auto* screen = show(PeopleChooseLayer::create());
    runSeconds(0.6f);
    GameData::sharedGameData()->setNpcId(2);
    tap(find(screen, "nextbutton"));
    PurchaseLayer* panel = childOf<PurchaseLayer>(screen);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(find(panel, "cost")->getStringValue(), "1500");
    EXPECT_FLOAT_EQ(find(panel, "picture")->getScale(), 0.6f);
    tap(find(panel, "buy"));

    EXPECT_EQ(screenKind(), "GunChooseLayer");
    EXPECT_EQ(GameData::sharedGameData()->getNpcId(), 2);
    EXPECT_EQ(GameData::sharedGameData()->getCoin(), 100);
    EXPECT_EQ(PlayerDataManager::sharedPlayerDataManager()->getPlayerDataWithID(2)->getWhetherOpen(), 0);
    EXPECT_EQ(datatest::flatten(writableDir + "playerOpen.plist")["2"], "0");
}

TEST_F(PeopleMenusTest, WeaponFiguresAndTheSpecialEffectText)
{
    auto* shop = show(ShopLayer::create());
    // 2000 has special type 2, 1000 type 0.
    const std::pair<int, const char*> cases[] = {{2000, "定身"}, {1000, "无"}};
    for (const auto& [gunId, effect] : cases) {
        PurchaseLayer* panel = PurchaseLayer::create();
        shop->addChild(panel);
        panel->fillTex(gunId);
        GunData* gun = GunDataManager::sharedGunDataManager()->getGunDataWithID(gunId);
        EXPECT_EQ(find(panel, "effect_number")->getStringValue(), effect) << gunId;
        EXPECT_EQ(find(panel, "attack_number")->getStringValue(), std::to_string(gun->getAttack()));
        EXPECT_EQ(find(panel, "speed_number")->getStringValue(), std::to_string(gun->getFireCD()));
        EXPECT_EQ(find(panel, "name")->getStringValue(), gun->getName());
        panel->removeFromParent();
    }
}
