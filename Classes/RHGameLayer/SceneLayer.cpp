/*
 * Runs one battle on a tiled map: it loads the stage, places the player and the enemies, scrolls
 * the map after the player and notices when the field is cleared. Modes 2 and 3 start during
 * initialisation, while in other modes the actors and updates are started by calls from outside.
 * Each frame, update looks at _showEnemyIndex and the enemy queue in MapDataManager, then spawns,
 * refills or ends the battle. Collision properties are cached per tile kind and serve both the
 * tile queries and the path map. The relays at the end connect actors, controls and the main
 * scene.
 */
#include "RHGameLayer/SceneLayer.h"

#include "RHGameLayer/BattleHooks.h"
#include "RHGameLayer/GameMainScene.h"
#include "RHGameLayer/WarningLayer.h"
#include "actors/Astar.h"
#include "actors/BoxSprite.h"
#include "actors/Enemy.h"
#include "actors/Map.h"
#include "actors/Player.h"
#include "app/SoundManager.h"
#include "data/AchievementTracker.h"
#include "data/ChallengeDataManager.h"
#include "data/EnemyDataManager.h"
#include "data/GameData.h"
#include "data/GameTool.h"
#include "data/MapDataManager.h"
#include "data/PlayerDataManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TMXTiledMap.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Names both the tile layer that holds the collision tiles and the property read from each tile
// kind.
constexpr const char* kCollisionLayer = "collisionElement";
constexpr const char* kSpawnGroup = "object";
constexpr const char* kSourcePath = "Classes/RHGameLayer/SceneLayer";
// Distinct spawn slots a wave can use, and distinct targets of challenge 0.
constexpr int kSpawnSlots = 4;
constexpr int kTargetCount = 6;
constexpr int kSupplyBoxZOrder = 20;

int gameMode() { return GameData::sharedGameData()->getSelectGameModel(); }
int challengeId() { return GameData::sharedGameData()->getChallengeId(); }

// Tiles with the collision value 1 or 2 count as terraces; the path map is built from them.
bool isTerraceValue(const std::string& value) { return value == "1" || value == "2"; }

} // namespace

// Gives null when the colour layer or the map cannot be set up. A missing stage record or
// character is only logged and still yields a layer.
SceneLayer* SceneLayer::createSceneLayer(int mapId, int layerId, int npcId, GameMainScene* mainScene)
{
    auto* layer = new (std::nothrow) SceneLayer();
    if (layer && layer->initSceneLayer(mapId, layerId, npcId, mainScene)) {
        layer->autorelease();
        return layer;
    }
    // Not autoreleased yet, so a layer that failed to initialise is still owned here.
    delete layer;
    return nullptr;
}

SceneLayer::~SceneLayer()
{
    if (_spawnOrder) _spawnOrder->removeAllObjects();
}

bool SceneLayer::initSceneLayer(int mapId, int layerId, int npcId, GameMainScene* mainScene)
{
    if (!initWithColor(engine::Color4B(0, 0, 0, 0), 800, 480)) return false;
    const engine::Size win = engine::Director::shared().getWinSize();
    _winWidth = win.width;
    _winHeight = win.height;
    _mapId = mapId;
    _layerId = layerId;
    _mainScene = mainScene;
    _enemies = engine::Array::create();
    _spawnOrder = engine::Array::create();
    _terraceRows = engine::PointArray::create();
    // Slots 0 and 2 share one map object and slots 1 and 3 the other, so a wave that uses all four
    // slots appears at two places.
    _spawnNames = {"enemy_1", "enemy_2", "enemy_1", "enemy_2"};

    _stageData = MapDataManager::shareMapDataManager()->getStageDataWithMapIdAndLayerId(mapId, layerId);
    if (!_stageData) engine::logError("SceneLayer: no stage %d in map %d", layerId, mapId);
    // The starting wave size. Timed waves raise it by one each in update, while the stage's own
    // batch number stays as it was.
    _batchCount = _stageData ? _stageData->getBatchNum() : 0;
    _myCharacter = PlayerDataManager::sharedPlayerDataManager()->getPlayerDataWithID(npcId);
    if (!_myCharacter) engine::logError("SceneLayer: no character %d", npcId);

    // The map must exist before a spawn point can be looked up or an actor added to it.
    if (!_tiledMap && !loadStageMap()) return false;
    _myPoint = getNpcPositionWithNpc(NPC_TYPE_PLAYER, 0);

    const int mode = gameMode();
    // These modes begin at once and without the supply timer. The player goes in before the
    // enemies because spawnWave turns each enemy by the player's x.
    if (mode == 2 || mode == 3) {
        addPlayerIntoMap(_myPoint, _myCharacter);
        addEnemyIntoMap();
        setTalkOver(true);
        startBattleUpdates(false);
    }
    initPathMap();
    return true;
}

