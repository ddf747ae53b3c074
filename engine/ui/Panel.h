#pragma once
// A rectangle that holds widgets, optionally filled with a colour or a
// stretched picture and optionally clipping its children to its box.
#include "engine/base/Color.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetPicture.h"

namespace engine {
namespace ui {

class Panel : public Widget {
public:
    ENGINE_CREATE_FUNC(Panel)
    bool init() override;
    const char* getKindName() const override { return "panel"; }

    void setBackgroundColor(const Color3B& color);
    void setBackgroundColorOpacity(std::uint8_t opacity) { _backgroundOpacity = opacity; }
    void removeBackgroundColor() { _hasBackgroundColor = false; }
    bool hasBackgroundColor() const { return _hasBackgroundColor; }
    const Color3B& getBackgroundColor() const { return _backgroundColor; }
    std::uint8_t getBackgroundColorOpacity() const { return _backgroundOpacity; }

    // Stretched over the panel's size.
    void setBackgroundImage(const std::string& name, TextureSource source = TextureSource::File);

    void setClippingEnabled(bool enabled) { _clipping = enabled; }
    bool isClippingEnabled() const override { return _clipping; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void beforeChildrenDraw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void afterChildrenDraw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    Panel() = default;

private:
    bool _hasBackgroundColor = false;
    Color3B _backgroundColor;
    std::uint8_t _backgroundOpacity = 255;
    RefPtr<Sprite> _backgroundImage;
    bool _clipping = false;
    bool _clipPushed = false;
};

} // namespace ui
} // namespace engine
