#pragma once
// The story prologue: the text types itself out a few characters per tick
// to the typewriter sound, then character selection follows. It can be
// skipped at any time.
#include "engine/nodes/Layer.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {
class Scene;
namespace ui {
class Label;
}
}

class InterludeUIScene : public engine::Layer {
public:
    static constexpr const char* kLayoutFile = "action/InterludeUI.json";
    static constexpr const char* kTextFile = "action/Interlude.plist";
    static constexpr const char* kTextKey = "interlude";
    // The reveal buffer holds at most this many bytes of text.
    static constexpr std::size_t kMaxTextBytes = 1023;
    static constexpr float kTickSeconds = 0.1f;

    ENGINE_CREATE_FUNC(InterludeUIScene)
    // A new scene holding a new prologue (autoreleased), or null.
    static engine::Scene* scene();

    bool init() override;
    const char* getKindName() const override { return "InterludeUIScene"; }
    void onExit() override;

    // One typewriter tick.
    void rollText(float dt);
    // "tiaoguo": skip to character selection (touch ended only).
    void buttonClicked(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    // Character selection, entered the way the prologue leads there.
    void changeScene();

    const std::string& getText() const { return _text; }
    int getStepCounter() const { return _step; }

protected:
    InterludeUIScene() = default;

private:
    engine::ui::Label* _textLabel = nullptr;   // inside the layout tree
    engine::ui::Widget* _skipButton = nullptr;  // inside the layout tree
    std::string _text;
    int _step = 1;
    bool _finishing = false;
    bool _left = false;
};
