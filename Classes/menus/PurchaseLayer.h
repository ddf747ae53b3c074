#pragma once
// The coin buy panel for a locked weapon (from the shop or weapon selection)
// or a locked character (from character selection). Openers create it, set
// the flag and the id, call fillTex or fillPeopleTex and add it as a child.
#include "engine/base/Array.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Layer.h"
#include "engine/ui/Widget.h"

#include <string>

class GunData;

class PurchaseLayer : public engine::Layer {
public:
    static constexpr const char* kLayoutFile = "mall_3.json";
    // Who opened the panel.
    static constexpr int kFromShop = 1;
    static constexpr int kFromPeopleChoose = 2;
    static constexpr int kArrowTag = 1000;
    static constexpr int kEnsureTag = 10;

    ENGINE_CREATE_FUNC(PurchaseLayer)
    ~PurchaseLayer() override;
    bool init() override;
    const char* getKindName() const override { return "PurchaseLayer"; }

    void buildAll();
    void fillTex(int gunId);
    void fillPeopleTex(int characterId);
    // "buy" (touch ended, tag 0).
    void buttonClicked(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    // "shutdown" (touch ended).
    void shutClicked(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void playAction(engine::Node* node, void* data);
    void disAppear(engine::Node* node, void* data);
    // Touch-enables both panel buttons.
    void setChildEnabel(bool enabled);

    virtual int getWeaponId() const { return _weaponId; }
    virtual void setWeaponId(int id) { _weaponId = id; }
    virtual int getPlayerId() const { return _playerId; }
    virtual void setPlayerId(int id) { _playerId = id; }
    virtual int getMyFlag() const { return _myFlag; }
    virtual void setMyFlag(int flag) { _myFlag = flag; }

    engine::ui::Widget* getRootWidget() const { return _root.get(); }

    // The speed figure of a weapon: shots per minute, "600发/分".
    static std::string fireRateText(const GunData& gun);

protected:
    PurchaseLayer() = default;

private:
    engine::ui::Widget* widgetNamed(const char* name) const;
    void showBalance(int price);
    void buyCharacter(int coins);
    void buyWeapon(int coins);
    void askForShop();
    // After a weapon is owned: the opener refreshed and the panel removed.
    void closeAfterWeaponBuy();
    // After a character is open: on to the next screen with it.
    void goOnWithCharacter();

    int _weaponId = -1;
    int _playerId = -1;
    int _myFlag = 0;
    bool _guide = false;
    bool _bought = false;
    engine::RefPtr<engine::Array> _buttons;
    engine::RefPtr<engine::ui::Widget> _root;
};
