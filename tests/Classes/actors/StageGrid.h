#pragma once
// The path grid of a shipped stage map, built the way the stage layer builds
// it: one row per map row holding a platform or ground tile, a cell
// standable where that row has one. For path-finding tests and benches that
// need a real grid without a running battle.
#include "actors/Map.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/formats/tmx/TMXMapInfo.h"
#include "engine/formats/tmx/TMXParser.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace stage_grid {

inline bool isPlatformTile(const engine::TMXMapInfo& map, std::uint32_t gid)
{
    if (gid == 0)
        return false;
    engine::Dictionary* properties = map.propertiesForGid(gid);
    if (!properties)
        return false;
    const std::string& value = properties->valueForKey("collisionElement")->getString();
    return value == "1" || value == "2";
}

inline std::unique_ptr<Map> gridOf(const engine::TMXMapInfo& map)
{
    const engine::TMXLayerInfo* layer = map.layerNamed("collisionElement");
    if (!layer)
        return nullptr;
    std::vector<int> rows;
    for (int y = 0; y < layer->height; ++y)
        for (int x = 0; x < layer->width; ++x)
            if (isPlatformTile(map, layer->gidAt(x, y))) {
                rows.push_back(y);
                break;
            }
    auto grid = std::make_unique<Map>(layer->width, static_cast<int>(rows.size()));
    for (size_t k = 0; k < rows.size(); ++k)
        for (int x = 0; x < layer->width; ++x)
            if (isPlatformTile(map, layer->gidAt(x, rows[k])))
                grid->setobstacle(x, static_cast<int>(k));
    return grid;
}

// Null when the file cannot be read or parsed or has no collision layer.
inline std::unique_ptr<Map> load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    std::stringstream text;
    text << in.rdbuf();
    const engine::TMXMapInfo* map = engine::tmx::parseMap(text.str(), path, nullptr);
    std::unique_ptr<Map> grid = map ? gridOf(*map) : nullptr;
    engine::AutoreleasePool::current().drain();
    return grid;
}

} // namespace stage_grid
