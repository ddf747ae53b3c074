#include "menus/PurchaseLayer.h"

PurchaseLayer::~PurchaseLayer() = default;
bool PurchaseLayer::init() { return engine::Layer::init(); }
void PurchaseLayer::buildAll() {}
void PurchaseLayer::fillTex(int) {}
void PurchaseLayer::fillPeopleTex(int) {}
void PurchaseLayer::buttonClicked(engine::ui::Widget*, engine::ui::TouchEventType) {}
void PurchaseLayer::shutClicked(engine::ui::Widget*, engine::ui::TouchEventType) {}
void PurchaseLayer::playAction(engine::Node*, void*) {}
void PurchaseLayer::disAppear(engine::Node*, void*) {}
void PurchaseLayer::setChildEnabel(bool) {}
engine::ui::Widget* PurchaseLayer::widgetNamed(const char*) const { return nullptr; }
void PurchaseLayer::showBalance(int) {}
void PurchaseLayer::buyCharacter(int) {}
void PurchaseLayer::buyWeapon(int) {}
void PurchaseLayer::askForShop() {}
