/*
 * Alpha 0 leaves the grey fill unseen and keeps just the box.
 */
#include "app/BaseLayer.h"

bool BaseLayer::init()
{
    return initWithColor(engine::Color4B(128, 128, 128, 0), 135, 615);
}
