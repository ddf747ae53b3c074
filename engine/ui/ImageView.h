#pragma once
// A picture. Without an explicit size it takes the picture's size; with one
// (setSize, or a size in the layout) the picture is stretched to it.
#include "engine/nodes/Sprite.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetPicture.h"

namespace engine {
namespace ui {

class ImageView : public Widget {
public:
    ENGINE_CREATE_FUNC(ImageView)
    const char* getKindName() const override { return "image"; }

    // Replaces the picture; a missing one leaves the widget empty (logged by
    // the cache). Keeps an explicit size, otherwise takes the new picture's.
    void loadTexture(const std::string& name, TextureSource source = TextureSource::File);
    const std::string& getTextureName() const { return _textureName; }
    bool hasTexture() const { return static_cast<bool>(_sprite); }

    // An explicit size the picture is stretched to.
    void setSize(const Size& size);
    void setContentSize(const Size& size) override;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void describe(nlohmann::json& out) const override;

protected:
    ImageView() = default;

private:
    RefPtr<Sprite> _sprite;
    std::string _textureName;
    bool _explicitSize = false;
};

} // namespace ui
} // namespace engine
