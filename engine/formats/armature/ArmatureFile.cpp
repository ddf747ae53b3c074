/*
 * Loads an armature description by resolving its name to a full path, reading the text and handing
 * it to the parser, whose result it returns.
 */
#include "engine/base/Log.h"
#include "engine/formats/armature/ArmatureParser.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace armature {

bool loadDescriptionFile(const std::string& nameOrPath, std::vector<RefPtr<ArmatureData>>& out)
{
    FileUtils& files = FileUtils::shared();
    const std::string path = files.fullPathForFilename(nameOrPath);
    if (path.empty()) {
        logError("armature %s: file not found", nameOrPath.c_str());
        return false;
    }
    std::string text;
    if (!files.getContents(path, text)) {
        // getContents has said why.
        return false;
    }
    // Passes the resolved path, not the name the caller gave.
    return parseDescription(text, path, out);
}

} // namespace armature
} // namespace engine
