#pragma once
// The battle's stage layer. Map half: the stage's tile map and background,
// the collision layer and its tile queries, the spawn points, the platform
// rows and walkability grid, and the camera. Stage-flow half: placing the
// player, enemy waves, the end of the stage, the challenge clock, and the
// relays through which the controls reach the player and the actors reach
// each other.
//
// All sizes are map pixels; tile coordinates count columns from the left and
// rows from the top of the map.
#include "actors/ActorTypes.h"
#include "engine/base/Array.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Layer.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class TMXTiledMap;
class TMXLayer;
}
class Astar;
class Character;
class Map;
class Enemy;
class GameMainScene;
class Player;
class StageData;

class SceneLayer : public engine::LayerColor {
public:
    static SceneLayer* createSceneLayer(int mapId, int layerId, int npcId, GameMainScene* mainScene);
    ~SceneLayer() override;
    bool initSceneLayer(int mapId, int layerId, int npcId, GameMainScene* mainScene);
    const char* getKindName() const override { return "SceneLayer"; }

    void onEnter() override;
    void onExit() override;

    // ---- the map ----------------------------------------------------------
    engine::TMXTiledMap* getTiledMap() const { return _tiledMap; }
    // Map columns × tile width by rows × tile height; zero without a map.
    engine::Size tiledMapSize() const;
    // (-1, -1) when outside the map or without a collision layer.
    engine::Vec2 tileCoordinateFromPos(const engine::Vec2& position) const;
    // The left and top edge of the tile in map pixels.
    engine::Vec2 mapCoordinateFromtile(const engine::Vec2& tile) const;
    // The collision layer's GID under a map position; 0 no tile, -1 outside.
    int tileIDFromPosition(const engine::Vec2& position) const;
    int tileIDFromtileCoordinate(const engine::Vec2& tile) const;
    // The "collisionElement" value of a GID's tile properties, or "".
    std::string collisionValueOfGid(int gid) const;
    // A platform ("1") or ground ("2") tile at that tile coordinate.
    bool checkIsTerrace(const engine::Vec2& tile) const;
    // The rows holding platform or ground tiles, ascending, as Integer objects.
    engine::Array* getMapTerraceNum() const;
    // The same over columns 0 … column-1 (ACTION_LEFT) or column … last
    // (ACTION_RIGHT); other directions give an empty list. Autoreleased.
    engine::Array* getMapTerraceNum(int column, int direction) const;
    // Type 0: object "protegonist"; type 1: the enemy spawn slot's object.
    engine::Vec2 getNpcPositionWithNpc(int type, int slot) const;
    // The camera: keeps the player in view without showing outside the map.
    void setGameWorldPosition();
    // The walkability grid (one row per platform row, top first; a cell is
    // standable where that row has a platform or ground tile) and its path
    // finder.
    void initPathMap();
    // Path finding for one enemy (by its own tag), SceneLayerPath.cpp: plans
    // toward the player (or the supply box) and hands the enemy its next step.
    void getMapPath(int enemyTag);
    void setMovePath(int enemyTag);
    // The same for the enemy in hand (its own frame asks for its path).
    void getMapPath(Enemy& enemy);
    void setMovePath(Enemy& enemy);
    void resetPath();
    Map* getPathMap() const { return _pathMap.get(); }
    Astar* getAstar() const { return _astar.get(); }
    // (terrace index, tile row) per platform row.
    engine::PointArray* getTerraceRows() const { return _terraceRows.get(); }
    float getWorldX() const { return _worldX; }
    float getWorldY() const { return _worldY; }
    bool getPathEnabled() const { return _pathEnabled; }

    // ---- stage flow ---------------------------------------------------------
    void addPlayerIntoMap(const engine::Vec2& point, Character* character);
    // One wave by the game mode (see the .cpp for the slot rule).
    void addEnemyIntoMap();
    void update(float dt) override;
    // Challenge clock, every 1.0 s in challenge mode.
    void updateTime(float dt);
    // Story supply timer, every 1.0 s from the end of the dialogue.
    void refreshRewardUpdate(float dt);
    // Starts the per-frame update (and in story mode the supply timer).
    void startBattleUpdates(bool withSupplyTimer);
    // Removes the supply box from the map and forgets it.
    void disappearBox();
    engine::Node* getSupplyBox() const { return _supplyBox; }

    // ---- control relays (only in battle state with a player placed) --------
    void doUserRun(int action);
    void doUserAction(int action);

    // ---- actor queries ------------------------------------------------------
    Player* getUserPlayer() const;
    Player* getPlayer() const { return getUserPlayer(); }
    engine::Vec2 getUserPosition() const;
    engine::Rect getUserRect() const;
    int getUserJumpState() const;
    Enemy* getEnemy(int tag) const;
    engine::Vec2 getEnemyPosition(int tag) const;
    // The middle third of the enemy's body; zero without such an enemy.
    engine::Rect getEnemyRect(int tag) const;
    // The same for an enemy in hand: hit tests over the enemy list use it
    // instead of a lookup by tag per bullet and enemy.
    engine::Rect getEnemyRect(const Enemy& enemy) const;
    // Whether `box` meets that rectangle: the height first, which needs no
    // division, as most pairs of a bullet and an enemy miss in height.
    bool enemyRectIntersects(const Enemy& enemy, const engine::Rect& box) const;
    int getEnemyNumber() const { return _showEnemyIndex; }
    void npcTurnDirections(engine::Node* node, float x);
    void setEnemyDiscriptionAnyTime(Enemy* enemy);
    // Every enemy spawned in this battle, dead ones included.
    engine::Array* getEnemies() const { return _enemies.get(); }

