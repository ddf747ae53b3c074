#include "menus/SettingLayer.h"

bool SettingLayer::init() { return engine::Layer::init(); }
void SettingLayer::onEnter() { engine::Layer::onEnter(); }
void SettingLayer::buildAll() {}
void SettingLayer::checkState() {}
void SettingLayer::setMuClicked(engine::ui::Widget*, engine::ui::TouchEventType) {}
void SettingLayer::setSuClicked(engine::ui::Widget*, engine::ui::TouchEventType) {}
void SettingLayer::setVbClicked(engine::ui::Widget*, engine::ui::TouchEventType) {}
void SettingLayer::shutDown(engine::ui::Widget*, engine::ui::TouchEventType) {}
void SettingLayer::playDong(engine::Node*, void*) {}
void SettingLayer::changeScene(engine::Node*, void*) {}
