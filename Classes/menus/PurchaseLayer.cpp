/*
 * Sells one weapon or one character for coins, with the opener's flag deciding which. After init
 * has built the widgets, the opener's fill call shows the item, while a tap on "buy" looks the
 * item up again by the stored id. A purchase marks the item as open, saves it, takes the coins and
 * then leaves by one of two routes: a weapon refreshes the opener and removes the panel, a
 * character switches to the next scene. Too few coins bring up a question about the shop instead,
 * and closing without buying hands touch back to the opener.
 */
#include "menus/PurchaseLayer.h"

#include "data/Character.h"
#include "data/GameData.h"
#include "data/GunData.h"
#include "data/GunDataManager.h"
#include "data/PlayerDataManager.h"
#include "engine/actions/CallbackActions.h"
#include "engine/actions/TimingActions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutAnimation.h"
#include "engine/ui/UILayer.h"
#include "menus/ArrowEffect.h"
#include "menus/BuyEnsureLayer.h"
#include "menus/ChallengeScene.h"
#include "menus/GunChooseLayer.h"
#include "menus/PeopleChooseLayer.h"
#include "menus/ShopLayer.h"

#include <cmath>
#include <string>

namespace {

using engine::ui::TouchEventType;
using engine::ui::Widget;

constexpr int kBuyTag = 0;
constexpr int kChallengeMode = 3;
constexpr float kCloseWait = 0.51f;
constexpr const char* kShortOfCoins = "游戏币不足，是否去商城购买？";
// Six figures followed by their six captions, all meaningful for weapons only; fillPeopleTex hides
// the whole set.
const char* const kValueAndCaptionNames[12] = {
    "attack_number", "speed_number", "recoil_number", "ammunition_number", "effect_number", "anger_number",
    "attack",        "speed",        "recoil",        "ammunition",        "effect",        "anger"};

} // namespace

// A speed of 0.1 gives 60 / 0.1 = 600. With speed 0 and a catalogue figure of 2 the cool-down is
// 0.2 seconds, which gives 300; with both at 0 the result is 3600. Rounding matters because a
// cool-down held slightly above 0.1 would otherwise be cut to 599.
std::string PurchaseLayer::fireRateText(const GunData& gun)
{
    // The speed figure reads like every other figure of the panel: bigger is
    // better. The cool-down between two shots (the weapon's speed in
    // seconds, or its catalogue figure in tenths of a second) becomes shots
    // per minute; no cool-down at all is one shot each frame.
    double coolDown = gun.getSpeed();
    if (coolDown <= 0) coolDown = gun.getFireCD() * 0.1;
    const long perMinute = coolDown > 0 ? std::lround(60.0 / coolDown) : 60L * 60L;
    return std::to_string(perMinute) + "发/分";
}

PurchaseLayer::~PurchaseLayer() = default;

// The button array and the guide flag must be set before buildAll, which appends to the one and
// reads the other. A layout that fails to load does not fail init: the panel then has no root, and
// widgetNamed returns null for every name.
bool PurchaseLayer::init()
{
    if (!engine::Layer::init()) return false;
    _weaponId = -1;
    _playerId = -1;
    _buttons = engine::Array::create();
    _guide = GameData::sharedGameData()->getPlayerGuide();
    buildAll();
    return true;
}

void PurchaseLayer::buildAll()
{
    Widget* root = nullptr;
    engine::ui::UILayer* ui = engine::ui::UILayer::createWithLayoutFile(kLayoutFile, &root);
    if (!ui) return;
    _root = root;
    addChild(ui);
    if (engine::ui::LayoutAnimation* window =
            engine::ui::ActionManagerEx::shared().getActionByName(kLayoutFile, "window")) {
        window->play();
    }

    if (Widget* shut = widgetNamed("shutdown")) {
        // During the guide the panel cannot be closed unbought, because only "buy" takes touches.
        shut->setTouchEnabled(!_guide);
        shut->addTouchEventListener(this, &PurchaseLayer::shutClicked);
        // Membership in _buttons is what lets setChildEnabel switch a widget on and off.
        _buttons->addObject(shut);
    }
    if (Widget* buy = widgetNamed("buy")) {
        buy->setScale(0.8f);
        buy->setTag(kBuyTag);
        buy->setTouchEnabled(true);
        buy->addTouchEventListener(this, &PurchaseLayer::buttonClicked);
        _buttons->addObject(buy);
    }
    if (_guide) {
        if (ArrowEffect* arrow = ArrowEffect::create()) {
            arrow->setPosition(470, 80);
            addChild(arrow, 10, kArrowTag);
        }
    }
}

