/*
 * Resolves a map's name to a full path, reads that file and hands its text to parseMap with a
 * callback that reads tileset files through the same FileUtils; a failed lookup or read gives
 * null.
 */
#include "engine/base/Log.h"
#include "engine/formats/tmx/TMXParser.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace tmx {

TMXMapInfo* loadMapFile(const std::string& nameOrPath)
{
    FileUtils& files = FileUtils::shared();
    const std::string path = files.fullPathForFilename(nameOrPath);
    if (path.empty()) {
        logError("TMX %s: file not found", nameOrPath.c_str());
        return nullptr;
    }
    std::string xml;
    if (!files.getContents(path, xml)) {
        // getContents has said why.
        return nullptr;
    }
    return parseMap(xml, path, [&files](const std::string& tilesetPath, std::string& out) {
        return files.getContents(tilesetPath, out);
    });
}

} // namespace tmx
} // namespace engine
