#pragma once
// A TMX tile map as a node. Its tile layers are children with z equal to
// their index in the file; the game adds its own children around them
// (background at −1, actors from 20). Anchor and position are the map's
// lower-left corner; its content size is the map in pixels.
#include "engine/base/Dictionary.h"
#include "engine/base/Ref.h"
#include "engine/formats/tmx/TMXMapInfo.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/TMXTiledMapLayer.h"

#include <string>
#include <vector>

namespace engine {

class TMXTiledMap : public Node {
public:
    // Null, with a log line naming the file, when it cannot be used.
    static TMXTiledMap* create(const std::string& tmxFile);
    // From a parsed map.
    static TMXTiledMap* createWithMapInfo(TMXMapInfo* map);

    const char* getKindName() const override { return "tmxMap"; }
    Size getMapSize() const { return _map->getMapSize(); }    // in tiles
    Size getTileSize() const { return _map->getTileSize(); }  // in pixels
    Dictionary* getProperties() const { return _map->getProperties(); }
    TMXMapInfo* getMapInfo() const { return _map.get(); }

    // Null when the map has no tile layer of that name.
    TMXLayer* layerNamed(const std::string& name) const;
    const std::vector<TMXLayer*>& getLayers() const { return _layers; }
    // Null when the map has no object group of that name.
    TMXObjectGroup* objectGroupNamed(const std::string& name) const { return _map->objectGroupNamed(name); }
    // The tile's properties (text values), or null when it has none.
    Dictionary* propertiesForGID(std::uint32_t gid) const { return _map->propertiesForGid(gid); }

private:
    TMXTiledMap() = default;
    bool initWithMapInfo(TMXMapInfo* map);

    RefPtr<TMXMapInfo> _map;
    std::vector<TMXLayer*> _layers;  // children, in file order
};

} // namespace engine