// Loads tiles and picture under one base name. The .tmx file is required; a missing .jpg only
// leaves the map without a background.
bool SceneLayer::loadStageMap()
{
    const std::string base = GameTool::sharedGameTool()->getMapUrlWithMapLayerId(_layerId);
    if (base.empty()) {
        engine::logError("SceneLayer: stage %d has no map file", _layerId);
        return false;
    }
    _tiledMap = engine::TMXTiledMap::create(base + ".tmx");
    if (!_tiledMap) return false;
    const engine::Size tiles = _tiledMap->getMapSize();
    const engine::Size tile = _tiledMap->getTileSize();
    // Lines up the top of the map with the top of the window. In a window 480 high, a map of 20
    // rows of 32 is 640 high and starts at y -160.
    _tiledMap->setPosition(0, _winHeight - tiles.height * tile.height);
    addChild(_tiledMap, 0, 0);
    cacheCollisionTiles();
    // As a child of the map at z -1, the picture scrolls with the map and stays behind the actors.
    if (engine::Sprite* background = engine::Sprite::create(base + ".jpg")) {
        const engine::Size size = background->getContentSize();
        background->setPosition(size.width * 0.5f, size.height * 0.5f);
        _tiledMap->addChild(background, -1);
    }
    if (engine::TMXLayer* collision = collisionLayer()) {
        // Hiding affects only the drawing; the tile queries still read this layer.
        collision->setVisible(false);
    } else {
        engine::logError("SceneLayer: %s.tmx has no layer %s; actors will fall through", base.c_str(), kCollisionLayer);
    }
    return true;
}

void SceneLayer::onEnter()
{
    engine::LayerColor::onEnter();
    // This clock counts the seconds that settleTimeTrial uses as the result.
    if (gameMode() == 3) schedule(&SceneLayer::updateTime, 1.0f);
}

// Takes the battle apart for good: the map, the actors and the tile tables go, and later tile
// queries give their empty answers.
void SceneLayer::onExit()
{
    engine::LayerColor::onExit();
    // Reported while _player still shows that a battle took place; a layer that had no player
    // reports nothing.
    if (_player) AchievementTracker::battleEnded(_killCount);
    // The pointers to children of the map are cleared before those children are removed. _user is
    // left alone if it points elsewhere.
    if (_user && _user == _player) _user = nullptr;
    _player = nullptr;
    _supplyBox = nullptr;
    removeAllChildrenWithCleanup(true);
    _tiledMap = nullptr;
    forgetCollisionTiles();
    // The stage's background and the battle's sheets are the largest
    // pictures of the game; the next screen rarely shows them again.
    engine::Director::shared().purgeUnusedPicturesAtFrameEnd();
    unscheduleAllCallbacks();
    unscheduleUpdate();
    stopAllActions();
}

// ---- tile queries -----------------------------------------------------------

void SceneLayer::cacheCollisionTiles()
{
    // Reads the collision property of each tile kind once, so that later queries are table lookups
    // instead of dictionary searches.
    forgetCollisionTiles();
    if (!_tiledMap) return;
    _collisionLayer = _tiledMap->layerNamed(kCollisionLayer);
    // Every GID a tile set can hand out; tiles past the last tile set have no
    // properties, which is what the empty value past the table says too.
    std::uint32_t lastGid = 0;
    for (const engine::TMXTilesetInfo& tileset : _tiledMap->getMapInfo()->getTilesets()) {
        std::uint32_t count = static_cast<std::uint32_t>(std::max(tileset.tileCount, 0));
        // The count also covers the highest local id that has properties. With firstGid 101, a
        // stated count of 0 and properties up to id 7, the count becomes 8 and the last GID 108.
        if (!tileset.tileProperties.empty()) count = std::max(count, tileset.tileProperties.rbegin()->first + 1);
        lastGid = std::max(lastGid, tileset.firstGid + count - 1);
    }
    constexpr std::uint32_t kTableLimit = 1u << 16;  // beyond, look each one up
    lastGid = std::min(lastGid, kTableLimit);
    // The index is the GID itself, so there is one entry more than GIDs. Entry 0 stays empty,
    // which suits GID 0, the empty cell in TMX.
    _collisionValueByGid.assign(static_cast<std::size_t>(lastGid) + 1, std::string());
    _terraceByGid.assign(static_cast<std::size_t>(lastGid) + 1, false);
    const std::string key = kCollisionLayer;
    for (std::uint32_t gid = 1; gid <= lastGid; ++gid) {
        engine::Dictionary* properties = _tiledMap->propertiesForGID(gid);
        if (!properties) continue;
        _collisionValueByGid[gid] = properties->valueForKey(key)->getString();
        _terraceByGid[gid] = isTerraceValue(_collisionValueByGid[gid]);
    }
}

void SceneLayer::forgetCollisionTiles()
{
    _collisionLayer = nullptr;
    _collisionValueByGid.clear();
    _terraceByGid.clear();
}

engine::Size SceneLayer::tiledMapSize() const
{
    if (!_tiledMap) return engine::Size();
    const engine::Size tiles = _tiledMap->getMapSize();
    const engine::Size tile = _tiledMap->getTileSize();
    return engine::Size(tiles.width * tile.width, tiles.height * tile.height);
}

// Turns a map position into a tile cell. Rows count from the top while y grows upwards: with 15
// rows of 32, y 100 gives 15 - 3.125 = 11.875, so row 11. A rejected position, or a map without a
// collision layer, gives (-1, -1).
engine::Vec2 SceneLayer::tileCoordinateFromPos(const engine::Vec2& position) const
{
    const engine::Vec2 invalid(-1, -1);
    if (!collisionLayer()) return invalid;
    const engine::Size tiles = _tiledMap->getMapSize();
    const engine::Size tile = _tiledMap->getTileSize();
    if (tile.width <= 0 || tile.height <= 0) return invalid;
    // Truncation toward zero: a point less than a tile off the left or top
    // edge still lands in column or row 0.
    const float column = std::trunc(position.x / tile.width);
    const float row = std::trunc(tiles.height - position.y / tile.height);
    // Written as negated comparisons so that NaN is rejected too. A y of 0 gives a row equal to
    // the number of rows, which is also outside.
    if (!(column >= 0) || !(row >= 0) || column >= tiles.width || row >= tiles.height) return invalid;
    return engine::Vec2(column, row);
}

