#include "menus/WeaponImproveLayer.h"

WeaponImproveLayer::~WeaponImproveLayer() = default;

bool WeaponImproveLayer::init()
{
    return engine::Layer::init();
}

void WeaponImproveLayer::onEnter()
{
    engine::Layer::onEnter();
    if (!_built) buildAll();
}

void WeaponImproveLayer::buildAll() { _built = true; }
void WeaponImproveLayer::changeTex(int) {}
void WeaponImproveLayer::improve(engine::ui::Widget*, engine::ui::TouchEventType) {}
void WeaponImproveLayer::shutDown(engine::ui::Widget*, engine::ui::TouchEventType) {}
void WeaponImproveLayer::playDong(engine::Node*, void*) {}
void WeaponImproveLayer::disPear(engine::Node*, void*) {}
void WeaponImproveLayer::close() {}
