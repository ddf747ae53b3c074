#include "menus/AboutLayer.h"

#include "engine/nodes/Scene.h"

engine::Scene* AboutLayer::scene()
{
    AboutLayer* layer = AboutLayer::create();
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    if (scene) scene->addChild(layer);
    return scene;
}

bool AboutLayer::init() { return engine::Layer::init(); }
void AboutLayer::onEnter() { engine::Layer::onEnter(); }
void AboutLayer::buildAll() {}
void AboutLayer::pageViewCallBack(engine::ui::PageView*) {}
void AboutLayer::buttonClicked(engine::ui::Widget*, engine::ui::TouchEventType) {}
void AboutLayer::keyBackClicked() {}
void AboutLayer::showCounter() {}
