#pragma once
// The achievement list reached from the mode hub. It only displays: every
// shown achievement with its name, description and a finished or unfinished
// mark; achievements are completed elsewhere.
#include "engine/nodes/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class Scene;
namespace ui {
class ScrollView;
}
}

class AchievementScene : public engine::Layer {
public:
    static constexpr const char* kLayoutFile = "achievement.json";
    static constexpr const char* kRowLayoutFile = "achievement_1.json";

    ENGINE_CREATE_FUNC(AchievementScene)
    // A new scene holding a new achievement list (autoreleased), or null.
    static engine::Scene* scene();

    bool init() override;
    const char* getKindName() const override { return "AchievementScene"; }
    void onEnter() override;

    // Loads the layout and wires its buttons.
    void initUIView();
    // One row per listed achievement, the first at the bottom.
    void disAchievement();

    // Home (touch ended): the closing animation, then the mode hub.
    void onReturnBackMenuButton(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    // "SetButton": only a debug line.
    void onSetingButton(engine::ui::Widget* sender, engine::ui::TouchEventType type);

    // Action callbacks.
    void playAction(engine::Node* node, void* data);
    void setMoveFlag(engine::Node* node, void* data);
    void goBack(engine::Node* node, void* data);

    // The back key: the exit confirmation.
    void keyBackClicked() override;

    bool isMoving() const { return _moving; }

protected:
    AchievementScene() = default;

private:
    bool _moving = false;
    bool _built = false;
    bool _leaving = false;  // Home was pressed; the scene is about to change
    engine::ui::Widget* _root = nullptr;  // owned by the UI layer
    engine::ui::ScrollView* _list = nullptr;
    engine::ui::Widget* _homeButton = nullptr;
    engine::ui::Widget* _setButton = nullptr;
};
