#pragma once
// A layer of menu items. While on stage it is a targeted, swallowing touch
// handler asked before every game handler (priority kMenuHandlerPriority), but
// it claims only touches that land on an enabled, visible item of an
// enabled, visible menu. The item under the finger shows pressed; lifting
// the finger over an item fires it; a cancelled touch fires nothing.
#include "engine/nodes/Layer.h"
#include "engine/nodes/MenuItemImage.h"

#include <vector>

namespace engine {

class Menu : public Layer {
public:
    static constexpr int kMenuHandlerPriority = -128;

    // Null entries are skipped, so C-style lists ending in nullptr work.
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    static Menu* create() { return createWithItems({}); }
    template <class... More>
    static Menu* create(MenuItem* first, More... more)
    {
        return createWithItems({first, static_cast<MenuItem*>(more)...});
    }
    bool initWithItems(const std::vector<MenuItem*>& items);

    const char* getKindName() const override { return "menu"; }

    // Only menu items can be children.
    void addChild(Node* child, int zOrder = 0, int tag = kInvalidTag) override;

    // A disabled menu claims no touch; one being pressed ends without firing.
    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

    // The topmost enabled, visible item at a world point; null when none.
    MenuItem* itemAtWorldPoint(const Vec2& worldPoint) const;

protected:
    Menu() = default;

private:
    bool visibleOnStage() const;
    void setPressedItem(MenuItem* item);

    bool _enabled = true;
    bool _tracking = false;
    int _trackedTouchId = -1;
    RefPtr<MenuItem> _pressed;
};

} // namespace engine
