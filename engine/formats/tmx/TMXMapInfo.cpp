/*
 * Answers lookups on a loaded map: the tileset and properties behind a GID, the picture area of a
 * tile, the GID in a cell, and layers and object groups by name. GID lookups mask with kGidBits
 * first, then subtract the tileset's first GID to get a local tile number. Objects are kept twice,
 * as structs and as dictionaries for the game, in two lists that share their indexes. A failed
 * lookup yields null, zero or an empty rectangle.
 */
#include "engine/formats/tmx/TMXMapInfo.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace engine {

// With firstGid 1, 8 columns, 32-pixel tiles, margin 1 and spacing 2, GID 11 is local tile 10, so
// column 2 and row 1, and its corner is at x = 1 + 2 * 34 = 69, y = 1 + 34 = 35. The test on
// columns also prevents a division by zero.
Rect TMXTilesetInfo::rectForGid(std::uint32_t gid) const
{
    gid &= tmx::kGidBits;
    if (gid < firstGid || columns <= 0) {
        return Rect();
    }
    const std::uint32_t local = gid - firstGid;
    const auto column = static_cast<double>(local % static_cast<std::uint32_t>(columns));
    const auto row = static_cast<double>(local / static_cast<std::uint32_t>(columns));
    return Rect(static_cast<float>(margin + column * (tileWidth + spacing)),
                static_cast<float>(margin + row * (tileHeight + spacing)), static_cast<float>(tileWidth),
                static_cast<float>(tileHeight));
}

std::uint32_t TMXLayerInfo::rawGidAt(int column, int row) const
{
    if (column < 0 || row < 0 || column >= width || row >= height) {
        return 0;
    }
    const std::size_t index = static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                              static_cast<std::size_t>(column);
    // The list may be shorter than width times height; cells it does not reach read as 0, like
    // cells outside the layer.
    return index < gids.size() ? gids[index] : 0;
}

TMXObjectGroup* TMXObjectGroup::create(std::string name, float mapPixelHeight)
{
    auto* group = new (std::nothrow) TMXObjectGroup();
    if (!group) {
        return nullptr;
    }
    group->_name = std::move(name);
    group->_mapPixelHeight = mapPixelHeight;
    group->_properties = Dictionary::create();
    group->autorelease();
    return group;
}

namespace {

// Object fields are whole map pixels for the game; truncation toward zero
// keeps a point drawn at 10.9 in the tile it was drawn in.
String* truncatedText(float value)
{
    // Far-away objects in a hostile file saturate instead of overflowing.
    const double clamped = std::isfinite(value) ? std::clamp(static_cast<double>(value), -2147483648.0, 2147483647.0) : 0.0;
    return String::createWithFormat("%d", static_cast<int>(clamped));
}

} // namespace

void TMXObjectGroup::addObject(TMXObjectInfo object)
{
    Dictionary* d = Dictionary::create();
    d->setObject(String::create(object.name), "name");
    d->setObject(String::create(object.type), "type");
    const float height = object.isPoint ? 0.0f : object.height;
    d->setObject(truncatedText(object.x), "x");
    // Flips y from the top edge of the map to the bottom edge, measured to the object's lower
    // side: in a map 320 pixels high, an object at y 40 with height 32 gets 248. A point counts as
    // having no height.
    d->setObject(truncatedText(_mapPixelHeight - object.y - height), "y");
    d->setObject(truncatedText(object.isPoint ? 0.0f : object.width), "width");
    d->setObject(truncatedText(height), "height");
    if (object.properties) {
        for (const auto& [key, value] : *object.properties) {
            d->setObject(value, key);
        }
    }
    // Both lists grow together, because objectNamed finds an index in one and uses it in the
    // other.
    _dictionaries.emplace_back(d);
    _objects.push_back(std::move(object));
}

Dictionary* TMXObjectGroup::objectNamed(const std::string& name) const
{
    for (std::size_t i = 0; i < _objects.size(); ++i) {
        if (_objects[i].name == name) {
            return _dictionaries[i].get();
        }
    }
    return nullptr;
}

// The array is new on each call, but its dictionaries are the group's own, so changing one changes
// the group.
Array* TMXObjectGroup::getObjects() const
{
    Array* all = Array::createWithCapacity(_dictionaries.size());
    for (const auto& d : _dictionaries) {
        all->addObject(d.get());
    }
    return all;
}

TMXMapInfo* TMXMapInfo::create()
{
    auto* map = new (std::nothrow) TMXMapInfo();
    if (!map) {
        return nullptr;
    }
    map->_properties = Dictionary::create();
    map->autorelease();
    return map;
}

const TMXLayerInfo* TMXMapInfo::layerNamed(const std::string& name) const
{
    for (const auto& layer : _layers) {
        if (layer.name == name) {
            return &layer;
        }
    }
    return nullptr;
}

TMXObjectGroup* TMXMapInfo::objectGroupNamed(const std::string& name) const
{
    for (const auto& group : _objectGroups) {
        if (group->getGroupName() == name) {
            return group.get();
        }
    }
    return nullptr;
}

const TMXTilesetInfo* TMXMapInfo::tilesetForGid(std::uint32_t gid) const
{
    gid &= tmx::kGidBits;
    if (gid == 0) {
        return nullptr;
    }
    // Tilesets may come in any firstgid order; the owner is the one with the
    // largest first GID not above this one.
    const TMXTilesetInfo* best = nullptr;
    // With first GIDs 1 and 101, GID 150 picks the second. containsGid then decides whether the
    // number really lies in that tileset or in a gap after it.
    for (const auto& tileset : _tilesets) {
        if (tileset.firstGid <= gid && (!best || tileset.firstGid > best->firstGid)) {
            best = &tileset;
        }
    }
    return (best && best->containsGid(gid)) ? best : nullptr;
}

Dictionary* TMXMapInfo::propertiesForGid(std::uint32_t gid) const
{
    const TMXTilesetInfo* tileset = tilesetForGid(gid);
    if (!tileset) {
        return nullptr;
    }
    // Properties are keyed by local tile number: GID 103 in a tileset starting at 101 looks up 2.
    // The mask is repeated because tilesetForGid masked only its own copy.
    const auto found = tileset->tileProperties.find((gid & tmx::kGidBits) - tileset->firstGid);
    return found == tileset->tileProperties.end() ? nullptr : found->second.get();
}

} // namespace engine
