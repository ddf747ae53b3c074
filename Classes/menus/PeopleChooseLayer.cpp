#include "menus/PeopleChooseLayer.h"

#include "engine/nodes/Scene.h"
#include "menus/CircleLayer.h"

PeopleChooseLayer::~PeopleChooseLayer() = default;
bool PeopleChooseLayer::init() { return engine::Layer::init(); }
engine::Scene* PeopleChooseLayer::scene()
{
    engine::Scene* scene = engine::Scene::create();
    PeopleChooseLayer* layer = create();
    if (scene && layer) scene->addChild(layer);
    return scene;
}
void PeopleChooseLayer::onEnter() { engine::Layer::onEnter(); }
void PeopleChooseLayer::onExit() { engine::Layer::onExit(); }
void PeopleChooseLayer::buildAll() {}
void PeopleChooseLayer::setCurText(int) {}
void PeopleChooseLayer::setStarOn(int) {}
void PeopleChooseLayer::setNextEnble(bool) {}
void PeopleChooseLayer::setModelTex(bool visible) { _modelVisible = visible; }
void PeopleChooseLayer::showModelTex() { setModelTex(true); }
void PeopleChooseLayer::goNextScene(engine::ui::Widget*, engine::ui::TouchEventType) {}
void PeopleChooseLayer::goBack(engine::ui::Widget*, engine::ui::TouchEventType) {}
void PeopleChooseLayer::goRange(engine::ui::Widget*, engine::ui::TouchEventType) {}
void PeopleChooseLayer::playDong(engine::Node*, void*) {}
void PeopleChooseLayer::moveBack(engine::Node*, void*) {}
void PeopleChooseLayer::setMoveFlag(engine::Node*, void*) { _moving = false; }
void PeopleChooseLayer::changeScene(engine::Node*, void*) {}
void PeopleChooseLayer::gotoChallenge(engine::Node*, void*) {}
void PeopleChooseLayer::goLastScene(engine::Node*, void*) {}
void PeopleChooseLayer::keyBackClicked() {}
CircleLayer* PeopleChooseLayer::getWheel() const { return dynamic_cast<CircleLayer*>(getChildByTag(kWheelTag)); }
engine::ui::Widget* PeopleChooseLayer::widgetAt(const char*) const { return nullptr; }
void PeopleChooseLayer::runExitSequence(void (PeopleChooseLayer::*)(engine::Node*, void*)) {}
