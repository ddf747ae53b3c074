#pragma once
// The story dialogue before a stage: slides in, shows the stage's lines one
// by one with the speaker's picture, and when the last line is dismissed
// places the player, spawns the first wave and starts the battle. Until the
// slide ends touches pass through to the controls below.
#include "engine/nodes/Layer.h"

#include <string>
#include <vector>

namespace engine {
namespace ui {
class ImageView;
class Label;
class UILayer;
}
}
class StageData;

class TalkLayer : public engine::Layer {
public:
    static constexpr float kSlideSeconds = 0.5f;

    ENGINE_CREATE_FUNC(TalkLayer)
    bool init() override;
    const char* getKindName() const override { return "TalkLayer"; }
    void onEnter() override;
    void onExit() override;

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentToWorld) override;

    virtual StageData* getMyStage() const { return _stage; }
    virtual void setMyStage(StageData* stage) { _stage = stage; }

    int getLineIndex() const { return _lineIndex; }
    bool acceptsTouches() const { return _acceptTouches; }
    const std::string& getShownText() const { return _shownText; }
    const std::string& getShownSpeakerPicture() const { return _shownPicture; }

protected:
    TalkLayer() = default;

private:
    void buildView();
    void showLine(std::size_t index);
    void finishDialogue();

    engine::ui::Label* _text = nullptr;        // in the view
    engine::ui::ImageView* _speaker = nullptr; // in the view
    int _lineIndex = 0;
    bool _acceptTouches = false;
    StageData* _stage = nullptr;  // owned by its manager
    std::vector<std::string> _talkIds;
    std::string _shownText;
    std::string _shownPicture;
    bool _started = false;
    bool _finished = false;
};
