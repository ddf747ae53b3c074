#include "menus/SkillEffect.h"

bool SkillEffect::init() { return initWithColor(engine::Color4B(0, 0, 0, 0), kSize, kSize); }
void SkillEffect::onEnter() { engine::LayerColor::onEnter(); }
void SkillEffect::show() {}
