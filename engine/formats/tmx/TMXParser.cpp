/*
 * Turns the XML text of a tile map into a TMXMapInfo. parseMap loads the document and passes its
 * root to readMap, which checks and stores the map's sizes and then lets readLayers walk the
 * children in document order, handing tilesets, tile layers and object groups to their own
 * readers. One ParseState travels along with the map's path, the file reader, the running tile
 * total and the first error. A reader that fails returns false and its caller stops, so parseMap
 * logs one message and returns null. Sizes must be stored before layers are read, because layers
 * and object groups use them.
 */
#include "engine/formats/tmx/TMXParser.h"

#include "engine/base/Log.h"
#include "engine/formats/tmx/TMXLayerData.h"
#include "engine/formats/tmx/TMXMapInfo.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace engine {
namespace tmx {
namespace {

// An owner's own properties are depth 0, so 16 levels of members are accepted below them and the
// next is refused, which bounds the recursion.
constexpr int kMaxPropertyDepth = 16;
// Large enough for any first GID, small enough that sums of two never overflow.
constexpr long long kMaxAttribute = 0x0FFFFFFF;

// Lives for one parseMap call. `reader` points at the caller's function and is not owned;
// `totalTiles` adds up over all layers, hidden and grouped ones included.
struct ParseState {
    std::string mapPath;
    const FileReader* reader = nullptr;
    std::string error;  // the first problem; parsing stops there
    long long totalTiles = 0;
    float mapPixelHeight = 0;

