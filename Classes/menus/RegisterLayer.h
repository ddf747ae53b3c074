#pragma once
// The name-entry panel of network mode, opened over the mode hub while the
// player has no ranking name yet. A name of 1 to 11 bytes is saved to the
// profile and leads on to character selection; "shutdown" just closes it.
// Its parent is the hub that opened it, whose buttons it switches back on.
#include "engine/nodes/Layer.h"
#include "engine/ui/Widget.h"

#include <string>

class RegisterLayer : public engine::Layer {
public:
    static constexpr const char* kLayoutFile = "setName.json";
    // Longest name in bytes (UTF-8: three per Chinese character).
    static constexpr int kMaxNameBytes = 11;

    ENGINE_CREATE_FUNC(RegisterLayer)
    bool init() override;
    const char* getKindName() const override { return "RegisterLayer"; }
    void onEnter() override;

    void buildAll();
    // "shutdown" (tag 0) and "queren" (tag 1), touch ended.
    void buttonClicked(engine::ui::Widget* sender, engine::ui::TouchEventType type);

    // Whether a name can be registered: 1 to kMaxNameBytes bytes of text
    // (valid UTF-8 without control characters).
    static bool isAcceptableName(const std::string& name);
    // What the panel tells the player about a name it refuses; empty for a
    // name it takes.
    static std::string refusalFor(const std::string& name);
    static constexpr const char* kNoName = "请输入名字";
    static constexpr const char* kNameTooLong = "名字太长：最多11个字母或3个汉字";
    static constexpr const char* kBadCharacter = "名字里有不能使用的字符";
    static constexpr const char* kNotSaved = "名字没能保存，请再试一次";

protected:
    RegisterLayer() = default;

private:
    void enableParent();

    bool _built = false;
    engine::ui::Widget* _textField = nullptr;  // owned by the UI layer
};
