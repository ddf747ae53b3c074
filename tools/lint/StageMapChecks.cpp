/*
 * Checks the tile maps the stage list refers to. checkStageMaps gathers the stages by map, so a
 * map shared by several stages is loaded once, and checkMap then takes each one through size,
 * layers, collision tiles and spawn objects. CollisionGrid answers which tiles carry an actor; the
 * spawn checks turn objects into the tiles they land on, and those tiles are then tested for a
 * walkable connection. Rows count from the top of the map, as in the TMX file.
 */
#include "StageMapChecks.h"

#include "ResourcePack.h"

#include "data/GameTool.h"
#include "data/TextNumber.h"
#include "engine/base/Log.h"
#include "engine/formats/tmx/TMXMapInfo.h"
#include "engine/formats/tmx/TMXParser.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

using engine::Dictionary;
using engine::TMXLayerInfo;
using engine::TMXMapInfo;

namespace {

constexpr float kMinMapWidth = 800;
constexpr float kMinMapHeight = 480;
// Actors probe the tile 20 points under their feet.
constexpr float kMinTileHeight = 21;
// Both limits are inclusive: eight platform rows and five tile layers pass, nine and six are
// reported.
constexpr int kMaxPlatformRows = 8;
constexpr int kMaxTileLayers = 5;
// A spawn may hang at most this far above the platform it drops onto.
constexpr float kMaxDropToPlatform = 64;

struct MapUse {
    bool targets = false;  // challenge 0 plays on it
    // An entry is made together with its first stage id, so the set is never empty when checkMap
    // reads its first element.
    std::set<int> stages;
};

// A view of the collision layer that keeps references only, so the map and the layer must outlive
// it.
class CollisionGrid {
public:
    CollisionGrid(const TMXMapInfo& map, const TMXLayerInfo& layer) : _map(map), _layer(layer) {}

