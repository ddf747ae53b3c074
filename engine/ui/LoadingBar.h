/*
 * Keeps the picture, percentage and fill side as separate state and combines them only when
 * drawing, so they can be set in any order.
 */
#pragma once
// A bar picture shown from one side up to a percentage.
#include "engine/nodes/Sprite.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetPicture.h"
#include "engine/formats/layout/LayoutData.h"

namespace engine {
namespace ui {

using BarDirection = layout::BarDirection;

class LoadingBar : public Widget {
public:
    ENGINE_CREATE_FUNC(LoadingBar)
    const char* getKindName() const override { return "loadingBar"; }

    // Takes the new picture's size; if loading yields no picture, the widget keeps its previous
    // size and draws nothing.
    void loadTexture(const std::string& name, TextureSource source = TextureSource::File);
    // Clamped to 0–100.
    void setPercent(float percent);
    float getPercent() const { return _percent; }
    void setDirection(BarDirection direction) { _direction = direction; }
    BarDirection getDirection() const { return _direction; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void describe(nlohmann::json& out) const override;

protected:
    LoadingBar() = default;

private:
    RefPtr<Sprite> _bar;
    // The uncropped texture rectangle, kept apart because draw() narrows the one held by _bar.
    Rect _fullRect;
    float _percent = 0;
    BarDirection _direction = BarDirection::LeftToRight;
};

} // namespace ui
} // namespace engine
