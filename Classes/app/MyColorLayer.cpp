/*
 * Covers the whole window with black at alpha 158 of 255, about 62% opaque.
 */
#include "app/MyColorLayer.h"

#include "engine/core/Director.h"

bool MyColorLayer::init()
{
    const engine::Size window = engine::Director::shared().getWinSize();
    return initWithColor(engine::Color4B(0, 0, 0, 158), window.width, window.height);
}