    // "1" or "2" where the tile is a platform or ground, else empty.
    std::string kind(int column, int row) const
    {
        // GID 0 means an empty cell in TMX, which is neither solid nor an error.
        const std::uint32_t gid = _layer.gidAt(column, row);
        if (gid == 0) {
            return {};
        }
        const Dictionary* properties = _map.propertiesForGid(gid);
        const std::string value = properties ? properties->valueForKey("collisionElement")->getString() : "";
        // Other values count as not solid, so a mistyped property leaves a hole in the platform;
        // checkCollisionLayer reports such tiles as unclassified.
        return value == "1" || value == "2" ? value : std::string();
    }
    bool solid(int column, int row) const { return !kind(column, row).empty(); }
    int columns() const { return _layer.width; }
    int rows() const { return _layer.height; }

private:
    const TMXMapInfo& _map;
    const TMXLayerInfo& _layer;
};

void checkCollisionLayer(ResourcePack& pack, const std::string& file, const TMXMapInfo& map,
                         const CollisionGrid& grid)
{
    int unclassified = 0;
    std::string firstUnclassified;
    std::set<int> platformRows;
    std::string thick;
    // One pass collects what the reports below need. The layer is looked up again by name without
    // a null test, so this may run only after checkMap has found it.
    for (int row = 0; row < grid.rows(); ++row) {
        for (int column = 0; column < grid.columns(); ++column) {
            const std::uint32_t gid = map.layerNamed("collisionElement")->gidAt(column, row);
            // The counter goes up for each unclassified tile, but only the first is described, so
            // a badly tagged layer gives one message and not hundreds.
            if (gid != 0 && !grid.solid(column, row) && unclassified++ == 0) {
                firstUnclassified = "GID " + std::to_string(gid) + " at column " + std::to_string(column) +
                                    ", row " + std::to_string(row);
            }
            if (grid.solid(column, row)) {
                platformRows.insert(row);
                // Two solid tiles on top of each other in one column make a platform too thick;
                // the last row has nothing below it to compare. Only the first place found is
                // named.
                if (row + 1 < grid.rows() && grid.solid(column, row + 1) && thick.empty()) {
                    thick = "column " + std::to_string(column) + ", rows " + std::to_string(row) + "-" +
                            std::to_string(row + 1);
                }
            }
        }
    }
    if (unclassified > 0) {
        pack.report().content(file, "collisionElement layer has " + std::to_string(unclassified) +
                                        " tiles without a collisionElement property of 1 or 2 (first: " +
                                        firstUnclassified + ")");
    }
    if (!thick.empty()) {
        pack.report().content(file, "platform thicker than one tile row at " + thick);
    }
    // Without a solid tile there is no lowest row to take from the set, so the check ends here.
    if (platformRows.empty()) {
        pack.report().content(file, "collisionElement layer has no platform or ground tile");
        return;
    }
    if (static_cast<int>(platformRows.size()) > kMaxPlatformRows) {
        pack.report().content(file, std::to_string(platformRows.size()) + " platform rows; keep at most " +
                                        std::to_string(kMaxPlatformRows));
    }
    // Falling below the map is the only way to die, so the lowest platform
    // row needs at least one hole that drops to the bottom edge.
    const int lowest = *platformRows.rbegin();
    // The set is sorted and rows grow downwards, so its last element is the lowest row. No solid
    // tile lies beneath it, and one open column there is therefore a free fall to the edge.
    bool hole = false;
    for (int column = 0; column < grid.columns() && !hole; ++column) {
        hole = !grid.solid(column, lowest);
    }
    if (!hole) {
        pack.report().content(file, "no gap down to the bottom edge: the lowest platform row " +
                                        std::to_string(lowest) + " has no hole");
    }
}

// A tile of the collision layer by column and map row. The -1 values stand until a landing is
// assigned.
struct Cell {
    int column = -1;
    int row = -1;
};

// The object's point in map pixels from the top-left corner, as Tiled writes
// it. Returns the platform tile the spawned actor lands on, if any.
std::optional<Cell> checkStandsOnPlatform(ResourcePack& pack, const std::string& file, const TMXMapInfo& map,
                                          const CollisionGrid& grid, const engine::TMXObjectInfo& object)
{
    const float tileWidth = map.getTileSize().width;
    const float tileHeight = map.getTileSize().height;
    const float bottom = object.y + object.height;
    const std::string where = "object \"" + object.name + "\" at (" + std::to_string(std::lround(object.x)) + ", " +
                              std::to_string(std::lround(bottom)) + ")";
    // Only the object's left edge picks the column; its width is ignored. With 32 px tiles, x =
    // 100 gives column 3.
    const int column = static_cast<int>(std::floor(object.x / tileWidth));
    if (object.x < 0 || bottom < 0 || column >= grid.columns() || bottom >= map.getPixelSize().height) {
        pack.report().content(file, where + " lies outside the map");
        return std::nullopt;
    }
    const int firstRow = static_cast<int>(std::floor(bottom / tileHeight));
    // With 32 px tiles and bottom = 100 the search starts in row 3, whose top at 96 is above the
    // point and is skipped. Rows 4 and 5 have their tops 28 and 60 px below and are tried; row 6
    // is 92 px below, past the limit of 64. With bottom = 96 the point is exactly on the top of
    // row 3, which counts as standing.
    for (int row = firstRow; row < grid.rows() && row * tileHeight - bottom <= kMaxDropToPlatform; ++row) {
        if (row * tileHeight < bottom) {
            continue;  // the point is inside this row; it must stand on or above a tile top
        }
        if (grid.solid(column, row)) {
            return Cell{column, row};
        }
    }
    pack.report().content(file, where + " does not stand above a platform (none within " +
                                    std::to_string(static_cast<int>(kMaxDropToPlatform)) + " px below in column " +
                                    std::to_string(column) + ")");
    return std::nullopt;
}

// The game's walkability grid: one grid row per map row holding a platform or
// ground tile, a cell standable where that row has one. The path finder
// steps to any of the eight neighbouring cells, so an enemy can reach the
// player only inside one 8-connected part of it. Returns the part of every
// standable tile, keyed by (column, map row).
std::map<std::pair<int, int>, int> walkableParts(const CollisionGrid& grid)
{
    // Rows without a solid tile are dropped, so k numbers only the platform rows, from top to
    // bottom. If platforms lie in map rows 5, 9 and 14, they become 0, 1 and 2, and a tile in row
    // 5 is a neighbour of one in row 9 despite the empty rows between.
    std::vector<int> platformRows;
    for (int row = 0; row < grid.rows(); ++row) {
        for (int column = 0; column < grid.columns(); ++column) {
            if (grid.solid(column, row)) {
                platformRows.push_back(row);
                break;
            }
        }
    }
    std::map<std::pair<int, int>, int> part;
    int parts = 0;
    const int height = static_cast<int>(platformRows.size());
    for (int k = 0; k < height; ++k) {
        for (int column = 0; column < grid.columns(); ++column) {
            if (!grid.solid(column, platformRows[k]) || part.count({column, platformRows[k]})) {
                continue;
            }
            // Each solid tile not yet numbered starts a new part, counted from 1, and the fill
            // below spreads that number to what can be reached from it.
            ++parts;
            std::vector<std::pair<int, int>> todo = {{column, k}};
            // Tiles are marked when they are put on the list, not when they are taken off, so a
            // tile enters it once and the fill ends.
            part[{column, platformRows[k]}] = parts;
            while (!todo.empty()) {
                const auto [x, y] = todo.back();
                todo.pop_back();
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        // The bounds are tested before platformRows[ny] is read. The centre cell
                        // needs no case of its own, since it is already marked.
                        if (nx < 0 || nx >= grid.columns() || ny < 0 || ny >= height ||
                            !grid.solid(nx, platformRows[ny]) || part.count({nx, platformRows[ny]})) {
                            continue;
                        }
                        part[{nx, platformRows[ny]}] = parts;
                        todo.emplace_back(nx, ny);
                    }
                }
            }
        }
    }
    return part;
}

