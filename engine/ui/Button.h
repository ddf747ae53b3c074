#pragma once
// A button: a normal, a pressed and a disabled picture, and a title. The
// pressed picture shows while a finger is down on it; the disabled one while
// it is not bright.
#include "engine/base/Color.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetPicture.h"

namespace engine {
namespace ui {

class Button : public Widget {
public:
    ENGINE_CREATE_FUNC(Button)
    bool init() override;
    const char* getKindName() const override { return "button"; }

    // Empty names leave that picture out; a missing pressed or disabled
    // picture falls back to the normal one (dimmed by kDimmed when disabled).
    static constexpr float kDimmed = 0.45f;
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureSource source = TextureSource::File);
    void loadTextureNormal(const std::string& name, TextureSource source = TextureSource::File);
    void loadTexturePressed(const std::string& name, TextureSource source = TextureSource::File);
    void loadTextureDisabled(const std::string& name, TextureSource source = TextureSource::File);
    const std::string& getNormalTextureName() const { return _normalName; }

    void setTitleText(const std::string& text);
    const std::string& getTitleText() const { return _title->getString(); }
    void setTitleFontSize(float size) { _title->setFontSize(size); }
    float getTitleFontSize() const { return _title->getFontSize(); }
    void setTitleFontName(const std::string& name) { _title->setFontName(name); }
    const std::string& getTitleFontName() const { return _title->getFontName(); }
    void setTitleColor(const Color3B& color) { _titleColor = color; }
    const Color3B& getTitleColor() const { return _titleColor; }

    // An explicit size the pictures are stretched to.
    void setSize(const Size& size);
    void setContentSize(const Size& size) override;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void describe(nlohmann::json& out) const override;

    // The picture that would be drawn now ("normal", "pressed", "disabled").
    const char* currentLook() const;

protected:
    Button() = default;

private:
    Sprite* currentSprite() const;

    RefPtr<Sprite> _normal;
    RefPtr<Sprite> _pressed;
    RefPtr<Sprite> _disabled;
    std::string _normalName;
    RefPtr<LabelTTF> _title;  // kept out of the tree
    Color3B _titleColor;
    bool _explicitSize = false;
};

} // namespace ui
} // namespace engine
