#pragma once
// The "not enough coins" question over the buy panel: OK leaves for the shop,
// Cancel gives the panel its buttons back.
#include "engine/base/Ref.h"
#include "engine/nodes/Layer.h"
#include "engine/ui/Widget.h"

class BuyEnsureLayer : public engine::LayerColor {
public:
    static constexpr const char* kLayoutFile = "pause_1.json";
    static constexpr int kOkTag = 0;
    static constexpr int kCancelTag = 1;

    ENGINE_CREATE_FUNC(BuyEnsureLayer)
    bool init() override;
    const char* getKindName() const override { return "BuyEnsureLayer"; }

    void setMyText(const char* text);
    void buttonClicked(engine::ui::Widget* sender, engine::ui::TouchEventType type);

    engine::ui::Widget* getRootWidget() const { return _root.get(); }

protected:
    BuyEnsureLayer() = default;

private:
    engine::RefPtr<engine::ui::Widget> _root;
};
