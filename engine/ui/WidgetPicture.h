#pragma once
// The pictures widgets show: sprites kept outside the node tree (so lookups
// and tags see only what the layout and the game put there), drawn inside the
// widget's box with the widget's displayed colour and opacity.
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <string>

namespace engine {

class Renderer;
class Sprite;

namespace ui {

// Where a picture name is looked up: a picture file through the search
// paths, or a frame of a sheet in the sprite-frame cache.
enum class TextureSource { File, Frame };

// A new sprite, or null (logged by the texture or frame cache) when the
// picture is not there. An empty name gives null without a log line.
RefPtr<Sprite> loadPictureSprite(const std::string& name, TextureSource source);

// Draws the sprite centred in the box; when `stretch` is set, scaled to fill
// it. Null sprites draw nothing.
void drawPictureInBox(Sprite* sprite, Renderer& renderer, const AffineTransform& nodeToWorld, const Size& box,
                      bool stretch, const Color3B& color, std::uint8_t opacity);

// A flat rectangle of colour in node space.
void drawColorRect(Renderer& renderer, const AffineTransform& nodeToWorld, const Rect& rect, const Color4B& color);

} // namespace ui
} // namespace engine