// Searches below "background" only, so a widget of the same name elsewhere in the layout is not
// picked up. A miss is logged and returned as null, which callers must check.
Widget* PurchaseLayer::widgetNamed(const char* name) const
{
    if (!_root) return nullptr;
    Widget* background = _root->seekByName("background");
    Widget* widget = background ? background->seekByName(name) : nullptr;
    if (!widget) engine::logError("PurchaseLayer: %s has no widget background/…/%s", kLayoutFile, name);
    return widget;
}

void PurchaseLayer::showBalance(int price)
{
    if (Widget* coins = widgetNamed("shuliang")) {
        const int balance = GameData::sharedGameData()->getCoin();
        coins->setText(std::to_string(balance));
        // A balance equal to the price keeps its colour, in line with the buy methods, which
        // refuse only when coins < price.
        if (balance < price) coins->setColor(engine::Color3B(255, 0, 0));
    }
}

// Only displays the weapon. The purchase goes by _weaponId, which this method does not set, so the
// opener has to pass the same id to setWeaponId.
void PurchaseLayer::fillTex(int gunId)
{
    engine::log("FILL-----------------------------------------------");
    GunData* gun = GunDataManager::sharedGunDataManager()->getGunDataWithID(gunId);
    if (!gun) {
        engine::logError("PurchaseLayer: no weapon %d in gunList.plist", gunId);
        return;
    }
    if (auto* picture = dynamic_cast<engine::ui::ImageView*>(widgetNamed("picture"))) {
        picture->loadTexture(gun->getBigWeaponIcon());
    }
    if (Widget* name = widgetNamed("name")) {
        // The font size exists on Label only, whereas setText works on any Widget, so the name is
        // written even if the cast fails.
        if (auto* label = dynamic_cast<engine::ui::Label*>(name)) label->setFontSize(20);
        name->setText(gun->getName());
    }
    if (Widget* speed = widgetNamed("speed_number")) speed->setText(fireRateText(*gun));
    const std::pair<const char*, int> values[] = {{"attack_number", gun->getAttack()},
                                                  {"recoil_number", gun->getRecoil()},
                                                  {"ammunition_number", gun->getAmmunition()},
                                                  {"anger_number", gun->getEnergy()}};
    for (const auto& [widgetName, value] : values) {
        if (Widget* label = widgetNamed(widgetName)) label->setText(std::to_string(value));
    }
    engine::log("SPECIL TYPE IS %d", gun->getSpecilType());
    // Types other than 0 and 2 leave the text that came with the layout.
    if (Widget* effect = widgetNamed("effect_number")) {
        if (gun->getSpecilType() == 0) effect->setText("无");
        else if (gun->getSpecilType() == 2) effect->setText("定身");
    }
    if (Widget* cost = widgetNamed("cost")) cost->setText(std::to_string(gun->getPrice()));
    showBalance(gun->getPrice());
}

// The weapon figures are hidden before the lookup, so they stay out of sight even when the
// character is not found. As in fillTex, the id is for display only; buyCharacter uses _playerId.
void PurchaseLayer::fillPeopleTex(int characterId)
{
    for (const char* name : kValueAndCaptionNames) {
        if (Widget* widget = widgetNamed(name)) widget->setVisible(false);
    }
    Character* character = PlayerDataManager::sharedPlayerDataManager()->getPlayerDataWithID(characterId);
    if (!character) {
        engine::logError("PurchaseLayer: no character %d in playerList.plist", characterId);
        return;
    }
    if (auto* picture = dynamic_cast<engine::ui::ImageView*>(widgetNamed("picture"))) {
        picture->loadTexture(character->getModelIcon());
        picture->setScale(0.6f);
    }
    if (Widget* name = widgetNamed("name")) name->setText(character->getName());
    if (Widget* cost = widgetNamed("cost")) cost->setText(std::to_string(character->getPrice()));
    showBalance(character->getPrice());
}

