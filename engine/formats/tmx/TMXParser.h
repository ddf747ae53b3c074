#pragma once
// Reading TMX maps (the Tiled editor's XML format): orthogonal, finite maps
// with embedded or external (.tsx) tilesets, tile layers in any encoding but
// zstd, object groups, and groups of layers. Image layers and editor
// settings are skipped. A file that cannot be used is refused as a whole:
// null and one log line naming the file and what is wrong.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class TMXMapInfo;

namespace tmx {

// Hostile-input limits.
constexpr long long kMaxTotalTiles = 4LL * 1024 * 1024;  // over all layers together
constexpr int kMaxGroupDepth = 32;

// Reads a whole file given the absolute path the parser resolved; false when
// it cannot.
using FileReader = std::function<bool(const std::string& path, std::string& out)>;

// Parses a map's text. `mapPath` names it in log lines, and relative paths in
// it (tilesets, pictures) resolve against its folder. External tilesets are
// read through `reader`; without one they are refused. Autoreleased.
TMXMapInfo* parseMap(std::string_view xml, const std::string& mapPath, const FileReader& reader);

// Reads a map by resource name or absolute path through FileUtils, and its
// external tilesets the same way. Autoreleased; null with a log line.
TMXMapInfo* loadMapFile(const std::string& nameOrPath);

} // namespace tmx
} // namespace engine
