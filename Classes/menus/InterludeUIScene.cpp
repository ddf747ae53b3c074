#include "menus/InterludeUIScene.h"

#include "engine/nodes/Scene.h"

engine::Scene* InterludeUIScene::scene()
{
    InterludeUIScene* layer = InterludeUIScene::create();
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    if (scene) scene->addChild(layer);
    return scene;
}

bool InterludeUIScene::init() { return engine::Layer::init(); }
void InterludeUIScene::onExit() { engine::Layer::onExit(); }
void InterludeUIScene::rollText(float) {}
void InterludeUIScene::buttonClicked(engine::ui::Widget*, engine::ui::TouchEventType) {}
void InterludeUIScene::changeScene() {}