void PurchaseLayer::buttonClicked(Widget* sender, TouchEventType type)
{
    if (type != TouchEventType::Ended || !sender || sender->getTag() != kBuyTag) return;
    // A second finger lifted from "buy" in the same frame finds the item
    // already paid for.
    if (_bought) return;
    // A buy removes the panel from its parent; keep it alive to the end.
    engine::RefPtr<PurchaseLayer> keepAlive(this);
    const int coins = GameData::sharedGameData()->getCoin();
    // Any flag other than kFromPeopleChoose, including the default 0, means a weapon.
    if (getMyFlag() == kFromPeopleChoose) {
        buyCharacter(coins);
    } else {
        buyWeapon(coins);
    }
}

// For characters 0 means open, the reverse of the weapons' mark. The price is compared before
// anything changes, so a refused purchase leaves both the character and the coins untouched.
void PurchaseLayer::buyCharacter(int coins)
{
    PlayerDataManager* players = PlayerDataManager::sharedPlayerDataManager();
    Character* character = players->getPlayerDataWithID(_playerId);
    if (!character) {
        engine::logError("PurchaseLayer: cannot buy character %d, playerList.plist lacks it", _playerId);
        return;
    }
    // A character already open is never paid for twice.
    if (character->getWhetherOpen() == 0) {
        goOnWithCharacter();
        return;
    }
    const int price = character->getPrice();
    if (coins < price) {
        askForShop();
        return;
    }
    // Granted before charged: a kill between the two saves leaves the player
    // with the character and the coins, never with neither.
    character->setWhetherOpen(0);
    players->setRoleOpen(_playerId, 0);
    // Receives the character object itself, so the object's open mark has to be changed before
    // this call.
    players->insertOrUpdatePlayerData(character, std::to_string(_playerId));
    // Widened before the sign is turned, so the negation cannot overflow an int.
    GameData::sharedGameData()->addCoin(-static_cast<long long>(price));
    engine::Analytics::itemBought(std::to_string(_playerId), 1, price);
    goOnWithCharacter();
}

// Reached after a purchase and also for a character that was already open. Removing the panel may
// drop its last owner, yet members are still used by the caller's chain; the reference held in
// buttonClicked covers that, so call this only from there.
void PurchaseLayer::goOnWithCharacter()
{
    _bought = true;
    GameData::sharedGameData()->setNpcId(_playerId);
    removeFromParent();
    // Straight on to where Next leads with the new character: the challenge
    // list in challenge mode, weapon selection otherwise.
    if (GameData::sharedGameData()->getSelectGameModel() == kChallengeMode) {
        if (engine::Scene* challenges = ChallengeScene::scene()) {
            engine::Director::shared().replaceScene(challenges);
        } else {
            engine::logError("PurchaseLayer: cannot build the challenge list");
        }
        return;
    }
    GunChooseLayer* next = GunChooseLayer::create();
    // A layer that could not be created yields no scene either, so the one check below covers both
    // failures.
    engine::Scene* scene = next ? engine::Scene::create() : nullptr;
    if (!scene) {
        engine::logError("PurchaseLayer: cannot build the weapon-selection scene");
        return;
    }
    scene->addChild(next);
    engine::Director::shared().replaceScene(scene);
}

// Follows the same steps as buyCharacter, but here 1 means owned. With a price of 300, 300 coins
// are enough and leave 0, while 299 lead to the shop question.
void PurchaseLayer::buyWeapon(int coins)
{
    GunDataManager* guns = GunDataManager::sharedGunDataManager();
    GunData* gun = guns->getGunDataWithID(_weaponId);
    if (!gun) {
        engine::logError("PurchaseLayer: cannot buy weapon %d, gunList.plist lacks it", _weaponId);
        return;
    }
    // A weapon already owned (bought through another panel) costs nothing
    // more; the panel closes as after a buy.
    if (gun->getWhetherOpen() == 1) {
        closeAfterWeaponBuy();
        return;
    }
    const int price = gun->getPrice();
    engine::log("COST IS  %d", price);
    if (coins < price) {
        askForShop();
        return;
    }
    // Granted before charged, as for characters.
    gun->setWhetherOpen(1);
    guns->setWhetherOpen(_weaponId, 1);
    guns->insertOrUpdateGunData(gun, std::to_string(_weaponId));
    GameData::sharedGameData()->addCoin(-static_cast<long long>(price));
    engine::Analytics::itemBought(std::to_string(_weaponId), 1, price);
    closeAfterWeaponBuy();
}

