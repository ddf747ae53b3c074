#pragma once
// The name-entry panel of network mode, opened over the mode hub while the
// player has no ranking name yet. A name of 1 to 11 bytes is saved to the
// profile and leads on to character selection; "shutdown" just closes it.
// Its parent is the hub that opened it, whose buttons it switches back on.
#include "engine/nodes/Layer.h"
#include "engine/ui/Widget.h"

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

    // Whether a name can be registered: 1 to kMaxNameBytes bytes.
    static bool isAcceptableName(const std::string& name);

protected:
    RegisterLayer() = default;

private:
    void enableParent();

    bool _built = false;
    engine::ui::Widget* _textField = nullptr;  // owned by the UI layer
};
