#pragma once
// The end of a challenge: the best and the new result, the coins earned and
// the rank, or the failure layout. After a second a touch leaves for the
// mode selection.
#include "engine/nodes/Layer.h"

namespace engine {
class Armature;
class Scene;
}

class ChallengeOverLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(ChallengeOverLayer)

    bool init() override;
    const char* getKindName() const override { return "ChallengeOverLayer"; }

    virtual int getChaFlag() const { return _chaFlag; }
    virtual void setChaFlag(int value) { _chaFlag = value; }
    void setVectory(bool victory) { _victory = victory; }
    bool isVictory() const { return _victory; }
    void setReward(int reward) { _reward = reward; }
    int getReward() const { return _reward; }
    void setHisTime(int value) { _hisTime = value; }
    int getHisTime() const { return _hisTime; }
    void setNewTime(int value) { _newTime = value; }
    int getNewTime() const { return _newTime; }
    bool canTouch() const { return _canTouch; }
    engine::Armature* getRankArmature() const { return _rank; }

    void onEnter() override;
    // The rank by the challenge being played (challenge mode only).
    void playSAction();

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

protected:
    ChallengeOverLayer() = default;

private:
    void buildVictory();

    int _chaFlag = -1;
    int _hisTime = 0;
    int _newTime = 0;
    bool _victory = false;
    bool _canTouch = false;
    int _reward = 0;
    engine::Armature* _rank = nullptr;
    bool _built = false;
};
