#pragma once
// The trap the trap skill lays. It follows the throwing arc to its end,
// then rests on the platform there (or sinks onto the next one below, or out
// of the map), and explodes when a live enemy walks into it, hurting that
// enemy only. The skill adds it to the tile map.
//
// The node's position is the mine's centre (the sprite's default anchor).
#include "engine/actions/Action.h"
#include "engine/base/Array.h"
#include "engine/base/Create.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Sprite.h"

#include <string>

class Bomb;
class Enemy;
class SceneLayer;
class SkillData;

class Mine : public engine::Sprite {
public:
    static constexpr float kSinkPerFrame = 5.0f;
    static constexpr float kFallFloor = -20.0f;
    static constexpr float kRemoveDelaySeconds = 1.0f;
    // An enemy's body starts this far in from its left edge.
    static constexpr float kEnemyBodyInset = 30.0f;

    // A mine with that picture; null (logged) when it cannot be loaded.
    static Mine* create(const std::string& file);
    const char* getKindName() const override { return "Mine"; }

    virtual SkillData* getUseSkill() const { return _useSkill.get(); }
    virtual void setUseSkill(SkillData* skill) { _useSkill = skill; }
    virtual SceneLayer* getSceneLayer() const { return _sceneLayer; }
    virtual void setSceneLayer(SceneLayer* sceneLayer) { _sceneLayer = sceneLayer; }
    virtual engine::Array* getEnemyArray() const { return _enemyArray.get(); }
    virtual void setEnemyArray(engine::Array* enemies) { _enemyArray = enemies; }

    Enemy* getVictim() const { return _victim.get(); }
    bool getExploded() const { return _exploded; }
    Bomb* getBomb() const { return _bomb; }
    engine::Sprite* getBlastSprite() const { return _blastSprite; }

    void onEnter() override;
    // Runs the throwing arc; the mine neither sinks nor lands until the arc
    // has run its course, so it comes down where the arc ends.
    void throwAlong(engine::FiniteTimeAction* arc);
    bool isInFlight() const { return _inFlight; }
    void refresh(float dt);
    void checkBomb(float dt);
    // The first live enemy in list order touching the mine becomes the victim.
    bool crash(engine::Array* enemies);
    // Detonation: the blast picture, the explosion and the victim's hurt.
    void bomb();

protected:
    Mine() = default;

private:
    bool onPlatformOrGround() const;
    void removeMine();

    engine::Sprite* _blastSprite = nullptr;  // child
    Bomb* _bomb = nullptr;                   // child
    engine::RefPtr<Enemy> _victim;
    bool _exploded = false;
    bool _triggered = false;
    bool _inFlight = false;
    engine::RefPtr<SkillData> _useSkill;
    SceneLayer* _sceneLayer = nullptr;       // not owned: the mine lives on its map
    engine::RefPtr<engine::Array> _enemyArray;
};
