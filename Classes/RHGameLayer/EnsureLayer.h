#pragma once
// The quit confirmation over the pause overlay: OK leaves the battle for the
// mode selection, Cancel gives the pause overlay its buttons back.
#include "engine/nodes/Layer.h"

namespace engine {
namespace ui {
class Widget;
enum class TouchEventType;
}
}
class PauseLayer;

class EnsureLayer : public engine::LayerColor {
public:
    static constexpr int kOkTag = 0;
    static constexpr int kCancelTag = 1;

    ENGINE_CREATE_FUNC(EnsureLayer)
    bool init() override;
    const char* getKindName() const override { return "EnsureLayer"; }

    void setPauseLayer(PauseLayer* pauseLayer) { _pauseLayer = pauseLayer; }
    void buttonClicked(engine::ui::Widget* sender, engine::ui::TouchEventType type);

    engine::ui::Widget* getOkButton() const { return _ok; }
    engine::ui::Widget* getCancelButton() const { return _cancel; }

protected:
    EnsureLayer() = default;

private:
    PauseLayer* _pauseLayer = nullptr;  // a sibling in the battle
    engine::ui::Widget* _ok = nullptr;      // in the view
    engine::ui::Widget* _cancel = nullptr;  // in the view
    bool _answered = false;
};
