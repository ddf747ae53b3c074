#include "menus/RangeLayer.h"

#include "engine/nodes/Scene.h"

engine::Scene* RangeLayer::scene()
{
    engine::Scene* scene = engine::Scene::create();
    RangeLayer* layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

bool RangeLayer::init() { return engine::Layer::init(); }
void RangeLayer::onEnter() { engine::Layer::onEnter(); }
void RangeLayer::buildAll() {}
void RangeLayer::buttonClicked(engine::ui::Widget*, engine::ui::TouchEventType) {}
void RangeLayer::showRow(engine::Dictionary*, int, bool) {}
