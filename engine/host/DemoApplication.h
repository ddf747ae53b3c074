#pragma once
// The application the host runs until the game provides its own: a scene of
// a few colour layers and a moving node, so the loop, drawing, input and
// scripts have something to work on.
#include "engine/core/Application.h"

namespace engine {

class Scene;

class DemoApplication : public Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The demo's first scene (autoreleased).
    static Scene* createDemoScene();
};

} // namespace engine