// Gives the left and top edges of a tile, the way back from tileCoordinateFromPos. Row 11 of 15
// with tiles 32 high gives (15 - 11) * 32 = 128, and that y leads to row 11 again.
engine::Vec2 SceneLayer::mapCoordinateFromtile(const engine::Vec2& tile) const
{
    if (!_tiledMap) return engine::Vec2();
    const engine::Size tiles = _tiledMap->getMapSize();
    const engine::Size size = _tiledMap->getTileSize();
    return engine::Vec2(std::trunc(tile.x * size.width), std::trunc((tiles.height - tile.y) * size.height));
}

int SceneLayer::tileIDFromPosition(const engine::Vec2& position) const
{
    const engine::Vec2 tile = tileCoordinateFromPos(position);
    if (tile.x == -1 && tile.y == -1) return -1;
    return tileIDFromtileCoordinate(tile);
}

// Gives -1 outside the map or without a collision layer, and 0 for a cell with no tile;
// checkIsTerrace takes both as no terrace.
int SceneLayer::tileIDFromtileCoordinate(const engine::Vec2& tile) const
{
    engine::TMXLayer* layer = collisionLayer();
    if (!layer) return -1;
    const engine::Size tiles = _tiledMap->getMapSize();
    if (tile.x < 0 || tile.y < 0 || tile.x >= tiles.width || tile.y >= tiles.height) return -1;
    return static_cast<int>(layer->tileGIDAt(tile));
}

std::string SceneLayer::collisionValueOfGid(int gid) const
{
    if (!_tiledMap || gid <= 0) return {};
    // TMX packs flip flags into the high bits of a GID, so only the part within kGidBits can index
    // the table.
    const std::uint32_t index = static_cast<std::uint32_t>(gid) & engine::tmx::kGidBits;
    if (index < _collisionValueByGid.size()) return _collisionValueByGid[index];
    // Reached only for a GID past the end of the table, which stops at kTableLimit at the latest.
    static const std::string key = kCollisionLayer;
    engine::Dictionary* properties = _tiledMap->propertiesForGID(static_cast<std::uint32_t>(gid));
    return properties ? properties->valueForKey(key)->getString() : std::string();
}

bool SceneLayer::checkIsTerrace(const engine::Vec2& tile) const
{
    const int gid = tileIDFromtileCoordinate(tile);
    if (gid <= 0) return false;
    const std::uint32_t index = static_cast<std::uint32_t>(gid) & engine::tmx::kGidBits;
    // The table of flags spares copying a string for each cell that initPathMap visits.
    if (index < _terraceByGid.size()) return _terraceByGid[index];
    return isTerraceValue(collisionValueOfGid(gid));
}

engine::Array* SceneLayer::getMapTerraceNum() const
{
    return getMapTerraceNum(0, -1);
}

// Lists, from the top down, the rows that have a terrace tile in the searched columns. With 50
// columns and column 10, left searches 0 to 9, right searches 10 to 49 and -1 searches the whole
// width; another direction gives an empty list.
engine::Array* SceneLayer::getMapTerraceNum(int column, int direction) const
{
    engine::Array* rows = engine::Array::create();
    if (!collisionLayer()) return rows;
    const engine::Size tiles = _tiledMap->getMapSize();
    const int columns = static_cast<int>(tiles.width);
    int first = 0;
    int last = columns;  // exclusive
    if (direction == ACTION_LEFT) {
        last = std::min(column, columns);
    } else if (direction == ACTION_RIGHT) {
        first = std::max(column, 0);
    } else if (direction != -1) {
        return rows;
    }
    for (int y = 0; y < static_cast<int>(tiles.height); ++y) {
        for (int x = first; x < last; ++x) {
            if (checkIsTerrace(engine::Vec2(static_cast<float>(x), static_cast<float>(y)))) {
                rows->addObject(engine::Integer::create(y));
                // One hit is enough; going on would list the same row again.
                break;
            }
        }
    }
    return rows;
}

void SceneLayer::initPathMap()
{
    _terraceRows->removeAll();
    // Dropped first, because it was built on a raw pointer to the _pathMap that is replaced below.
    _astar.reset();
    const int columns = _tiledMap && collisionLayer() ? static_cast<int>(_tiledMap->getMapSize().width) : 0;
    // Collected in a list first, because the Map can be sized only once the terraces are counted.
    std::vector<engine::Vec2> cells;
    int terrace = 0;
    for (engine::Ref* object : *getMapTerraceNum()) {
        const int row = static_cast<engine::Integer*>(object)->getValue();
        for (int x = 0; x < columns; ++x) {
            const engine::Vec2 tile(static_cast<float>(x), static_cast<float>(row));
            if (checkIsTerrace(tile)) cells.emplace_back(static_cast<float>(x), static_cast<float>(terrace));
        }
        _terraceRows->addControlPoint(engine::Vec2(static_cast<float>(terrace), static_cast<float>(row)));
        ++terrace;
    }
    _pathMap = std::make_unique<Map>(columns, terrace);
    for (const engine::Vec2& cell : cells) _pathMap->setobstacle(static_cast<int>(cell.x), static_cast<int>(cell.y));
    _astar = std::make_unique<Astar>(_pathMap.get());
}

