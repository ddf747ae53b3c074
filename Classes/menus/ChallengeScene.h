#pragma once
// The challenge list of challenge mode: one row per challenge with its name,
// description and best record. A tap selects a row (its gold frame shows and
// the challenge's map and stage go to GameData); Next starts challenge 0 in
// the battle at once and sends challenges 1 and 2 through weapon selection.
#include "engine/nodes/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class Scene;
namespace ui {
class ScrollView;
}
}

class ChallengeScene : public engine::Layer {
public:
    static constexpr const char* kLayoutFile = "challenge.json";
    static constexpr const char* kCellLayoutFile = "challenge_1.json";
    static constexpr const char* kPickAChallenge = "请先选择一个挑战";

    ENGINE_CREATE_FUNC(ChallengeScene)
    // A new scene holding a new challenge list (autoreleased), or null.
    static engine::Scene* scene();

    bool init() override;
    const char* getKindName() const override { return "ChallengeScene"; }
    void onEnter() override;

    // The character's picture, the opening animation and the Home button.
    void showView();
    // One row per challenge, ascending id, stacked from the bottom.
    void fillContent();

    // Row tap (touch ended).
    void buttonClicked(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    // Next (touch ended).
    void goNext(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    // Home (touch ended): the closing animation, then character selection.
    void goHome(engine::ui::Widget* sender, engine::ui::TouchEventType type);

    // Action callbacks. playDong's data is 1 for "close", 0 for "open".
    void playDong(engine::Node* node, void* data);
    void setMoveFlag(engine::Node* node, void* data);
    void changeScene(engine::Node* node, void* data);

    int getchalId() const { return _chalId; }
    void setchalId(int chalId) { _chalId = chalId; }

    bool isMoving() const { return _moving; }
    engine::ui::Widget* getSelectedCell() const { return _selectedCell; }

protected:
    ChallengeScene() = default;

private:
    int _chalId = -1;
    bool _moving = false;
    bool _filled = false;
    bool _leaving = false;  // Home was pressed; the scene is about to change
    engine::ui::Widget* _selectedCell = nullptr;  // inside the list, owned by it
    engine::ui::Widget* _root = nullptr;          // owned by the UI layer
    engine::ui::Widget* _homeButton = nullptr;
    engine::ui::Widget* _nextButton = nullptr;
    engine::ui::ScrollView* _list = nullptr;
    engine::ui::Widget* _player = nullptr;
};
