#include "menus/ArrowEffect.h"

bool ArrowEffect::init() { return engine::Layer::init(); }
void ArrowEffect::onEnter() { engine::Layer::onEnter(); }
void ArrowEffect::show() {}
