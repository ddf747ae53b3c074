#pragma once
// The layer at the root of every battle: builds the stage layer, the
// joystick and the four action buttons (and in story mode the dialogue on
// top), relays HUD updates and control switches from the stage layer, and
// hands the end of a stage to the result screen.
#include "engine/nodes/Layer.h"

namespace engine {
class Scene;
}
class HButton;
class HRocker;
class MainUILayer;
class SceneLayer;

// Tags of the battle layer's children; the control switches find the
// controls by them.
namespace BattleTag {
constexpr int kSceneLayer = 0;
constexpr int kHud = 1;
constexpr int kRocker = 2;
constexpr int kFireButton = 3;
constexpr int kJumpButton = 4;
constexpr int kCastButton = 5;
constexpr int kSkillButton = 6;
}

class GameMainScene : public engine::Layer {
public:
    // A new scene holding a new battle layer; null, logged, when the battle
    // cannot be built (an unknown stage, a damaged map).
    static engine::Scene* scene();
    ENGINE_CREATE_FUNC(GameMainScene)
    ~GameMainScene() override;
    bool init() override;
    const char* getKindName() const override { return "GameMainScene"; }
    void onExit() override;
    void keyBackClicked() override;

    // The running battle's stage layer (null outside a battle).
    static SceneLayer* getSceneLayer();
    SceneLayer* getMySceneLayer() const { return _mySceneLayer; }

    // Kinds: 0 lives, 1 throwables left, 2 rounds in the magazine.
    void updateUIData(int value, int kind);
    // The last value relayed for a kind (-1 before any).
    int getUIValue(int kind) const;
    void setMyControlEnble(bool enable);
    void resetskillProgress();
    void setSkillButtonTouch(bool touch);
    void setSkillProgressPersent(int percent);
    void gameOver(int state);

    HRocker* getRocker() const;
    HButton* getButton(int tag) const;
    MainUILayer* getHud() const { return _hud; }

protected:
    GameMainScene() = default;

private:
    SceneLayer* _mySceneLayer = nullptr;  // child
    MainUILayer* _hud = nullptr;          // child once the HUD exists
    int _uiValues[3] = {-1, -1, -1};
};

// The running stage layer; set while a battle layer is built and on stage.
extern SceneLayer* _sl;