    // ---- damage relays ------------------------------------------------------
    void enemyHurt(int damage, int tag);
    void enemyHurt(int damage, Enemy& enemy);
    void enemySkillHurt(int damage, int kind, int tag);
    void userHurt(int damage, int kind, int source);

    // ---- freezing for a player skill ---------------------------------------
    void pauseGame();
    void resetGame();
    // From pauseGame to resetGame: the enemies make no decisions.
    bool isSkillFrozen() const { return _skillFrozen; }

    // ---- HUD relays to the battle layer ----------------------------------
    void updateGameUIData(int value, int kind);
    void setAllMyTouchEnble();
    void setAllMyTouchDisble();
    void resetskillProgress();
    void setSkillButtonTouch(bool touch);
    void setSkillProgressPersent(int percent);

    void gameOver(int state);

    // ---- counters and accessors --------------------------------------------
    virtual int getKillCount() const { return _killCount; }
    virtual void setKillCount(int value) { _killCount = value; }
    virtual int getShowEnemyIndex() const { return _showEnemyIndex; }
    virtual void setShowEnemyIndex(int value) { _showEnemyIndex = value; }
    virtual int getKills() const { return _kills; }
    virtual void setKills(int value) { _kills = value; }
    virtual int getCombos() const { return _combos; }
    virtual void setCombos(int value) { _combos = value; }
    virtual int getDeath() const { return _death; }
    virtual void setDeath(int value) { _death = value; }

    StageData* getStageData() const { return _stageData; }
    const engine::Vec2& getMyPoint() const { return _myPoint; }
    Character* getMyCharacter() const { return _myCharacter; }
    bool getTalkOver() const { return _talkOver; }
    void setTalkOver(bool over) { _talkOver = over; }
    int getChallengeTime() const { return _challengeTime; }
    int getBatchCount() const { return _batchCount; }
    int getSpawnCount() const { return _spawnCount; }
    int getWaveTick() const { return _waveTick; }
    int getSupplyTick() const { return _supplyTick; }
    int getMapId() const { return _mapId; }
    int getLayerId() const { return _layerId; }
    GameMainScene* getMainScene() const { return _mainScene; }
    engine::Array* getSpawnOrder() const { return _spawnOrder.get(); }

protected:
    SceneLayer() = default;

private:
    engine::TMXLayer* collisionLayer() const { return _collisionLayer; }
    // The collision layer and each GID's "collisionElement" value, looked
    // up once when the map loads: actors ask several times a frame.
    void cacheCollisionTiles();
    void forgetCollisionTiles();
    bool loadStageMap();
    bool playerCommandsCount() const;
    void spawnWave(int count, bool bossSound);
    void spawnTargets();
    // Adds a spawned enemy to the map and the list under a tag no other
    // enemy of this battle holds.
    void enterEnemy(Enemy* enemy, int enemyId);
    int uniqueEnemyTag(int wanted) const;
    void settleTimeTrial();
    void refillQueue();
    int queueLeft() const;

    engine::TMXTiledMap* _tiledMap = nullptr;  // child
    engine::TMXLayer* _collisionLayer = nullptr;  // child of _tiledMap
    std::vector<std::string> _collisionValueByGid;
    std::vector<bool> _terraceByGid;
    std::unique_ptr<Map> _pathMap;
    std::unique_ptr<Astar> _astar;
    float _worldX = 0;
    float _worldY = 0;
    float _winWidth = 0;
    float _winHeight = 0;
    engine::RefPtr<engine::Array> _enemies;
    int _killCount = 0;
    int _showEnemyIndex = 0;
    int _kills = 0;
    int _combos = 0;
    int _death = 0;
    int _batchCount = 0;
    int _supplyTick = 0;
    engine::Node* _supplyBox = nullptr;  // child of the map while it lies there
    StageData* _stageData = nullptr;     // owned by its manager
    engine::Vec2 _myPoint;
    Character* _myCharacter = nullptr;   // owned by its manager
    int _spawnCount = 0;
    engine::RefPtr<engine::PointArray> _terraceRows;
    std::vector<std::string> _spawnNames;
    engine::RefPtr<engine::Array> _spawnOrder;
    int _mapId = 0;
    int _layerId = 0;
    int _waveTick = 0;
    bool _pathEnabled = true;
    bool _skillFrozen = false;
    GameMainScene* _mainScene = nullptr;  // the parent battle layer
    bool _talkOver = false;
    int _challengeTime = 0;
    Player* _player = nullptr;  // child of the map once placed
};
