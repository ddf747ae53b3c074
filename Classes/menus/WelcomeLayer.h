#pragma once
// The title screen, the first scene of a run. Building it loads every
// catalogue and save file; a tap anywhere plays the title's exit animation
// and, two seconds later, opens the mode-selection hub.
#include "engine/nodes/Layer.h"
#include "engine/ui/Widget.h"

class WelcomeLayer : public engine::Layer {
public:
    static constexpr const char* kLayoutFile = "welcomescreen_3.json";
    static constexpr const char* kAnimationName = "modeselection";

    ENGINE_CREATE_FUNC(WelcomeLayer)
    bool init() override;
    const char* getKindName() const override { return "WelcomeLayer"; }

    void onEnter() override;
    // Loads the catalogues and the title layout, with the mode buttons shown
    // but untouchable.
    void buildAll();

    // The background's tap handler (touch ended only).
    void changeScene(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void playDong(engine::Node* node, void* data);
    void setPlayFlag(engine::Node* node, void* data);
    void goNext(engine::Node* node, void* data);
    // The back key: the exit confirmation.
    void keyBackClicked() override;

    bool isPlaying() const { return _playing; }

protected:
    WelcomeLayer() = default;

private:
    bool _playing = false;
    bool _built = false;
};
