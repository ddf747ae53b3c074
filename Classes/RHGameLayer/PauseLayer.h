#pragma once
// The pause overlay over a paused battle: resume, quit (after a
// confirmation) or open the settings. Its buttons answer while the director
// is paused, since UI touches do not go through the scheduler.
#include "engine/nodes/Layer.h"

namespace engine {
class Array;
namespace ui {
class Widget;
enum class TouchEventType;
}
}
class MainUILayer;

class PauseLayer : public engine::Layer {
public:
    static constexpr int kResumeTag = 0;
    static constexpr int kQuitTag = 1;
    static constexpr int kSettingsTag = 2;
    static constexpr int kEnsureZ = 25;
    static constexpr int kSettingsZ = 26;

    ENGINE_CREATE_FUNC(PauseLayer)
    ~PauseLayer() override;
    bool init() override;
    const char* getKindName() const override { return "PauseLayer"; }
    void onEnter() override;

    void setMainUi(MainUILayer* mainUi) { _mainUi = mainUi; }
    MainUILayer* getMainUi() const { return _mainUi; }
    void setButtonEnable(bool enable);
    void buttonClicked(engine::ui::Widget* sender, engine::ui::TouchEventType type);

    // The resume, quit and settings buttons by tag (null when the layout
    // lacks one or the overlay has not entered the stage yet).
    engine::ui::Widget* getButton(int tag) const;

protected:
    PauseLayer() = default;

private:
    void buildView();

    engine::Array* _buttons = nullptr;  // retained
    MainUILayer* _mainUi = nullptr;      // the HUD, a sibling in the battle
    bool _built = false;
};
