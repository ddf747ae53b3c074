#pragma once
// A TMX tile map in memory: what the map node draws and what the game asks
// of it. Only orthogonal, finite maps exist here; the parser refuses others.
//
// GIDs are stored as written, flip and rotation flags included; every query
// by tile coordinate masks the flags off unless it says otherwise.
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

namespace tmx {
constexpr std::uint32_t kFlippedHorizontally = 0x80000000u;
constexpr std::uint32_t kFlippedVertically = 0x40000000u;
constexpr std::uint32_t kFlippedDiagonally = 0x20000000u;
constexpr std::uint32_t kRotatedHexagonal120 = 0x10000000u;
constexpr std::uint32_t kFlagBits = 0xF0000000u;
constexpr std::uint32_t kGidBits = 0x0FFFFFFFu;
} // namespace tmx

struct TMXTilesetInfo {
    std::string name;
    std::uint32_t firstGid = 1;
    int tileWidth = 0;
    int tileHeight = 0;
    int spacing = 0;
    int margin = 0;
    // From the file, or derived from the picture when the file leaves it out.
    int tileCount = 0;
    int columns = 0;
    std::string imageSource;  // as written in the file
    std::string imagePath;    // resolved against the folder of the file that names it
    int imageWidth = 0;
    int imageHeight = 0;
    // Local tile id → properties (text values).
    std::map<std::uint32_t, RefPtr<Dictionary>> tileProperties;

    bool containsGid(std::uint32_t gid) const { return gid >= firstGid && gid - firstGid < static_cast<std::uint32_t>(tileCount); }
    // The tile's rectangle in the picture, in pixels from its top-left corner.
    Rect rectForGid(std::uint32_t gid) const;
};

struct TMXLayerInfo {
    std::string name;
    int width = 0;
    int height = 0;
    bool visible = true;
    float opacity = 1;
    RefPtr<Dictionary> properties;  // never null; empty when the file has none
    // Row-major, row 0 at the top, flags kept.
    std::vector<std::uint32_t> gids;

    // The GID with its flags masked off; 0 outside the layer.
    std::uint32_t gidAt(int column, int row) const { return rawGidAt(column, row) & tmx::kGidBits; }
    // The GID as written (flags included); 0 outside the layer.
    std::uint32_t rawGidAt(int column, int row) const;
};

struct TMXObjectInfo {
    std::string name;
    std::string type;
    // As in the file: pixels from the map's top-left corner.
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    bool isPoint = false;
    RefPtr<Dictionary> properties;  // never null
};

class TMXObjectGroup : public Ref {
public:
    static TMXObjectGroup* create(std::string name, float mapPixelHeight);

    const std::string& getGroupName() const { return _name; }
    Dictionary* getProperties() const { return _properties.get(); }
    const std::vector<TMXObjectInfo>& getObjectInfos() const { return _objects; }
    void addObject(TMXObjectInfo object);

    // The first object of that name as a dictionary of text: "name", "type",
    // integer "x" and "y" with the origin at the map's bottom left
    // (y = map pixel height − y − height), "width", "height" and every
    // property. Null when there is none.
    Dictionary* objectNamed(const std::string& name) const;
    // Every object in file order, in the same dictionary form.
    Array* getObjects() const;

private:
    TMXObjectGroup() = default;
    std::string _name;
    float _mapPixelHeight = 0;
    RefPtr<Dictionary> _properties;
    std::vector<TMXObjectInfo> _objects;
    std::vector<RefPtr<Dictionary>> _dictionaries;
};

class TMXMapInfo : public Ref {
public:
    static TMXMapInfo* create();

    Size getMapSize() const { return _mapSize; }    // in tiles
    Size getTileSize() const { return _tileSize; }  // in pixels
    Size getPixelSize() const { return Size(_mapSize.width * _tileSize.width, _mapSize.height * _tileSize.height); }
    const std::string& getSourceName() const { return _sourceName; }
    Dictionary* getProperties() const { return _properties.get(); }

    const std::vector<TMXTilesetInfo>& getTilesets() const { return _tilesets; }
    // In file order (groups flattened); the index is the layer's z-order.
    const std::vector<TMXLayerInfo>& getLayers() const { return _layers; }
    const TMXLayerInfo* layerNamed(const std::string& name) const;
    const std::vector<RefPtr<TMXObjectGroup>>& getObjectGroups() const { return _objectGroups; }
    TMXObjectGroup* objectGroupNamed(const std::string& name) const;

    // The tileset a GID (flags ignored) belongs to, or null when it is 0 or
    // beyond every tileset.
    const TMXTilesetInfo* tilesetForGid(std::uint32_t gid) const;
    // The tile's properties, or null when it has none (or no tileset has it).
    Dictionary* propertiesForGid(std::uint32_t gid) const;

    // Filled by the parser.
    void setSourceName(std::string name) { _sourceName = std::move(name); }
    void setMapSize(const Size& tiles) { _mapSize = tiles; }
    void setTileSize(const Size& pixels) { _tileSize = pixels; }
    void setProperties(Dictionary* properties) { _properties = properties; }
    void addTileset(TMXTilesetInfo tileset) { _tilesets.push_back(std::move(tileset)); }
    void addLayer(TMXLayerInfo layer) { _layers.push_back(std::move(layer)); }
    void addObjectGroup(TMXObjectGroup* group) { _objectGroups.emplace_back(group); }

private:
    TMXMapInfo() = default;
    std::string _sourceName;
    Size _mapSize;
    Size _tileSize;
    RefPtr<Dictionary> _properties;
    std::vector<TMXTilesetInfo> _tilesets;
    std::vector<TMXLayerInfo> _layers;
    std::vector<RefPtr<TMXObjectGroup>> _objectGroups;
};

} // namespace engine