// The joystick's base (140 px, its centre 75 px from the screen's lower-left
// corner) and the player's body (the characters' armatures are 128 x 109 at
// most) at its spawn, on screen with the camera the game sets when it places
// the player.
constexpr float kJoystickCorner = 145;
// The largest body size, so a smaller character is covered by the same test.
constexpr float kPlayerWidth = 128;
constexpr float kPlayerHeight = 109;
constexpr float kScreenWidth = 800;
constexpr float kScreenHeight = 480;

void checkSpawnClearOfJoystick(ResourcePack& pack, const std::string& file, const TMXMapInfo& map,
                               const engine::TMXObjectInfo& spawn)
{
    const engine::Size size = map.getPixelSize();
    // This is the left edge of a body centred on the middle of a tile that starts at spawn.x. With
    // 32 px tiles, x = 100 gives 100 - 64 + 16 = 52.
    const float x = spawn.x - kPlayerWidth * 0.5f + map.getTileSize().width * 0.5f;
    // Tiled measures down from the top, the screen up from the bottom: on a map 960 px high, feet
    // at 900 become 60.
    const float y = size.height - (spawn.y + spawn.height);
    // The camera stays put until the body's left edge reaches the middle of the screen, then moves
    // the map left to hold it there: x = 1000 gives -600 and a screen position of 400.
    float worldX = x < kScreenWidth * 0.5f ? 0 : -(x - kScreenWidth * 0.5f);
    // Vertically the middle of the body is held at the screen's middle, so the switch comes at 240
    // - 54.5 = 185.5. With y = 300 the map moves by -114.5, which puts the feet at 185.5.
    float worldY = y < kScreenHeight * 0.5f - kPlayerHeight * 0.5f
                       ? 0
                       : -((y - kScreenHeight * 0.5f) + kPlayerHeight * 0.5f);
    // The camera must not show anything past the map's edge. On a map 1600 px wide the shift stops
    // at -800, so x = 1500 appears at 700. The outer min with 0 matters for maps smaller than the
    // screen, where the inner limit is positive; those are reported by checkMap but still come
    // this far.
    worldX = std::min(0.0f, std::max(worldX, -(size.width - kScreenWidth)));
    worldY = std::min(0.0f, std::max(worldY, -(size.height - kScreenHeight)));
    const float screenX = x + worldX;
    const float screenY = y + worldY;
    // The corner is 75 px to the joystick's centre plus half of its 140 px, which makes 145. The
    // position is the body's lower-left corner, so both coordinates have to be below the limit for
    // an overlap; 52 and 60 are reported, 400 and 60 are not.
    if (screenX < kJoystickCorner && screenY < kJoystickCorner) {
        pack.report().content(file, "object \"protegonist\" puts the player under the on-screen joystick: its body "
                                    "would start at (" + std::to_string(std::lround(screenX)) + ", " +
                                        std::to_string(std::lround(screenY)) + ") on screen, inside the joystick's "
                                        "area below (" + std::to_string(static_cast<int>(kJoystickCorner)) + ", " +
                                        std::to_string(static_cast<int>(kJoystickCorner)) + ")");
    }
}

