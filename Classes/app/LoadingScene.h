#pragma once
// The short screen between stage selection and the battle. It loads
// nothing: a fixed delay of 31 label updates at 0.1 s, then the battle is
// requested on the 32nd tick.
#include "engine/nodes/Layer.h"

#include <string>

namespace engine {
class LabelTTF;
class Scene;
}

class LoadingScene : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(LoadingScene)
    // A new scene holding a new loading layer (autoreleased).
    static engine::Scene* scene();

    bool init() override;
    const char* getKindName() const override { return "LoadingScene"; }

    // One tick of the delay.
    void __timeUpdate(float dt);
    // Shows "Loading" with the current number of dots, then advances it.
    void setText();
    // Asks for the battle.
    void changeScene();

    float getElapsed() const { return _elapsed; }
    int getDotCount() const { return _dotCount; }
    engine::LabelTTF* getLabel() const { return _label; }

protected:
    LoadingScene() = default;

private:
    float _elapsed = 0;
    float _tickInterval = 0.1f;
    int _dotCount = 1;
    std::string _dotSource;
    engine::LabelTTF* _label = nullptr;  // a child: the layer keeps it
};
