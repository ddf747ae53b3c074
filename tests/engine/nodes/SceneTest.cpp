/*
 * Checks a fresh scene's size, box and kind name, then runs it through the shared director to see
 * that a child layer enters and leaves with it.
 */
#include "engine/nodes/Scene.h"

#include "engine/core/Director.h"
#include "engine/nodes/Layer.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Scene, IsADesignSizedContainerAtTheOrigin)
{
    Director::shared().reset();
    Scene* scene = Scene::create();
    EXPECT_EQ(scene->getContentSize(), Size(800, 480));
    EXPECT_EQ(scene->getBoundingBox(), Rect(0, 0, 800, 480));
    EXPECT_STREQ(scene->getKindName(), "scene");

    // Children added before the scene runs enter with it, once.
    RefPtr<Layer> layer(Layer::create());
    scene->addChild(layer.get());
    EXPECT_FALSE(layer->isRunning());
    Director::shared().runWithScene(scene);
    Director::shared().mainLoopStep(1.0f / 60);
    EXPECT_TRUE(layer->isRunning());
    // The RefPtr keeps the layer alive past the reset, so its state can still be asked for.
    Director::shared().reset();
    EXPECT_FALSE(layer->isRunning());
}
