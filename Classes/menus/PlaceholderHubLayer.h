#pragma once
// PLACEHOLDER for the mode-selection hub, which is a later screen. It only
// keeps the flow going: the title leads here, and its one button starts the
// first story stage through the loading screen. Replace every use of it by
// the real hub (ModuleChooseLayer) when that lands.
#include "engine/nodes/Layer.h"

namespace engine {
class LayerColor;
class Scene;
}

class PlaceholderHubLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(PlaceholderHubLayer)
    // A new scene holding a new hub (autoreleased).
    static engine::Scene* scene();

    bool init() override;
    const char* getKindName() const override { return "PlaceholderHubLayer"; }

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void keyBackClicked() override;

    // Story mode, map 100, stage 101, character 1: what the button starts.
    static void chooseFirstStoryStage();

protected:
    PlaceholderHubLayer() = default;

private:
    bool isOnStartButton(engine::Touch* touch) const;
    engine::LayerColor* _startButton = nullptr;  // a child
};
