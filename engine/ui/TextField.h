#pragma once
// A one-line UTF-8 text entry. A tap that ends over its touch area attaches
// it to the engine's text input (TextInput); typed text is appended up to
// the maximum length, counted in characters.
#include "engine/nodes/LabelTTF.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Widget.h"

#include <functional>

namespace engine {
namespace ui {

enum class TextFieldEvent { Attach, Detach, Insert, Delete };

class TextField : public Widget, public TextInputReceiver {
public:
    using EventListener = std::function<void(TextField* sender, TextFieldEvent event)>;

    ENGINE_CREATE_FUNC(TextField)
    ~TextField() override;
    bool init() override;
    const char* getKindName() const override { return "textField"; }

    // Cut to the maximum length (whole characters).
    void setText(const std::string& text) override;
    const std::string& getStringValue() const override { return _text; }
    void setPlaceHolder(const std::string& text) { _placeholder = text; }
    const std::string& getPlaceHolder() const { return _placeholder; }
    void setFontSize(float size) { _renderer->setFontSize(size); }
    float getFontSize() const { return _renderer->getFontSize(); }
    void setFontName(const std::string& name) { _renderer->setFontName(name); }
    const std::string& getFontName() const { return _renderer->getFontName(); }
    // 0: no limit.
    void setMaxLength(int characters);
    int getMaxLength() const { return _maxLength; }
    bool isMaxLengthEnabled() const { return _maxLength > 0; }

    // The touch area, centred on the widget's box; zero means the box.
    void setTouchSize(const Size& size) { _touchSize = size; }
    // The area that opens input: the widget's size unless one was set.
    Size getTouchSize() const
    {
        return _touchSize.width > 0 && _touchSize.height > 0 ? _touchSize : getContentSize();
    }
    bool hitTest(const Vec2& worldPoint) const override;

    void addEventListener(EventListener listener) { _eventListener = std::move(listener); }
    void attachWithIME();
    void detachWithIME();
    bool isAttached() const;

    void touchEnded(const Vec2& worldPoint) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void describe(nlohmann::json& out) const override;

    // TextInputReceiver
    void insertText(const std::string& utf8) override;
    void deleteBackward() override;
    void didDetachFromInput() override;

    // Characters in a UTF-8 text (lead bytes counted).
    static std::size_t characterCount(const std::string& utf8);

protected:
    TextField() = default;

private:
    void sendFieldEvent(TextFieldEvent event);

    std::string _text;
    std::string _placeholder;
    RefPtr<LabelTTF> _renderer;  // kept out of the tree
    int _maxLength = 0;
    Size _touchSize;
    EventListener _eventListener;
};

} // namespace ui
} // namespace engine
