#include "menus/BuyEnsureLayer.h"

bool BuyEnsureLayer::init() { return engine::LayerColor::initWithColor(engine::Color4B(128, 128, 128, 128), 800, 480); }
void BuyEnsureLayer::setMyText(const char*) {}
void BuyEnsureLayer::buttonClicked(engine::ui::Widget*, engine::ui::TouchEventType) {}
