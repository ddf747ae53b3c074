#include "menus/DuiGouEffect.h"

bool DuiGouEffect::init() { return engine::Layer::init(); }
void DuiGouEffect::onEnter() { engine::Layer::onEnter(); }
void DuiGouEffect::show() {}
void DuiGouEffect::changeTex(engine::Node*, void*) {}