// Looks up a spawn object by name; the slot matters only for enemies. An unknown type quietly
// gives (0, 0), while a known type whose object is missing reports a failed assertion first.
engine::Vec2 SceneLayer::getNpcPositionWithNpc(int type, int slot) const
{
    if (type != NPC_TYPE_PLAYER && type != NPC_TYPE_ENEMY) return engine::Vec2();
    engine::TMXObjectGroup* group = _tiledMap ? _tiledMap->objectGroupNamed(kSpawnGroup) : nullptr;
    std::string name = "protegonist";
    if (type == NPC_TYPE_ENEMY) {
        // A slot out of range leaves the name empty, which then takes the same path as a missing
        // object.
        name = (slot >= 0 && slot < static_cast<int>(_spawnNames.size())) ? _spawnNames[static_cast<std::size_t>(slot)]
                                                                           : std::string();
    }
    engine::Dictionary* object = group && !name.empty() ? group->objectNamed(name) : nullptr;
    if (!object) {
        if (type == NPC_TYPE_PLAYER) {
            engine::assertFailed("protegonist position is not found!", kSourcePath, "getNpcPositionWithNpc", 464);
        } else {
            engine::assertFailed("enemy position is not found!", kSourcePath, "getNpcPositionWithNpc", 473);
        }
        return engine::Vec2();
    }
    return engine::Vec2(object->valueForKey("x")->floatValue(), object->valueForKey("y")->floatValue());
}

// Scrolls the map to keep the player near the middle of the window without showing anything beyond
// the map's edges. With a window 800 wide and a map 1600 wide, x 1000 gives -(1000 - 400) = -600,
// while x 1500 overshoots to -1600 and is pulled back to -800 by the limits below.
void SceneLayer::setGameWorldPosition()
{
    if (!_tiledMap || !_player) return;
    const engine::Vec2 p = _player->getPosition();
    const float h = _player->getContentSize().height;
    const engine::Size map = tiledMapSize();
    const float w = _winWidth;
    const float hh = _winHeight;
    float x;
    if (p.x < w * 0.5f) {
        x = 0;
    } else if (p.x > map.width - w * 0.5f) {
        x = -map.width;
    } else {
        x = -(p.x - w * 0.5f);
    }
    float y;
    if (p.y < hh * 0.5f - h * 0.5f) {
        y = 0;
    } else if (p.y > map.height - hh * 0.5f) {
        y = -map.height;
    } else {
        // Half the player's height is added so that the view centres on its body rather than on
        // its position. In a window 480 high, y 300 and height 80 give -(60 + 40) = -100.
        y = -((p.y - hh * 0.5f) + h * 0.5f);
    }
    // The limits at 0 come last, so a map smaller than the window ends at 0 and not at a positive
    // offset.
    x = std::max(x, -(map.width - w));
    y = std::max(y, -(map.height - hh));
    x = std::min(x, 0.0f);
    y = std::min(y, 0.0f);
    _worldX = x;
    _worldY = y;
    _tiledMap->setPosition(x, y);
}

// ---- placing actors -----------------------------------------------------------

void SceneLayer::addPlayerIntoMap(const engine::Vec2& point, Character* character)
{
    if (!_tiledMap) return;
    // Only one player may exist: a second would replace the pointer and leave the first on the
    // map, out of reach of the commands.
    if (_player) {
        engine::logError("SceneLayer: the player is already on the map");
        return;
    }
    Player* player = Player::createNpcSprite(this, character);
    if (!player) {
        engine::logError("SceneLayer: the player could not be built; the battle has no player");
        return;
    }
    _player = player;
    _user = player;
    const float tileWidth = _tiledMap->getTileSize().width;
    // Centres the sprite on the tile that begins at point.x, taking the position as its left edge.
    // Point 320, width 60 and tiles 32 wide give 320 - 30 + 16 = 306.
    player->setPosition(point.x - player->getContentSize().width * 0.5f + tileWidth * 0.5f, point.y);
    _tiledMap->addChild(player, kPlayerMapTag, kPlayerMapTag);
    const int facing = GameTool::sharedGameTool()->getUserDirection(_layerId, false);
    // The same number is the horizontal scale and the direction: a scale of 1 goes with facing
    // left, as it does for the enemies.
    npcTurnDirections(player, static_cast<float>(facing));
    player->setUserAction(facing == 1 ? ACTION_LEFT : ACTION_RIGHT);
    player->schedule(&Player::freamUpdate);
    // On a map taller than the window the top-aligned map would otherwise
    // leave the player below the screen until its first move.
    setGameWorldPosition();
}

// The number of enemies still waiting, as MapDataManager counts them; without a stage it is 0.
int SceneLayer::queueLeft() const
{
    return _stageData ? MapDataManager::shareMapDataManager()->getSprplusEnemyNumber(_stageData) : 0;
}

void SceneLayer::refillQueue()
{
    MapDataManager::shareMapDataManager()->resetEnemyInStage(_mapId, _layerId);
}