// Enemies walk to the player along the walkability grid; a spawn in another
// part of it leaves a wave that can never reach the player (nor be reached).
void checkSpawnsConnected(ResourcePack& pack, const std::string& file, const CollisionGrid& grid,
                          const std::map<std::string, Cell>& landings)
{
    // A spawn without a landing has already been reported as missing or as not standing on a
    // platform, so it is passed over here.
    const auto player = landings.find("protegonist");
    if (player == landings.end()) {
        return;
    }
    const std::map<std::pair<int, int>, int> parts = walkableParts(grid);
    // at() finds its key because a landing is always a solid tile and walkableParts numbers every
    // solid tile of the same grid.
    const int playerPart = parts.at({player->second.column, player->second.row});
    for (const char* name : {"enemy_1", "enemy_2"}) {
        const auto enemy = landings.find(name);
        if (enemy == landings.end()) {
            continue;
        }
        if (parts.at({enemy->second.column, enemy->second.row}) != playerPart) {
            pack.report().content(file, std::string("object \"") + name + "\" (column " +
                                            std::to_string(enemy->second.column) + ", row " +
                                            std::to_string(enemy->second.row) +
                                            ") is cut off from the player's spawn: no path of platform tiles "
                                            "joins them");
        }
    }
}

// A missing file, a refused map, a missing collision layer or a missing object group ends the
// check, because the later steps read from them. Other problems are reported and the check goes
// on, so one run shows as much as possible.
void checkMap(ResourcePack& pack, const std::string& base, const MapUse& use)
{
    const std::string file = base + ".tmx";
    pack.report().checkedFile();
    if (!pack.exists(file)) {
        pack.report().content(file, "tile map is missing (used by stage " + std::to_string(*use.stages.begin()) + ")");
        return;
    }
    std::string why;
    // Keeps the first line the loader logs. The sink refers to a local string, so the previous one
    // is put back right after loading.
    engine::LogSink previous = engine::setLogSink([&why](const std::string& line) {
        if (why.empty()) {
            why = line;
        }
    });
    engine::RefPtr<TMXMapInfo> map(engine::tmx::loadMapFile(pack.pathOf(file)));
    engine::setLogSink(previous);
    if (!map) {
        pack.report().content(file, "the TMX loader refuses it (" + why + ")");
        return;
    }
    // The loader can log something and still return a map; that counts as a problem, but the
    // remaining checks run.
    if (!why.empty()) {
        pack.report().content(file, "the TMX loader complains: " + why);
    }
    const engine::Size pixels = map->getPixelSize();
    if (pixels.width < kMinMapWidth || pixels.height < kMinMapHeight) {
        pack.report().content(file, "map is " + std::to_string(std::lround(pixels.width)) + " x " +
                                        std::to_string(std::lround(pixels.height)) +
                                        " px, smaller than the 800 x 480 screen");
    }
    if (map->getTileSize().height < kMinTileHeight) {
        pack.report().content(file, "tile height must exceed 20 px (actors probe 20 px under their feet)");
    }
    if (static_cast<int>(map->getLayers().size()) > kMaxTileLayers) {
        pack.report().content(file, std::to_string(map->getLayers().size()) + " tile layers; keep at most " +
                                        std::to_string(kMaxTileLayers));
    }
    for (const engine::TMXTilesetInfo& tileset : map->getTilesets()) {
        std::error_code ec;
        if (!tileset.imagePath.empty() && !std::filesystem::exists(tileset.imagePath, ec)) {
            pack.report().missingAsset(file, "missing asset: tileset picture " + tileset.imageSource);
        }
    }

    const TMXLayerInfo* collision = map->layerNamed("collisionElement");
    if (!collision) {
        pack.report().content(file, "no tile layer named \"collisionElement\"");
        return;
    }
    if (collision->visible) {
        pack.report().content(file, "layer \"collisionElement\" must be hidden (visible=\"0\")");
    }
    // The spawn check takes its column limit from the layer and its height limit from the map, so
    // the two sizes have to agree.
    if (collision->width != static_cast<int>(map->getMapSize().width) ||
        collision->height != static_cast<int>(map->getMapSize().height)) {
        pack.report().content(file, "layer \"collisionElement\" does not cover the whole map");
    }
    const CollisionGrid grid(*map, *collision);
    checkCollisionLayer(pack, file, *map, grid);

    const engine::TMXObjectGroup* group = map->objectGroupNamed("object");
    if (!group) {
        pack.report().content(file, "no object group named \"object\"");
        return;
    }
    // These three are needed on every map. The six targets come on top only if the map is used by
    // the stage that challenge 0 plays.
    std::vector<std::string> required = {"protegonist", "enemy_1", "enemy_2"};
    if (use.targets) {
        for (int n = 1; n <= 6; ++n) {
            required.push_back("target_" + std::to_string(n));
        }
    }
    const int spawns = static_cast<int>(std::count_if(
        group->getObjectInfos().begin(), group->getObjectInfos().end(),
        [](const engine::TMXObjectInfo& object) { return object.name == "protegonist"; }));
    if (spawns > 1) {
        pack.report().content(file, "object group \"object\" has " + std::to_string(spawns) +
                                        " objects \"protegonist\"; the player has exactly one spawn");
    }
    // Holds only the spawns that came down on a platform tile, which checkSpawnsConnected relies
    // on.
    std::map<std::string, Cell> landings;
    for (const std::string& name : required) {
        const engine::TMXObjectInfo* found = nullptr;
        // The first object of that name is taken, so a second "protegonist" is counted above but
        // its position is not checked.
        for (const engine::TMXObjectInfo& object : group->getObjectInfos()) {
            if (object.name == name) {
                found = &object;
                break;
            }
        }
        if (!found) {
            pack.report().content(file, "object group \"object\" has no object \"" + name + "\"");
            continue;
        }
        if (const std::optional<Cell> landing = checkStandsOnPlatform(pack, file, *map, grid, *found)) {
            landings[name] = *landing;
        }
        if (name == "protegonist") {
            checkSpawnClearOfJoystick(pack, file, *map, *found);
        }
    }
    checkSpawnsConnected(pack, file, grid, landings);
    if (!pack.exists(base + ".jpg")) {
        pack.report().missingAsset(file, "missing asset: background " + base + ".jpg");
    }
}

} // namespace

