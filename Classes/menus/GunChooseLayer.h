#pragma once
// The loadout screen between character selection and the battle: the
// character's picture, skill and coins, the three weapon slots, a sliding
// weapon list per slot, and the story map panel. Child panels (buy panel,
// skill window, stage popup) switch the screen off with setChildEnbled(false)
// while they are open and back on when they close.
#include "engine/base/Array.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {
class UILayer;
}
} // namespace engine
class Character;
class GunData;

class GunChooseLayer : public engine::Layer {
public:
    static constexpr const char* kLayoutFile = "mall_1.json";
    static constexpr const char* kCellLayoutFile = "weapon.json";

    // Guide arrow tags on this layer.
    static constexpr int kArrowGunTab = 1000;
    static constexpr int kArrowFirstCell = 1001;
    static constexpr int kArrowBoughtCell = 1002;
    static constexpr int kArrowNext = 1003;
    static constexpr int kArrowFirstMap = 1004;
    // The blink frame's tag inside a list cell.
    static constexpr int kBlinkFrameTag = 999;
    // The buy panel, while it is open.
    static constexpr int kPanelTag = 500;
    // What an owned weapon's cell shows instead of its price.
    static constexpr const char* kOwnedText = "已拥有";

    ENGINE_CREATE_FUNC(GunChooseLayer)
    ~GunChooseLayer() override;
    bool init() override;
    const char* getKindName() const override { return "GunChooseLayer"; }

    void onEnter() override;
    void buildAll();

    virtual int getSeletedType() const { return _selectedType; }
    virtual void setSeletedType(int type) { _selectedType = type; }

    // Fills the weapon list with every weapon of the type.
    void disProps(int type);
    // Refresh the character part; the argument is unused, the character is
    // always the one GameData names.
    void changeTex(int unused);
    void changeSkillTex(int unused);
    void setMapFlagAndChangeTex();
    void setChildEnbled(bool enabled);
    void setGuideButton(bool guideOnly);
    // After a successful buy from the buy panel.
    void unlockWeapon();
    void addGunClickArrow();

    // Button handlers (touch ended only).
    void lgClicked(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void sgClicked(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void slClicked(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void weaponClicked(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void goImprove(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void goNext(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void goBack(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void goSet(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void mapClicked(engine::ui::Widget* sender, engine::ui::TouchEventType type);

    // Action callbacks.
    void moveLeft(engine::Node* node, void* data);
    void moveRight(engine::Node* node, void* data);
    void moveNext(engine::Node* node, void* data);
    void stageBack(engine::Node* node, void* data);
    void playDong(engine::Node* node, void* data);
    void playEquipSound(engine::Node* node, void* data);
    void setMoveFlag(engine::Node* node, void* data);
    void changeScene(engine::Node* node, void* data);
    void addMapArrow(engine::Node* node, void* data);
    void addNextArrow(engine::Node* node, void* data);
    void addGunArrow(engine::Node* node, void* data);

    void keyBackClicked() override;

    // State for the tests and the script commands.
    bool isMoving() const { return _moving; }
    bool isListShown() const { return _listShown; }
    bool isMapPanelShown() const { return _mapPanelShown; }
    engine::ui::Widget* getSelectedCell() const { return _selectedCell.get(); }
    engine::ui::Widget* getRoot() const { return _root.get(); }
    engine::Array* getCells() const { return _cells.get(); }
    engine::Node* getSkillHint() const { return _skillHint.get(); }

protected:
    GunChooseLayer() = default;

private:
    int _selectedType = 2;
    bool _moving = false;
    bool _listShown = false;
    bool _mapPanelShown = false;
    bool _guide = false;
    bool _built = false;
    engine::RefPtr<engine::ui::Widget> _root;
    engine::RefPtr<engine::ui::Widget> _selectedCell;
    engine::RefPtr<engine::ui::Widget> _pendingCell;
    engine::RefPtr<engine::Array> _tabs;
    engine::RefPtr<engine::Array> _mapButtons;
    engine::RefPtr<engine::Array> _miscButtons;
    engine::RefPtr<engine::Array> _cells;
    engine::RefPtr<engine::Array> _guideCells;
    engine::RefPtr<engine::Node> _skillHint;

    engine::ui::Widget* widgetAtPath(const char* path) const;
    // Plays a layout animation of the screen with its sound; false when the
    // layout has no animation of that name.
    bool playAnimation(const char* name, int soundId);
    void addArrow(int tag, float x, float y, int zOrder = 0);
    void removeArrow(int tag);
    void setTouchable(const char* name, bool touchable);
    void setListScrolls(bool scrolls);
    void setupGuide();
    void showSlot(const char* iconName, const char* labelName, int gunId);
    void showSkill(Character* character);
    void markCell(engine::ui::Widget* cell, bool marked);
    static void showOwned(engine::ui::Widget* cell);
    void equip(engine::ui::Widget* cell, GunData* gun, Character* character, bool thenNextArrow);
    void unequip(engine::ui::Widget* cell, Character* character, int type);
    void runAfterEquip(bool thenNextArrow);
    void rollNetworkBattleAndEnter();
};
