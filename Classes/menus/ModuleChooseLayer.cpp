#include "menus/ModuleChooseLayer.h"

#include "engine/nodes/Scene.h"

engine::Scene* ModuleChooseLayer::scene()
{
    ModuleChooseLayer* layer = ModuleChooseLayer::create();
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    if (scene) scene->addChild(layer);
    return scene;
}

bool ModuleChooseLayer::init()
{
    if (!engine::Layer::init()) return false;
    _buttons = engine::Array::create();
    return true;
}

void ModuleChooseLayer::onEnter() { engine::Layer::onEnter(); }
void ModuleChooseLayer::buildAll() {}
void ModuleChooseLayer::changeScene(engine::ui::Widget*, engine::ui::TouchEventType) {}
void ModuleChooseLayer::setChEnbled(bool) {}
void ModuleChooseLayer::setModelEnable(bool) {}
void ModuleChooseLayer::addModArrow() {}
void ModuleChooseLayer::keyBackClicked() {}
void ModuleChooseLayer::wireButton(engine::ui::Widget*, const char*, const char*, int) {}
void ModuleChooseLayer::offerDailyReward() {}
void ModuleChooseLayer::openRewardPanel(int) {}
