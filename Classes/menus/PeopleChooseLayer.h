#pragma once
// Character selection for all three game modes: the wheel on the left, the
// current character's picture, skill, stars and bars on the right. Next goes
// on (weapon selection, or the challenge list) or opens the buy panel for a
// locked character; Home returns to the mode-selection hub.
#include "engine/base/Array.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Layer.h"

namespace engine {
class Scene;
}
#include "engine/ui/Widget.h"

class CircleLayer;

class PeopleChooseLayer : public engine::Layer {
public:
    static constexpr const char* kLayoutFile = "peoplechoose_1.json";
    static constexpr int kWheelTag = 0;
    static constexpr int kArrowTag = 1000;
    static constexpr int kNetworkMode = 2;
    static constexpr const char* kRankingOnlyInNetworkMode = "排行只在网络模式中开放";
    // The buy panel, while it is open.
    static constexpr int kPanelTag = 500;

    ENGINE_CREATE_FUNC(PeopleChooseLayer)
    ~PeopleChooseLayer() override;
    bool init() override;
    const char* getKindName() const override { return "PeopleChooseLayer"; }

    // A scene holding a new instance (no entry flag set).
    static engine::Scene* scene();

    void onEnter() override;
    void onExit() override;
    void buildAll();

    // Fills the right half with the character of that id.
    void setCurText(int characterId);
    // 1–4 show that many stars; any other count shows all five.
    void setStarOn(int count);
    // Touch-enables Next and the wheel (the buy panel calls it on closing).
    void setNextEnble(bool enabled);
    void setModelTex(bool visible);
    void showModelTex();

    // Button handlers (touch ended only).
    void goNextScene(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void goBack(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void goRange(engine::ui::Widget* sender, engine::ui::TouchEventType type);

    // Action callbacks of the exit sequences.
    void playDong(engine::Node* node, void* data);
    void moveBack(engine::Node* node, void* data);
    void setMoveFlag(engine::Node* node, void* data);
    void changeScene(engine::Node* node, void* data);
    void gotoChallenge(engine::Node* node, void* data);
    void goLastScene(engine::Node* node, void* data);

    // Entry flags, set by the opener before the layer enters the stage.
    virtual int getMyFlag() const { return _myFlag; }
    virtual void setMyFlag(int flag) { _myFlag = flag; }
    virtual int getMySecondFlag() const { return _mySecondFlag; }
    virtual void setMySecondFlag(int flag) { _mySecondFlag = flag; }

    void keyBackClicked() override;

    bool isMoving() const { return _moving; }
    CircleLayer* getWheel() const;
    engine::ui::Widget* getRootWidget() const { return _root.get(); }

protected:
    PeopleChooseLayer() = default;

private:
    engine::ui::Widget* widgetAt(const char* path) const;
    void runExitSequence(void (PeopleChooseLayer::*last)(engine::Node*, void*));

    int _myFlag = 0;
    int _mySecondFlag = 0;
    bool _moving = false;
    bool _leaving = false;  // an exit sequence has started
    bool _guide = false;
    bool _built = false;
    bool _modelVisible = true;
    engine::RefPtr<engine::ui::Widget> _root;
    engine::RefPtr<engine::Array> _stars;
};
