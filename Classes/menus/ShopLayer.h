#pragma once
// The shop reached from the mode-selection hub: three tabs list the hand
// guns, main guns and throwables with their prices; a locked one opens the
// buy panel.
#include "engine/base/Array.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Layer.h"

namespace engine {
class Scene;
}
#include "engine/ui/Widget.h"

class ShopLayer : public engine::Layer {
public:
    static constexpr const char* kLayoutFile = "mall.json";
    static constexpr const char* kCellFile = "weapon.json";
    static constexpr int kHomeTag = 0;
    static constexpr int kPanelTag = 500;

    ENGINE_CREATE_FUNC(ShopLayer)
    ~ShopLayer() override;
    bool init() override;
    const char* getKindName() const override { return "ShopLayer"; }

    // A scene holding a new instance.
    static engine::Scene* scene();

    void onEnter() override;
    void onExit() override;
    void buildAll();

    // Lists the weapons of one type (1 hand guns, 2 main guns, 3 throwables).
    void display(int type);
    // Each frame: the selected tab shows its selected look and is untouchable.
    void checkButtonState(float dt);
    void buttonClicked(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void weaponClicked(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void setChildEnbled(bool enabled);
    // After a buy from this shop: coins refreshed, the pending cell shown owned.
    void unlockWeapon();
    void moveDown(engine::Node* node, void* data);
    void resetMoveFlag(engine::Node* node, void* data);
    virtual bool getMoveFlag() const { return _moveFlag; }
    virtual void setMoveFlag(bool moving) { _moveFlag = moving; }
    void keyBackClicked() override;

    // 0 when no tab is selected, else the selected type.
    int getSelectedTab() const;
    engine::Array* getCells() const { return _cells.get(); }
    engine::ui::Widget* getRootWidget() const { return _root.get(); }

protected:
    ShopLayer() = default;

private:
    engine::ui::Widget* tabWidget(int tag) const;
    void showCoins();

    bool _moveFlag = false;
    bool _tabActive[3] = {false, false, false};
    bool _built = false;
    engine::RefPtr<engine::ui::Widget> _pendingCell;
    engine::RefPtr<engine::Array> _cells;
    engine::RefPtr<engine::Array> _buttons;
    engine::RefPtr<engine::ui::Widget> _root;
};