// The opener is found through getParent(), so it must be refreshed before the panel is removed. If
// the parent is not of the expected type, the panel just goes away.
void PurchaseLayer::closeAfterWeaponBuy()
{
    _bought = true;
    if (getMyFlag() == kFromShop) {
        if (auto* shop = dynamic_cast<ShopLayer*>(getParent())) {
            shop->unlockWeapon();
            shop->setChildEnbled(true);
        }
    } else if (auto* loadout = dynamic_cast<GunChooseLayer*>(getParent())) {
        loadout->unlockWeapon();
        loadout->setChildEnbled(true);
        // These calls come after the general enabling so that the guide has the last word:
        // everything off, then the guide button on and an arrow added.
        if (_guide) {
            loadout->setChildEnbled(false);
            loadout->setGuideButton(true);
            loadout->addGunClickArrow();
        }
    }
    removeFromParent();
}

// The buttons go off first so that the panel does not react beneath the question. If the question
// cannot be created they come back on, otherwise the panel would be stuck; on success they are
// still off when this returns.
void PurchaseLayer::askForShop()
{
    setChildEnabel(false);
    BuyEnsureLayer* question = BuyEnsureLayer::create();
    if (!question) {
        setChildEnabel(true);
        return;
    }
    question->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    question->setMyText(kShortOfCoins);
    // Order 30 puts the question above the guide arrow, which sits at 10.
    addChild(question, 30, kEnsureTag);
}

void PurchaseLayer::shutClicked(Widget* /*sender*/, TouchEventType type)
{
    if (type != TouchEventType::Ended) return;
    // Closing takes half a second; no buy may slip in meanwhile.
    setChildEnabel(false);
    // Starts the "back" animation at once, waits kCloseWait for it to be seen, and only then lets
    // disAppear remove the panel.
    runAction(engine::Sequence::create(
        engine::CallFuncND::create([this](engine::Node* node, void* data) { playAction(node, data); }, nullptr),
        engine::DelayTime::create(kCloseWait),
        engine::CallFuncND::create([this](engine::Node* node, void* data) { disAppear(node, data); }, nullptr)));
}

void PurchaseLayer::playAction(engine::Node* /*node*/, void* /*data*/)
{
    if (engine::ui::LayoutAnimation* back = engine::ui::ActionManagerEx::shared().getActionByName(kLayoutFile, "back")) {
        back->play();
    }
}

// Closes without a purchase: the opener gets its touches back but is not told to unlock anything.
// The parent is read before the removal, and the extra reference keeps the panel alive until the
// method ends.
void PurchaseLayer::disAppear(engine::Node* /*node*/, void* /*data*/)
{
    engine::RefPtr<PurchaseLayer> keepAlive(this);
    engine::Node* parent = getParent();
    if (getMyFlag() == kFromShop) {
        if (auto* shop = dynamic_cast<ShopLayer*>(parent)) shop->setChildEnbled(true);
    } else if (getMyFlag() == kFromPeopleChoose) {
        if (auto* people = dynamic_cast<PeopleChooseLayer*>(parent)) people->setNextEnble(true);
    } else if (auto* loadout = dynamic_cast<GunChooseLayer*>(parent)) {
        loadout->setChildEnbled(true);
    }
    removeFromParent();
}

// The unchecked cast relies on buildAll adding nothing but existing widgets to _buttons; keep it
// that way when adding entries.
void PurchaseLayer::setChildEnabel(bool enabled)
{
    for (engine::Ref* button : *_buttons) static_cast<Widget*>(button)->setTouchEnabled(enabled);
}