    // Returns false in every case so that a check can end with `return state.fail(...)`. The first
    // message wins, so a later, vaguer one cannot cover the precise cause.
    bool fail(std::string message)
    {
        if (error.empty()) {
            error = std::move(message);
        }
        return false;
    }
};

// Keeps the trailing slash: "/res/maps/m.tmx" gives "/res/maps/". A path without a slash gives an
// empty folder, which adds nothing when a name is joined to it.
std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// "../tiles/a.png" next to "/res/maps/m.tmx" is "/res/tiles/a.png"; the file
// layer decides whether that is still inside a resource root.
std::string resolveAgainst(const std::string& folder, const std::string& relative)
{
    // An empty name stays empty; joining it would yield the folder itself, which would pass for a
    // file path.
    if (relative.empty()) {
        return relative;
    }
    std::filesystem::path joined = relative.front() == '/' ? std::filesystem::path(relative)
                                                           : std::filesystem::path(folder) / relative;
    // Normalising works on the text alone: the disk is not consulted and symbolic links are not
    // followed.
    return joined.lexically_normal().generic_string();
}

// Integer attributes: absent gives the fallback; present but not a whole
// number in range is an error.
bool intAttribute(const pugi::xml_node& node, const char* name, int fallback, int& out, ParseState& state,
                  const std::string& where)
{
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) {
        out = fallback;
        return true;
    }
    const char* text = attribute.value();
    char* end = nullptr;
    // strtoll reports overflow through errno and does not clear it on success, so a stale value
    // has to go first.
    errno = 0;
    const long long value = std::strtoll(text, &end, 10);
    // `end == text` catches a value without digits and `*end` catches trailing text: "32px" stops
    // at the p, "32.5" at the dot.
    if (end == text || *end != '\0' || errno == ERANGE) {
        return state.fail(where + ": bad " + name + " '" + text + "'");
    }
    // Within 268435455 either way the cast to int loses nothing, and callers can add two such
    // values in plain int.
    if (value < -kMaxAttribute || value > kMaxAttribute) {
        return state.fail(where + ": " + name + " " + text + " is out of range");
    }
    out = static_cast<int>(value);
    return true;
}

// Lenient, unlike intAttribute: a missing attribute, or one that reads as infinity or NaN, becomes
// 0 and does not refuse the map.
float floatAttribute(const pugi::xml_node& node, const char* name)
{
    const float value = node.attribute(name).as_float(0.0f);
    return std::isfinite(value) ? value : 0.0f;
}

// Values stay text whatever type the file declares, so converting numbers is up to whoever reads
// the dictionary. An owner without properties succeeds and leaves `into` as it was.
bool readProperties(const pugi::xml_node& owner, Dictionary* into, int depth, ParseState& state)
{
    if (depth > kMaxPropertyDepth) {
        return state.fail("properties nested too deeply");
    }
    for (const pugi::xml_node& property : owner.child("properties").children("property")) {
        const std::string name = property.attribute("name").value();
        if (property.child("properties")) {
            // A class-typed property: its members as a nested dictionary.
            Dictionary* members = Dictionary::create();
            if (!readProperties(property, members, depth + 1, state)) {
                return false;
            }
            into->setObject(members, name);
            continue;
        }
        // Multi-line text properties keep their value as element text.
        const pugi::xml_attribute value = property.attribute("value");
        // A value attribute that is present but empty gives an empty text; only its absence falls
        // back to the element text.
        into->setObject(String::create(value ? value.value() : property.text().get()), name);
    }
    return true;
}

// Serves embedded and external tilesets alike. `folder` must be that of the file holding this
// node, since the picture's path is relative to it. firstGid is set by readTileset, because it
// stands in the map in both cases.
bool readTilesetBody(const pugi::xml_node& node, const std::string& folder, TMXTilesetInfo& tileset,
                     ParseState& state, const std::string& where)
{
    tileset.name = node.attribute("name").value();
    if (!intAttribute(node, "tilewidth", 0, tileset.tileWidth, state, where) ||
        !intAttribute(node, "tileheight", 0, tileset.tileHeight, state, where) ||
        !intAttribute(node, "spacing", 0, tileset.spacing, state, where) ||
        !intAttribute(node, "margin", 0, tileset.margin, state, where) ||
        !intAttribute(node, "tilecount", 0, tileset.tileCount, state, where) ||
        !intAttribute(node, "columns", 0, tileset.columns, state, where)) {
        return false;
    }
    // A positive tile size also keeps the divisions below from dividing by zero.
    if (tileset.tileWidth <= 0 || tileset.tileHeight <= 0 || tileset.spacing < 0 || tileset.margin < 0 ||
        tileset.tileCount < 0 || tileset.columns < 0) {
        return state.fail(where + ": tile size, spacing, margin, tile count or columns out of range");
    }
    if (const pugi::xml_node image = node.child("image")) {
        tileset.imageSource = image.attribute("source").value();
        tileset.imagePath = resolveAgainst(folder, tileset.imageSource);
        if (!intAttribute(image, "width", 0, tileset.imageWidth, state, where) ||
            !intAttribute(image, "height", 0, tileset.imageHeight, state, where)) {
            return false;
        }
        if (tileset.imageWidth < 0 || tileset.imageHeight < 0) {
            return state.fail(where + ": negative picture size");
        }
    }
    if (tileset.columns == 0 && tileset.imageWidth > 0) {
        // Adding one spacing gives the last tile a gap like the others. A picture 265 wide with
        // margin 1, spacing 1 and 32-pixel tiles gives 265 - 2 + 1 = 264, and 264 / 33 = 8
        // columns. Margins wider than the picture make this zero or less, hence the test before
        // dividing.
        const int usable = tileset.imageWidth - 2 * tileset.margin + tileset.spacing;
        tileset.columns = usable > 0 ? usable / (tileset.tileWidth + tileset.spacing) : 0;
    }
    if (tileset.tileCount == 0 && tileset.columns > 0 && tileset.imageHeight > 0) {
        const int usable = tileset.imageHeight - 2 * tileset.margin + tileset.spacing;
        const int rows = usable > 0 ? usable / (tileset.tileHeight + tileset.spacing) : 0;
        // Rows and columns can both be large, so the product is formed in 64 bits and capped
        // before it becomes an int.
        tileset.tileCount = static_cast<int>(std::min<long long>(static_cast<long long>(rows) * tileset.columns, kMaxAttribute));
    }
    int highestTileId = -1;
    for (const pugi::xml_node& tile : node.children("tile")) {
        int id = 0;
        // The fallback of -1 sends a missing id into the same refusal as a negative one.
        if (!intAttribute(tile, "id", -1, id, state, where)) {
            return false;
        }
        if (id < 0) {
            return state.fail(where + ": tile without a valid id");
        }
        highestTileId = std::max(highestTileId, id);
        // A tile without properties gets no entry, but its id has already counted towards the
        // highest.
        if (!tile.child("properties")) {
            continue;
        }
        Dictionary* properties = Dictionary::create();
        if (!readProperties(tile, properties, 0, state)) {
            return false;
        }
        tileset.tileProperties[static_cast<std::uint32_t>(id)] = properties;
    }
    // Image-collection tilesets have no grid; their tiles are what is listed.
    if (tileset.tileCount == 0) {
        // Ids may have gaps: with 0, 3 and 7 listed the count is 8, so containsGid still accepts
        // tile 7. With none listed it is 0 and the tileset covers no GID.
        tileset.tileCount = highestTileId + 1;
    }
    return true;
}

// The map's element supplies firstgid. The rest comes from that same element or, when it has a
// source, from the root of the file named there. A tileset joins the map only once it has been
// read completely.
bool readTileset(const pugi::xml_node& node, TMXMapInfo& map, ParseState& state)
{
    TMXTilesetInfo tileset;
    int firstGid = 0;
    if (!intAttribute(node, "firstgid", 0, firstGid, state, "tileset") ) {
        return false;
    }
    // GID 0 marks an empty cell, so numbering starts at 1 or above; a missing attribute reads as 0
    // and ends here too.
    if (firstGid <= 0 || static_cast<std::uint32_t>(firstGid) > kGidBits) {
        return state.fail("tileset without a valid firstgid");
    }
    tileset.firstGid = static_cast<std::uint32_t>(firstGid);
    const std::string source = node.attribute("source").value();
    if (source.empty()) {
        if (!readTilesetBody(node, folderOf(state.mapPath), tileset, state,
                             std::string("tileset '") + node.attribute("name").value() + "'")) {
            return false;
        }
        map.addTileset(std::move(tileset));
        return true;
    }
    const std::string where = "external tileset '" + source + "'";
    const std::string path = resolveAgainst(folderOf(state.mapPath), source);
    std::string text;
    // The function is tested as well as the pointer, since calling an empty std::function throws.
    if (!state.reader || !*state.reader || !(*state.reader)(path, text)) {
        return state.fail(where + ": cannot read " + path);
    }
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
    if (!result) {
        return state.fail(where + ": XML error: " + result.description() + " at offset " +
                          std::to_string(result.offset));
    }
    const pugi::xml_node root = document.child("tileset");
    if (!root) {
        return state.fail(where + ": no <tileset> element");
    }
    // Pictures resolve against the external file's folder, not the map's: "a.png" named in
    // "/res/tiles/t.tsx" is "/res/tiles/a.png".
    if (!readTilesetBody(root, folderOf(path), tileset, state, where)) {
        return false;
    }
    map.addTileset(std::move(tileset));
    return true;
}

// The parent values are the combined state of all enclosing groups. The layer stores the final
// result, so its users need not know about groups.
bool readLayer(const pugi::xml_node& node, bool parentVisible, float parentOpacity, TMXMapInfo& map,
               ParseState& state)
{
    TMXLayerInfo layer;
    layer.name = node.attribute("name").value();
    const std::string where = "layer '" + layer.name + "'";
    // The map size is held in floats, but readMap limits it to 4194304 tiles, and whole numbers
    // that small come back from a float unchanged.
    if (!intAttribute(node, "width", static_cast<int>(map.getMapSize().width), layer.width, state, where) ||
        !intAttribute(node, "height", static_cast<int>(map.getMapSize().height), layer.height, state, where)) {
        return false;
    }
    if (layer.width <= 0 || layer.height <= 0) {
        return state.fail(where + ": size must be positive");
    }
    // Counted before storage is reserved, so the limit also bounds the memory a layer's size can
    // ask for. The 64-bit product cannot overflow with sides of at most 268435455.
    const long long count = static_cast<long long>(layer.width) * layer.height;
    state.totalTiles += count;
    if (state.totalTiles > kMaxTotalTiles) {
        return state.fail(where + ": the map holds more than " + std::to_string(kMaxTotalTiles) + " tiles");
    }
    layer.visible = parentVisible && node.attribute("visible").as_int(1) != 0;
    const float opacity = node.attribute("opacity").as_float(1.0f);
    // Opacities multiply: a layer at 0.5 in a group at 0.5 ends at 0.25. NaN would pass through
    // clamp unchanged, hence the finite test, which falls back to opaque.
    layer.opacity = parentOpacity * (std::isfinite(opacity) ? std::clamp(opacity, 0.0f, 1.0f) : 1.0f);
    layer.properties = Dictionary::create();
    if (!readProperties(node, layer.properties.get(), 0, state)) {
        return false;
    }

    const pugi::xml_node data = node.child("data");
    if (!data) {
        return state.fail(where + ": no <data>");
    }
    if (data.child("chunk")) {
        return state.fail(where + ": chunked (infinite-map) data is not supported");
    }
    const std::string encoding = data.attribute("encoding").value();
    const std::string compression = data.attribute("compression").value();
    std::string error;
    if (encoding.empty()) {
        layer.gids.reserve(static_cast<std::size_t>(count));
        for (const pugi::xml_node& tile : data.children("tile")) {
            // Tested before the push, so the list never outgrows the reserved count; too few cells
            // show only after the loop. An exact count is what lets a column and row be turned
            // into an index.
            if (static_cast<long long>(layer.gids.size()) == count) {
                return state.fail(where + ": more tile data than the layer holds");
            }
            // Read as unsigned because the flip flags use the top bits: tile 1 flipped
            // horizontally is 2147483649, beyond a signed int. A cell without a gid becomes 0, an
            // empty cell.
            layer.gids.push_back(static_cast<std::uint32_t>(tile.attribute("gid").as_ullong(0)));
        }
        if (static_cast<long long>(layer.gids.size()) != count) {
            return state.fail(where + ": less tile data than the layer holds");
        }
    } else if (!decodeLayerData(encoding, compression, data.text().get(), static_cast<std::size_t>(count),
                                layer.gids, error)) {
        return state.fail(where + ": " + error);
    }
    map.addLayer(std::move(layer));
    return true;
}

// The visibility and opacity of enclosing groups are not passed to object groups. The pixel height
// goes in at creation because the group's dictionaries give y from the map's bottom.
bool readObjectGroup(const pugi::xml_node& node, TMXMapInfo& map, ParseState& state)
{
    TMXObjectGroup* group = TMXObjectGroup::create(node.attribute("name").value(), state.mapPixelHeight);
    // A failed create leaves no message in `state`; parseMap has a general one for that case.
    if (!group || !readProperties(node, group->getProperties(), 0, state)) {
        return false;
    }
    for (const pugi::xml_node& element : node.children("object")) {
        TMXObjectInfo object;
        object.name = element.attribute("name").value();
        // The editor calls the type "class" since 1.9.
        object.type = element.attribute("type") ? element.attribute("type").value() : element.attribute("class").value();
        object.x = floatAttribute(element, "x");
        object.y = floatAttribute(element, "y");
        object.width = floatAttribute(element, "width");
        object.height = floatAttribute(element, "height");
        object.isPoint = static_cast<bool>(element.child("point"));
        // Tile objects are anchored at their bottom edge; keep every object's
        // y at its top edge.
        if (element.attribute("gid")) {
            // With y 96 and height 32 the top edge is 64. On a map 320 pixels high, y from the
            // bottom is then 320 - 64 - 32 = 224.
            object.y -= object.height;
        }
        object.properties = Dictionary::create();
        if (!readProperties(element, object.properties.get(), 0, state)) {
            return false;
        }
        group->addObject(std::move(object));
    }
    map.addObjectGroup(group);
    return true;
}

// Recursion flattens the groups: their layers enter the map's list at the place where the group
// stands, which keeps the drawing order. Depth 0 is the map element itself.
bool readLayers(const pugi::xml_node& parent, int depth, bool visible, float opacity, TMXMapInfo& map,
                ParseState& state)
{
    if (depth > kMaxGroupDepth) {
        return state.fail("layer groups nested deeper than " + std::to_string(kMaxGroupDepth));
    }
    for (const pugi::xml_node& child : parent.children()) {
        const char* name = child.name();
        bool ok = true;
        if (std::strcmp(name, "tileset") == 0 && depth == 0) {
            ok = readTileset(child, map, state);
        } else if (std::strcmp(name, "layer") == 0) {
            ok = readLayer(child, visible, opacity, map, state);
        } else if (std::strcmp(name, "objectgroup") == 0) {
            ok = readObjectGroup(child, map, state);
        } else if (std::strcmp(name, "group") == 0) {
            const float groupOpacity = child.attribute("opacity").as_float(1.0f);
            // One hidden group hides every tile layer below it, whatever the inner elements say.
            ok = readLayers(child, depth + 1, visible && child.attribute("visible").as_int(1) != 0,
                            opacity * (std::isfinite(groupOpacity) ? std::clamp(groupOpacity, 0.0f, 1.0f) : 1.0f),
                            map, state);
        }
        // imagelayer, editorsettings, properties and anything newer: not ours.
        if (!ok) {
            return false;
        }
    }
    return true;
}

// A GID no tileset covers draws nothing and has no properties; say so once
// per map so that a broken tileset reference is noticed.
void reportGidsBeyondTilesets(const TMXMapInfo& map, const std::string& mapPath)
{
    // Has to run after the whole map is read, so that a tileset standing after the layers that use
    // it still counts.
    for (const TMXLayerInfo& layer : map.getLayers()) {
        for (std::size_t i = 0; i < layer.gids.size(); ++i) {
            const std::uint32_t gid = layer.gids[i] & kGidBits;
            if (gid != 0 && !map.tilesetForGid(gid)) {
                // In row-major order index 25 of a layer 10 wide is column 5, row 2. readLayer
                // refused widths below 1, so the division is defined.
                logError("TMX %s: layer '%s' has GID %u beyond every tileset (column %zu, row %zu); such tiles "
                         "draw nothing and have no properties",
                         mapPath.c_str(), layer.name.c_str(), gid, i % static_cast<std::size_t>(layer.width),
                         i / static_cast<std::size_t>(layer.width));
                return;
            }
        }
    }
}

bool readMap(const pugi::xml_node& root, TMXMapInfo& map, ParseState& state)
{
    const std::string orientation = root.attribute("orientation").as_string("orthogonal");
    if (orientation != "orthogonal") {
        return state.fail("orientation '" + orientation + "' is not supported (only orthogonal maps)");
    }
    if (root.attribute("infinite").as_int(0) != 0) {
        return state.fail("infinite maps are not supported");
    }
    int width = 0;
    int height = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    if (!intAttribute(root, "width", 0, width, state, "map") || !intAttribute(root, "height", 0, height, state, "map") ||
        !intAttribute(root, "tilewidth", 0, tileWidth, state, "map") ||
        !intAttribute(root, "tileheight", 0, tileHeight, state, "map")) {
        return false;
    }
    if (width <= 0 || height <= 0 || tileWidth <= 0 || tileHeight <= 0) {
        return state.fail("map and tile sizes must be positive");
    }
    // Bounds the map's own size; layers may state sizes of their own, which readLayer adds up
    // separately.
    if (static_cast<long long>(width) * height > kMaxTotalTiles) {
        return state.fail("map of " + std::to_string(width) + " x " + std::to_string(height) + " tiles is too large");
    }
    // From here to the pixel height, everything must be set before readLayers: layers take their
    // default size from the map, object groups their height from `state`.
    map.setMapSize(Size(static_cast<float>(width), static_cast<float>(height)));
    map.setTileSize(Size(static_cast<float>(tileWidth), static_cast<float>(tileHeight)));
    state.mapPixelHeight = static_cast<float>(height) * static_cast<float>(tileHeight);
    if (!readProperties(root, map.getProperties(), 0, state)) {
        return false;
    }
    return readLayers(root, 0, true, 1.0f, map, state);
}

} // namespace

// The XML nodes are handles into `document`, which therefore has to stay alive until readMap
// returns. Once the map object exists, a failure just drops the pointer, since the object is
// autoreleased.
TMXMapInfo* parseMap(std::string_view xml, const std::string& mapPath, const FileReader& reader)
{
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_buffer(xml.data(), xml.size());
    if (!result) {
        logError("TMX %s: XML error: %s at offset %lld", mapPath.c_str(), result.description(),
                 static_cast<long long>(result.offset));
        return nullptr;
    }
    const pugi::xml_node root = document.child("map");
    if (!root) {
        logError("TMX %s: no <map> element", mapPath.c_str());
        return nullptr;
    }
    TMXMapInfo* map = TMXMapInfo::create();
    if (!map) {
        return nullptr;
    }
    map->setSourceName(mapPath);
    ParseState state;
    state.mapPath = mapPath;
    state.reader = &reader;
    if (!readMap(root, *map, state)) {
        logError("TMX %s: %s", mapPath.c_str(), state.error.empty() ? "unreadable map" : state.error.c_str());
        return nullptr;
    }
    reportGidsBeyondTilesets(*map, mapPath);
    return map;
}

} // namespace tmx
} // namespace engine
