/*
 * Builds the veil, with each side held to its own minimum.
 */
#include "RHGameLayer/SkillVeil.h"

#include "engine/nodes/Layer.h"

#include <algorithm>

namespace skillveil {

engine::Size sizeFor(const engine::Size& mapSize)
{
    // A 1000 × 900 map gives 1300 × 900.
    return engine::Size(std::max(kMinWidth, mapSize.width), std::max(kMinHeight, mapSize.height));
}

engine::LayerColor* create(const engine::Size& mapSize)
{
    const engine::Size size = sizeFor(mapSize);
    return engine::LayerColor::create(engine::Color4B(0, 0, 0, 170), size.width, size.height);
}

} // namespace skillveil
