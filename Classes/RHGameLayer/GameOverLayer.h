#pragma once
// The end of a story or network battle, won or lost: the stage picture, the
// verdict layout, the saved progress, the rank with its coins, one tally per
// enemy of the stage and one skull per life lost. A touch leaves for the
// weapon selection.
#include "engine/base/Array.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Layer.h"

#include <string>

namespace engine {
class Armature;
class Scene;
class Sprite;
}

class GameOverLayer : public engine::LayerColor {
public:
    ENGINE_CREATE_FUNC(GameOverLayer)
    // A scene holding a new layer for a finished battle, or null.
    static engine::Scene* scene(int state, int mapId, int stageId, int killCount);

    bool init() override;
    const char* getKindName() const override { return "GameOverLayer"; }
    // state is 6 (won) or 7 (lost); the map and stage come from GameData
    // until the battle sets its own.
    void initView(int state);

    virtual int getMapId() const { return _mapId; }
    virtual void setMapId(int value) { _mapId = value; }
    virtual int getStageId() const { return _stageId; }
    virtual void setStageId(int value) { _stageId = value; }
    virtual int getkillCount() const { return _killCount; }
    virtual void setkillCount(int value) { _killCount = value; }

    int getState() const { return _state; }
    engine::Array* getTallies() const { return _tallies.get(); }
    engine::Armature* getRankArmature() const { return _rank; }
    engine::Sprite* getBackground() const { return _background; }

    void onEnter() override;
    void showView(int state);
    // Saves the clear state and opens what comes next (story mode), or
    // restores the stage the network battle borrowed.
    void playdataAction();
    // The rank and its coins (won only).
    void playSAction();
    // Tallies now, skulls after the tallies have played (won only).
    void showBandK();

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // Where the tally of the index-th enemy and the skull of the index-th
    // life lost are drawn.
    static engine::Vec2 tallyPosition(int index, int killCount);
    // Tallies shrink only when more than three rows of six would be needed.
    static float tallyScale(int killCount);
    static engine::Vec2 skullPosition(int index);

    // "stage%d_%d.jpg" for a stage id of the form x01 … x04; empty otherwise.
    static std::string backgroundFileFor(int mapId, int stageId);

protected:
    GameOverLayer() = default;

private:
    void openNextStage(int nextStage);
    void showSkulls();
    void acceptTouches();

    engine::RefPtr<engine::Array> _tallies;
    int _mapId = 0;
    int _stageId = 0;
    int _killCount = 0;
    int _state = 0;
    engine::Armature* _rank = nullptr;
    engine::Sprite* _background = nullptr;
    bool _shown = false;
};
