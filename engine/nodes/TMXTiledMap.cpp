/*
 * Builds a map node from parsed map data: both factories end in initWithMapInfo, which adds one
 * child per tile layer and also records it in _layers, the list that lookups by name walk.
 */
#include "engine/nodes/TMXTiledMap.h"

#include "engine/formats/tmx/TMXParser.h"

#include <new>

namespace engine {

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile)
{
    TMXMapInfo* map = tmx::loadMapFile(tmxFile);
    return map ? createWithMapInfo(map) : nullptr;
}

TMXTiledMap* TMXTiledMap::createWithMapInfo(TMXMapInfo* map)
{
    auto* node = new (std::nothrow) TMXTiledMap();
    if (node && node->initWithMapInfo(map)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool TMXTiledMap::initWithMapInfo(TMXMapInfo* map)
{
    if (!map || !Node::init()) {
        return false;
    }
    _map = map;
    setAnchorPoint(Vec2(0, 0));
    setContentSize(map->getPixelSize());
    for (std::size_t i = 0; i < map->getLayers().size(); ++i) {
        TMXLayer* layer = TMXLayer::create(map, i);
        // One layer that cannot be made fails the whole map; createWithMapInfo then deletes the
        // node instead of returning it half built.
        if (!layer) {
            return false;
        }
        addChild(layer, static_cast<int>(i));
        _layers.push_back(layer);
    }
    return true;
}

TMXLayer* TMXTiledMap::layerNamed(const std::string& name) const
{
    for (TMXLayer* layer : _layers) {
        // When two layers share a name, the one earlier in the file wins.
        if (layer->getLayerName() == name) {
            return layer;
        }
    }
    return nullptr;
}

} // namespace engine
