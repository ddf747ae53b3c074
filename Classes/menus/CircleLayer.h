#pragma once
// The endless character wheel on the left half of the character-selection
// screen: two 135 × 615 containers of five frames each, dragged up and down,
// wrapped around so no gap ever shows, and snapped so that one frame rests on
// the selection line. The frame on the line names the current character.
#include "engine/base/Array.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Layer.h"

class CircleLayer : public engine::Layer {
public:
    // Wheel geometry, in the wheel's own points.
    static constexpr float kBottomMargin = 30.0f;
    static constexpr float kGap = 30.0f;
    static constexpr float kContainerX = 20.0f;
    static constexpr float kContainerWidth = 135.0f;
    static constexpr float kContainerHeight = 615.0f;
    static constexpr float kSnapLineY = 199.5f;
    static constexpr int kFirstContainerTag = 1;
    static constexpr int kSecondContainerTag = 2;
    static constexpr int kHeadTag = 3;
    static constexpr const char* kFramePicture = "kuang.png";

    ENGINE_CREATE_FUNC(CircleLayer)
    ~CircleLayer() override;
    bool init() override;
    const char* getKindName() const override { return "CircleLayer"; }

    // The two containers and the ten frames, from the character list.
    void buildAll();
    // Takes the frame whose centre sits exactly on the snap line as myCurTag.
    void checkMyTag();
    // End of a drag move: snaps the chosen frame onto the line.
    void renewal(engine::Node* node, void* data);

    virtual int getMyCurTag() const { return _myCurTag; }
    virtual void setMyCurTag(int tag) { _myCurTag = tag; }
    void setCanTouch(bool canTouch) { _canTouch = canTouch; }
    bool getCanTouch() const { return _canTouch; }
    // The frame the wheel will snap to next (−1 before any frame passed the band).
    int getChosenTag() const { return _chosenTag; }

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    void update(float dt) override;

    // Only the left half of the screen shows the wheel.
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentToWorld) override;
    void beforeDraw(engine::Renderer& renderer);
    void afterDraw(engine::Renderer& renderer);

    engine::Array* getContainers() const { return _containers.get(); }
    engine::Array* getFrames() const { return _frames.get(); }

protected:
    CircleLayer() = default;

private:
    engine::Node* container(int tag) const;
    void wrapContainers();

    engine::RefPtr<engine::Array> _containers;
    engine::RefPtr<engine::Array> _frames;
    engine::Vec2 _lastPoint;
    float _bottomMargin = kBottomMargin;
    float _gap = kGap;
    float _containerX = kContainerX;
    int _candidateATag = -1;
    float _candidateADistance = 0;
    int _candidateBTag = -1;
    float _candidateBDistance = 0;
    int _chosenTag = -1;
    int _myCurTag = -1;
    bool _canTouch = true;
    bool _touchRegistered = false;
};