// Sends out the next group for the current mode. Modes 1 and 2 use the stage's fixed batch number,
// challenges 1 and 2 use the growing _batchCount, and challenge 0 places its targets.
void SceneLayer::addEnemyIntoMap()
{
    if (!_tiledMap || !_stageData) return;
    const int mode = gameMode();
    if (mode == 1 || mode == 2) {
        spawnWave(_stageData->getBatchNum(), true);
    } else if (mode == 3 && challengeId() == 0) {
        spawnTargets();
    } else if (mode == 3 && (challengeId() == 1 || challengeId() == 2)) {
        engine::log("SHOW INDEX IS %d", std::min(queueLeft(), _batchCount));
        spawnWave(_batchCount, false);
    }
}

// The draw of spawn slots is capped at the four slots there are (asking for
// more distinct slots than exist cannot succeed). A wave larger than that,
// which the growing timed waves of the endless challenges reach, reuses the
// drawn slots in order, so every wave keeps its full size.
void SceneLayer::spawnWave(int count, bool bossSound)
{
    _spawnOrder = GameTool::sharedGameTool()->randomBetweenArray(kSpawnSlots, 0, std::min(count, kSpawnSlots));
    const float playerX = _player ? _player->getPositionX() : 0;
    // The smaller of wave and queue wins. A count of 6 with 5 enemies left sends out 5, and as
    // four slots are drawn, the fifth enemy uses the first slot again.
    const int n = std::min(queueLeft(), count);
    const std::size_t slots = _spawnOrder->count();
    if (slots == 0) return;
    MapDataManager* maps = MapDataManager::shareMapDataManager();
    for (int i = 0; i < n; ++i) {
        auto* slot = static_cast<engine::Integer*>(_spawnOrder->objectAtIndex(static_cast<std::size_t>(i) % slots));
        const engine::Vec2 spawn = getNpcPositionWithNpc(NPC_TYPE_ENEMY, slot->getValue());
        engine::Array* entry = maps->getEnemyWithStageData(_stageData);
        auto* idText = entry ? dynamic_cast<engine::String*>(entry->objectAtIndex(0)) : nullptr;
        // A missing or unexpected entry becomes id 0 and goes through the same catalogue check as
        // a real id.
        const int enemyId = idText ? idText->intValue() : 0;
        EnemyData* record = EnemyDataManager::shareEnemyDataManager()->getEnemyDataWithId(enemyId);
        if (!record) {
            engine::logError("SceneLayer: no enemy %d in the enemy catalogue; spawn skipped", enemyId);
            continue;
        }
        // An enemy of type 1 brings up the warning. It is added to this layer and not to the map,
        // so it does not scroll with the battle.
        if (record->getEnemyType() == 1) {
            if (bossSound) {
                SoundManager::sharedSoundManager()->playMyEffect(40);
            } else {
                engine::log("HERE");
            }
            if (WarningLayer* warning = WarningLayer::create()) {
                warning->setPosition(0, 0);
                addChild(warning, 100);
            }
        }
        Enemy* enemy = Enemy::createNpcSprite(this, record);
        if (!enemy) continue;
        // Raised before enterEnemy, which adds it to the enemy id to form the tag.
        _spawnCount += 1;
        enemy->setAnchorPoint(engine::Vec2(0.5f, 0));
        enemy->setPosition(spawn.x - enemy->getContentSize().width * 0.5f + _tiledMap->getTileSize().width * 0.5f,
                           spawn.y);
        enterEnemy(enemy, record->getEnemyId());
        // Counts the enemy as being on the field; update takes 0 to mean that the field is empty.
        _showEnemyIndex += 1;
        // The enemy is turned towards the player. Without a player, playerX is 0 and an enemy at a
        // positive x faces left.
        if (playerX < enemy->getPositionX()) {
            npcTurnDirections(enemy, 1);
            enemy->setUserAction(ACTION_LEFT);
        } else {
            npcTurnDirections(enemy, -1);
            enemy->setUserAction(ACTION_RIGHT);
        }
        enemy->schedule(&Enemy::freamUpdate);
    }
}

// Counts upwards from the wanted tag until no listed enemy has it: with 82 and 83 taken, 82
// becomes 84. The list is finite, so the search ends.
int SceneLayer::uniqueEnemyTag(int wanted) const
{
    for (;;) {
        const bool taken = std::any_of(_enemies->begin(), _enemies->end(), [wanted](engine::Ref* object) {
            return static_cast<Enemy*>(object)->getEnemyTag() == wanted;
        });
        if (!taken) return wanted;
        ++wanted;
    }
}

// The tag is the enemy id plus the spawn count, as the z-order rule expects;
// two enemies whose sums meet (zombie 81 spawned first and zombie 80 second
// both give 82) would share it, and every relay by tag would reach only one
// of them, so a later one takes the next free value instead.
void SceneLayer::enterEnemy(Enemy* enemy, int enemyId)
{
    const int tag = uniqueEnemyTag(enemyId + _spawnCount);
    // Node tag and z-order are both the enemy tag plus an offset, so an enemy with a higher tag is
    // drawn in front. getEnemy expects the tag without the offset.
    _tiledMap->addChild(enemy, tag + kEnemyNodeTagOffset, tag + kEnemyNodeTagOffset);
    enemy->setEnemyTag(tag);
    enemy->setEnemyIsLive(true);
    _enemies->addObject(enemy);
}

