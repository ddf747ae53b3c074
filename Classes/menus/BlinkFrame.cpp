#include "menus/BlinkFrame.h"

bool BlinkFrame::init() { return initWithColor(engine::Color4B(0, 0, 0, 0), kWidth, kHeight); }
void BlinkFrame::onEnter() { engine::LayerColor::onEnter(); }
void BlinkFrame::show() {}
