#pragma once
// The skill upgrade window over weapon selection: one level up per tap for
// coins. Its parent must be the GunChooseLayer, which it refreshes and
// switches back on when it closes.
#include "engine/base/Ref.h"
#include "engine/nodes/Layer.h"
#include "engine/ui/Widget.h"

class WeaponImproveLayer : public engine::Layer {
public:
    static constexpr const char* kLayoutFile = "mall_2.json";

    ENGINE_CREATE_FUNC(WeaponImproveLayer)
    ~WeaponImproveLayer() override;
    bool init() override;
    const char* getKindName() const override { return "WeaponImproveLayer"; }

    void onEnter() override;
    void buildAll();
    // Shows the skill of the character with this id and its next level.
    void changeTex(int characterId);

    void improve(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void shutDown(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void playDong(engine::Node* node, void* data);
    void disPear(engine::Node* node, void* data);

    bool isClosing() const { return _closing; }

protected:
    WeaponImproveLayer() = default;

private:
    void close();

    bool _built = false;
    bool _closing = false;
    engine::RefPtr<engine::ui::Widget> _root;
    engine::RefPtr<engine::ui::Widget> _currentLabel;
    engine::RefPtr<engine::ui::Widget> _currentIcon;
    engine::RefPtr<engine::ui::Widget> _nextLabel;
    engine::RefPtr<engine::ui::Widget> _nextIcon;
    engine::RefPtr<engine::ui::Widget> _priceLabel;
    engine::RefPtr<engine::ui::Widget> _upgradeButton;
    engine::RefPtr<engine::ui::Widget> _closeButton;
};