// Places the targets of challenge 0; the drawn numbers choose among the objects target_1 to
// target_6. Unlike spawnWave, it neither turns the enemies nor schedules freamUpdate for them.
void SceneLayer::spawnTargets()
{
    _spawnOrder = GameTool::sharedGameTool()->randomBetweenArray(kTargetCount + 1, 1,
                                                                 std::min(_stageData->getBatchNum(), kTargetCount));
    MapDataManager* maps = MapDataManager::shareMapDataManager();
    engine::TMXObjectGroup* group = _tiledMap->objectGroupNamed(kSpawnGroup);
    for (engine::Ref* object : *_spawnOrder) {
        // The queue can be shorter than the draw, so it is asked again before each target.
        if (queueLeft() <= 0) break;
        const int target = static_cast<engine::Integer*>(object)->getValue();
        engine::Array* entry = maps->getEnemyWithStageData(_stageData);
        auto* idText = entry ? dynamic_cast<engine::String*>(entry->objectAtIndex(0)) : nullptr;
        const int enemyId = idText ? idText->intValue() : 0;
        EnemyData* record = EnemyDataManager::shareEnemyDataManager()->getEnemyDataWithId(enemyId);
        if (!record) {
            engine::logError("SceneLayer: no enemy %d in the enemy catalogue; target skipped", enemyId);
            continue;
        }
        const std::string name = "target_" + std::to_string(target);
        engine::Dictionary* point = group ? group->objectNamed(name) : nullptr;
        if (!point) engine::logError("SceneLayer: stage %d has no object %s", _layerId, name.c_str());
        const engine::Vec2 spawn = point ? engine::Vec2(point->valueForKey("x")->floatValue(),
                                                        point->valueForKey("y")->floatValue())
                                         : engine::Vec2();
        Enemy* enemy = Enemy::createNpcSprite(this, record);
        if (!enemy) continue;
        _showEnemyIndex += 1;
        _spawnCount += 1;
        enemy->setPosition(spawn.x - enemy->getContentSize().width * 0.5f + _tiledMap->getTileSize().width * 0.5f,
                           spawn.y);
        enterEnemy(enemy, record->getEnemyId());
    }
}

// ---- the frame ----------------------------------------------------------------

void SceneLayer::startBattleUpdates(bool withSupplyTimer)
{
    scheduleUpdate();
    // The interval of one second is the unit in which refreshRewardUpdate counts.
    if (withSupplyTimer) schedule(&SceneLayer::refreshRewardUpdate, 1.0f);
}

// An empty field with an empty queue is handled first: it wins modes 1 and 2 and settles challenge
// 0. Otherwise the stage's refresh type decides whether the next wave waits for an empty field or
// for a timer.
void SceneLayer::update(float)
{
    if (!_stageData) return;
    const int mode = gameMode();
    const bool endless = mode == 3 && (challengeId() == 1 || challengeId() == 2);
    // Refilled before the check below, so that an endless challenge goes on spawning instead of
    // counting as cleared.
    if (endless && queueLeft() == 0) refillQueue();

    if (_showEnemyIndex == 0 && queueLeft() == 0) {
        if (mode == 1 || mode == 2) {
            // Stopped first, so that the next frame cannot declare the same victory again.
            unscheduleUpdate();
            // The queue lives in the shared MapDataManager and outlasts this layer, so it is reset
            // before the battle is left.
            refillQueue();
            // Having at least as many lives as the character record gives counts as losing none.
            // Without a player or a record the answer is no.
            const bool noLifeLost = _player && _myCharacter && _player->getLives() >= _myCharacter->getLife();
            if (mode == 1)
                AchievementTracker::storyStageWon(_mapId, _layerId, noLifeLost);
            else if (noLifeLost)
                AchievementTracker::report(AchievementTracker::kNoDeath, 1);
            gameOver(BattleGameState::kVictory);
        } else if (mode == 3 && challengeId() == 0) {
            settleTimeTrial();
        } else if (endless) {
            refillQueue();
        }
        return;
    }

    const int refreshType = _stageData->getReFreshType();
    if (refreshType == 0) {
        // With type 0 the next wave comes only when the field is empty.
        if (_showEnemyIndex == 0 && _tiledMap) {
            for (int tag = kEnemyNodeTagOffset; tag < kEnemyNodeTagOffset + _batchCount; ++tag) {
                // Leftovers only: the player shares this tag range when the
                // batch number reaches 6, and must stay.
                engine::Node* leftover = _tiledMap->getChildByTag(tag);
                if (leftover && leftover != _player) _tiledMap->removeChild(leftover, true);
            }
            addEnemyIntoMap();
        }
    } else if (refreshType == 1) {
        // Type 1 counts frames: at 60 frames a second, a refresh time of 10 sends a wave every 600
        // frames, or ten seconds, even while earlier enemies remain. The tick is raised before it
        // is compared, so a refresh time of 0 never matches.
        _waveTick += 1;
        if (_waveTick == _stageData->getRefreshTime() * 60) {
            addEnemyIntoMap();
            // Raised after the spawn, so the growth starts with the next wave. It changes the wave
            // size only in challenges 1 and 2, since modes 1 and 2 spawn by the stage's batch
            // number.
            _batchCount += 1;
            _waveTick = 0;
        }
    }
}

void SceneLayer::updateTime(float)
{
    _challengeTime += 1;
}

