#pragma once
// A box with a mark. A tap that ends over it flips the state and tells the
// state listener.
#include "engine/nodes/Sprite.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetPicture.h"

#include <functional>

namespace engine {
namespace ui {

class CheckBox : public Widget {
public:
    using StateListener = std::function<void(CheckBox* sender, bool selected)>;

    ENGINE_CREATE_FUNC(CheckBox)
    bool init() override;
    const char* getKindName() const override { return "checkBox"; }

    // Empty names leave a picture out; missing variants fall back to the
    // plain box and mark.
    void loadTextures(const std::string& background, const std::string& backgroundSelected,
                      const std::string& cross, const std::string& backgroundDisabled,
                      const std::string& crossDisabled, TextureSource source = TextureSource::File);
    // One picture at a time, each from its own source (a file or a sheet frame).
    void loadTextureBackGround(const std::string& name, TextureSource source = TextureSource::File);
    void loadTextureBackGroundSelected(const std::string& name, TextureSource source = TextureSource::File);
    void loadTextureFrontCross(const std::string& name, TextureSource source = TextureSource::File);
    void loadTextureBackGroundDisabled(const std::string& name, TextureSource source = TextureSource::File);
    void loadTextureFrontCrossDisabled(const std::string& name, TextureSource source = TextureSource::File);

    // Does not call the listener.
    void setSelectedState(bool selected) { _selected = selected; }
    bool getSelectedState() const { return _selected; }
    void addEventListener(StateListener listener) { _stateListener = std::move(listener); }

    void touchEnded(const Vec2& worldPoint) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void describe(nlohmann::json& out) const override;

protected:
    CheckBox() = default;

private:
    RefPtr<Sprite> _background;
    RefPtr<Sprite> _backgroundSelected;
    RefPtr<Sprite> _cross;
    RefPtr<Sprite> _backgroundDisabled;
    RefPtr<Sprite> _crossDisabled;
    bool _selected = false;
    StateListener _stateListener;
};

} // namespace ui
} // namespace engine
