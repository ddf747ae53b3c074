#include "menus/GunChooseLayer.h"

GunChooseLayer::~GunChooseLayer() = default;

bool GunChooseLayer::init()
{
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);
    return true;
}

void GunChooseLayer::onEnter()
{
    engine::Layer::onEnter();
    if (!_built) buildAll();
}

void GunChooseLayer::buildAll() { _built = true; }
void GunChooseLayer::disProps(int) {}
void GunChooseLayer::changeTex(int) {}
void GunChooseLayer::changeSkillTex(int) {}
void GunChooseLayer::setMapFlagAndChangeTex() {}
void GunChooseLayer::setChildEnbled(bool) {}
void GunChooseLayer::setGuideButton(bool) {}
void GunChooseLayer::unlockWeapon() {}
void GunChooseLayer::addGunClickArrow() {}
void GunChooseLayer::lgClicked(engine::ui::Widget*, engine::ui::TouchEventType) {}
void GunChooseLayer::sgClicked(engine::ui::Widget*, engine::ui::TouchEventType) {}
void GunChooseLayer::slClicked(engine::ui::Widget*, engine::ui::TouchEventType) {}
void GunChooseLayer::weaponClicked(engine::ui::Widget*, engine::ui::TouchEventType) {}
void GunChooseLayer::goImprove(engine::ui::Widget*, engine::ui::TouchEventType) {}
void GunChooseLayer::goNext(engine::ui::Widget*, engine::ui::TouchEventType) {}
void GunChooseLayer::goBack(engine::ui::Widget*, engine::ui::TouchEventType) {}
void GunChooseLayer::goSet(engine::ui::Widget*, engine::ui::TouchEventType) {}
void GunChooseLayer::mapClicked(engine::ui::Widget*, engine::ui::TouchEventType) {}
void GunChooseLayer::moveLeft(engine::Node*, void*) {}
void GunChooseLayer::moveRight(engine::Node*, void*) {}
void GunChooseLayer::moveNext(engine::Node*, void*) {}
void GunChooseLayer::stageBack(engine::Node*, void*) {}
void GunChooseLayer::playDong(engine::Node*, void*) {}
void GunChooseLayer::playEquipSound(engine::Node*, void*) {}
void GunChooseLayer::setMoveFlag(engine::Node*, void*) {}
void GunChooseLayer::changeScene(engine::Node*, void*) {}
void GunChooseLayer::addMapArrow(engine::Node*, void*) {}
void GunChooseLayer::addNextArrow(engine::Node*, void*) {}
void GunChooseLayer::addGunArrow(engine::Node*, void*) {}
void GunChooseLayer::keyBackClicked() {}
