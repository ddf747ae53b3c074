// Feeds arbitrary bytes to the TMX reader as a map, and the same bytes as
// any external tileset it names, then asks every question the game asks of
// a map it accepted.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/formats/tmx/TMXMapInfo.h"
#include "engine/formats/tmx/TMXParser.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const engine::tmx::FileReader reader = [&bytes](const std::string&, std::string& out) {
        out = bytes;
        return true;
    };
    if (const engine::TMXMapInfo* map = engine::tmx::parseMap(bytes, "maps/fuzz.tmx", reader)) {
        for (const engine::TMXLayerInfo& layer : map->getLayers()) {
            for (int row = -1; row <= layer.height; ++row) {
                for (int column = -1; column <= layer.width; ++column) {
                    const std::uint32_t gid = layer.rawGidAt(column, row);
                    if (const engine::TMXTilesetInfo* tileset = map->tilesetForGid(gid)) {
                        (void)tileset->rectForGid(gid);
                    }
                    (void)map->propertiesForGid(gid);
                }
            }
        }
        for (const auto& group : map->getObjectGroups()) {
            for (const engine::TMXObjectInfo& object : group->getObjectInfos()) {
                (void)group->objectNamed(object.name);
            }
            (void)group->getObjects();
        }
    }
    engine::AutoreleasePool::current().drain();
    return 0;
}