void SceneLayer::refreshRewardUpdate(float)
{
    // Counting from 0, thirty calls raise the tick to 30 and the next one places a box, so a new
    // box comes on every 31st call.
    if (_supplyTick != 30) {
        _supplyTick += 1;
        return;
    }
    if (_supplyBox) disappearBox();
    // Reset before the steps that can fail, so that a failed attempt waits a whole round before
    // the next.
    _supplyTick = 0;
    if (!_tiledMap) return;
    BoxSprite* box = BoxSprite::create();
    if (!box) return;
    box->setBoxData("supplyBox.png", this);
    box->setPosition(getNpcPositionWithNpc(NPC_TYPE_ENEMY, GameTool::sharedGameTool()->randomBetweenInt(2, 0)));
    box->showBox();
    _tiledMap->addChild(box, kSupplyBoxZOrder);
    _supplyBox = box;
}

// Clears the pointer even when there is nothing to remove, so calling it twice does no harm.
void SceneLayer::disappearBox()
{
    if (_supplyBox && _tiledMap) _tiledMap->removeChild(_supplyBox, true);
    _supplyBox = nullptr;
}

// Ends challenge 0, where less time is better and a stored best of -1 means no record yet. With a
// best of 50, a time of 42 pays 400 and becomes the record; a time of 50 pays 100 and changes
// nothing, since only a strictly lower time counts.
void SceneLayer::settleTimeTrial()
{
    // Without this the next frame would find the field still empty and pay the reward again.
    unscheduleUpdate();
    GameData* data = GameData::sharedGameData();
    ChallengeData* record = ChallengeDataManager::sharedChallengeDataManager()->getChallengeDataWithId(0);
    ChallengeOutcome outcome;
    outcome.chaFlag = 0;
    outcome.verdictSet = true;
    outcome.victory = true;
    const int best = data->getHistoryTime();
    const bool newRecord = best == -1 || _challengeTime < best;
    // Paid before the record is stored: a kill in between must not leave a
    // record whose reward was never paid.
    outcome.reward = newRecord ? 400 : 100;
    data->addCoin(outcome.reward);
    // Carries the best from before this run. On a first run it takes this run's time, so that -1
    // does not reach the result screen.
    outcome.hisTime = best == -1 ? _challengeTime : best;
    if (newRecord) {
        data->setHistoryTime(_challengeTime);
        if (record) record->setResult(_challengeTime);
    }
    AchievementTracker::report(AchievementTracker::kTimeTrial, _challengeTime);
    refillQueue();
    outcome.newTime = _challengeTime;
    if (engine::Scene* scene = battleHooks().makeChallengeResultScene(outcome)) {
        engine::Director::shared().replaceScene(scene);
    }
}

// ---- relays -------------------------------------------------------------------

bool SceneLayer::playerCommandsCount() const
{
    // The gate for doUserRun and doUserAction: without a player, or outside the battle state, a
    // command is dropped.
    return _player && battleHooks().getPrevState() == BattleGameState::kBattle;
}

void SceneLayer::doUserRun(int action)
{
    if (!playerCommandsCount()) return;
    switch (action) {
    case ACTION_STAND:
        _player->npcStand(this);
        break;
    case ACTION_DOWN:
        _player->npcJumpDown(this);
        // Follows the move, because it scrolls by the position the player has now.
        setGameWorldPosition();
        break;
    case ACTION_LEFT:
    case ACTION_RIGHT:
        _player->npcRun(this, action);
        setGameWorldPosition();
        break;
    default:
        break;
    }
}

void SceneLayer::doUserAction(int action)
{
    if (!playerCommandsCount()) return;
    switch (action) {
    case ACTION_FIRE: _player->npcFire(); break;
    case ACTION_JUMP: _player->npcJump(this); break;
    case ACTION_SKILL: _player->npcSkill(this); break;
    case ACTION_CAST: _player->npcCast(this); break;
    default: break;
    }
}

Player* SceneLayer::getUserPlayer() const { return _player; }

engine::Vec2 SceneLayer::getUserPosition() const
{
    return _player ? _player->getPosition() : engine::Vec2();
}

engine::Rect SceneLayer::getUserRect() const
{
    if (!_player) return engine::Rect();
    return engine::Rect(_player->getPosition(), _player->getUserSize());
}

int SceneLayer::getUserJumpState() const
{
    // Without a player the answer is grounded, just as the position and rectangle above come back
    // empty.
    return _player ? _player->getJumpState() : JUMP_GROUNDED;
}

// Through the battle's own list rather than the map's children: other map
// children (bullets, the player) may carry a tag in the enemies' range.
Enemy* SceneLayer::getEnemy(int tag) const
{
    if (!_tiledMap) return nullptr;
    for (engine::Ref* object : *_enemies) {
        auto* enemy = static_cast<Enemy*>(object);
        // The parent check passes over an enemy that is still listed but has left the map.
        if (enemy->getEnemyTag() == tag && enemy->getParent() == _tiledMap) return enemy;
    }
    return nullptr;
}

engine::Vec2 SceneLayer::getEnemyPosition(int tag) const
{
    Enemy* enemy = getEnemy(tag);
    return enemy ? enemy->getPosition() : engine::Vec2();
}

engine::Rect SceneLayer::getEnemyRect(int tag) const
{
    Enemy* enemy = getEnemy(tag);
    return enemy ? getEnemyRect(*enemy) : engine::Rect();
}

