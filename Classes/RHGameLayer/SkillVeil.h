#pragma once
// The darkening shown while a skill is announced: black at 170 of 255,
// added to the tile map. It covers the whole map (and never less than the
// 1300 × 800 the art was laid out for), so the screen is dimmed edge to edge
// wherever the camera stands.
#include "engine/base/Geometry.h"

namespace engine {
class LayerColor;
}

namespace skillveil {

constexpr int kTag = 13;  // tag and z-order in the tile map
constexpr float kMinWidth = 1300;
constexpr float kMinHeight = 800;

engine::Size sizeFor(const engine::Size& mapSize);
// A new autoreleased veil for a map of that size, at the map's origin.
engine::LayerColor* create(const engine::Size& mapSize);

} // namespace skillveil
