#include "menus/ShopLayer.h"

#include "engine/nodes/Scene.h"

ShopLayer::~ShopLayer() = default;
bool ShopLayer::init() { return engine::Layer::init(); }
engine::Scene* ShopLayer::scene()
{
    engine::Scene* scene = engine::Scene::create();
    ShopLayer* layer = create();
    if (scene && layer) scene->addChild(layer);
    return scene;
}
void ShopLayer::onEnter() { engine::Layer::onEnter(); }
void ShopLayer::onExit() { engine::Layer::onExit(); }
void ShopLayer::buildAll() {}
void ShopLayer::display(int) {}
void ShopLayer::checkButtonState(float) {}
void ShopLayer::buttonClicked(engine::ui::Widget*, engine::ui::TouchEventType) {}
void ShopLayer::weaponClicked(engine::ui::Widget*, engine::ui::TouchEventType) {}
void ShopLayer::setChildEnbled(bool) {}
void ShopLayer::unlockWeapon() {}
void ShopLayer::moveDown(engine::Node*, void*) {}
void ShopLayer::resetMoveFlag(engine::Node*, void*) { setMoveFlag(false); }
void ShopLayer::keyBackClicked() {}
int ShopLayer::getSelectedTab() const { return 0; }
engine::ui::Widget* ShopLayer::tabWidget(int) const { return nullptr; }