// The hit area is the middle third of the enemy's width at full height: an enemy at x 100 with
// width 90 can be hit from 130 to 160.
engine::Rect SceneLayer::getEnemyRect(const Enemy& enemy) const
{
    const engine::Size size = enemy.getEnemySize();
    const engine::Vec2 p = enemy.getPosition();
    return engine::Rect(p.x + size.width / 3, p.y, size.width - size.width * 2 / 3, size.height);
}

// Drops enemies entirely above or below the box by comparing heights alone, before the narrower
// rectangle is built and tested.
bool SceneLayer::enemyRectIntersects(const Enemy& enemy, const engine::Rect& box) const
{
    const engine::Size size = enemy.getEnemySize();
    const engine::Vec2 p = enemy.getPosition();
    // The rectangle's lower and upper edges, as intersectsRect compares them.
    if (box.getMaxY() < p.y || p.y + size.height < box.getMinY()) return false;
    return box.intersectsRect(getEnemyRect(enemy));
}

void SceneLayer::npcTurnDirections(engine::Node* node, float x)
{
    if (node) node->setScaleX(x);
}

// Turns the enemy towards the player; at equal x it faces left.
void SceneLayer::setEnemyDiscriptionAnyTime(Enemy* enemy)
{
    if (!enemy || !_player) return;
    if (_player->getPositionX() > enemy->getPositionX()) {
        enemy->setUserAction(ACTION_RIGHT);
        npcTurnDirections(enemy, -1);
    } else {
        enemy->setUserAction(ACTION_LEFT);
        npcTurnDirections(enemy, 1);
    }
}

void SceneLayer::enemyHurt(int damage, int tag)
{
    if (Enemy* enemy = getEnemy(tag)) enemyHurt(damage, *enemy);
}

void SceneLayer::enemyHurt(int damage, Enemy& enemy)
{
    enemy.npcHurt(damage);
}

// Counts one skill hit per call, however many enemies are reached, then applies the effect chosen
// by kind to the tagged enemy, or to all live ones when the tag is -1. Only kinds 1 and 2 use the
// damage.
void SceneLayer::enemySkillHurt(int damage, int kind, int tag)
{
    if (_player) _player->addSkillHitCount();
    auto apply = [damage, kind](Enemy* enemy) {
        switch (kind) {
        case 1: enemy->npcHurt(damage); break;
        case 2: enemy->blowFly(damage); break;
        case 3: enemy->npcJumpDown(); break;
        case 4: enemy->vertigo(); break;
        case 5: enemy->paralysis(); break;
        default: break;
        }
    };
    if (tag == -1) {
        // A copy: a hit may end an enemy, which then leaves the map.
        std::vector<engine::RefPtr<Enemy>> live;
        for (engine::Ref* object : *_enemies) {
            auto* enemy = static_cast<Enemy*>(object);
            if (enemy->getEnemyIsLive()) live.emplace_back(enemy);
        }
        // The counted references keep each enemy in existence until its effect has returned.
        for (const engine::RefPtr<Enemy>& enemy : live) apply(enemy.get());
    } else if (Enemy* enemy = getEnemy(tag)) {
        apply(enemy);
    }
}

// Besides the damage, a hit passes the skill bar a value chosen by kind and source: kind 2 from
// source 1 gives 10. Other kinds or sources leave the bar alone, but the damage still applies.
void SceneLayer::userHurt(int damage, int kind, int source)
{
    static const int energy[4][2] = {{60, 60}, {3, 5}, {5, 10}, {3, 3}};
    if (kind >= 0 && kind <= 3 && (source == 0 || source == 1)) setSkillProgressPersent(energy[kind][source]);
    if (_player) _player->npcHurt(damage);
}

// Switches the controls off, sets the path and skill flags and puts each listed enemy into its
// standing state. resetGame reverses the controls and the flags but leaves the enemies' states to
// change by themselves.
void SceneLayer::pauseGame()
{
    setAllMyTouchDisble();
    _pathEnabled = false;
    _skillFrozen = true;
    for (engine::Ref* object : *_enemies) static_cast<Enemy*>(object)->setEnemyState(ENEMY_STAND);
}

void SceneLayer::resetGame()
{
    setAllMyTouchEnble();
    _pathEnabled = true;
    _skillFrozen = false;
}

// This relay and those below do nothing when the layer was created without a main scene.
void SceneLayer::updateGameUIData(int value, int kind)
{
    if (_mainScene) _mainScene->updateUIData(value, kind);
}

void SceneLayer::setAllMyTouchEnble()
{
    if (_mainScene) _mainScene->setMyControlEnble(true);
}

void SceneLayer::setAllMyTouchDisble()
{
    if (_mainScene) _mainScene->setMyControlEnble(false);
}

void SceneLayer::resetskillProgress()
{
    if (_mainScene) _mainScene->resetskillProgress();
}

void SceneLayer::setSkillButtonTouch(bool touch)
{
    if (_mainScene) _mainScene->setSkillButtonTouch(touch);
}

void SceneLayer::setSkillProgressPersent(int percent)
{
    if (_mainScene) _mainScene->setSkillProgressPersent(percent);
}

// Passes the outcome on unchanged; update has already stopped itself when it calls this with a
// victory.
void SceneLayer::gameOver(int state)
{
    if (_mainScene) _mainScene->gameOver(state);
}