void checkStageMaps(ResourcePack& pack)
{
    const Dictionary* stages = pack.catalogue("stageList.plist");
    if (!stages) {
        return;
    }
    const Dictionary* challenges = pack.catalogue("challengeList.plist");
    // Without the challenge list the target stage is 0 and the maps are still checked.
    const int targetStage = challenges ? ResourcePack::number(challenges->dictionaryForKey("0"), "stageID") : 0;
    std::map<std::string, MapUse> uses;
    for (const auto& [mapKey, mapValue] : *stages) {
        const Dictionary* map = stages->dictionaryForKey(mapKey);
        const Dictionary* list = map ? map->dictionaryForKey("stage") : nullptr;
        if (!list) {
            continue;
        }
        for (const auto& [stageKey, stageValue] : *list) {
            const int layerId = leadingInt(stageKey);
            // The path comes without an extension; checkMap adds ".tmx" for the map and ".jpg" for
            // its background.
            const std::string base = GameTool::sharedGameTool()->getMapUrlWithMapLayerId(layerId);
            if (base.empty()) {
                pack.report().content("stageList.plist", "stage " + stageKey + " has no tile map; only 101-504, 601 "
                                                         "and 602 have one");
                continue;
            }
            // Stages with the same map share one entry. The flag is only ever switched on, so a
            // single target stage is enough to require the targets, whatever order the stages come
            // in.
            MapUse& use = uses[base];
            use.stages.insert(layerId);
            use.targets = use.targets || layerId == targetStage;
        }
    }
    // The map is sorted by path, so the problems come out in the same order on each run.
    for (const auto& [base, use] : uses) {
        checkMap(pack, base, use);
    }
}
