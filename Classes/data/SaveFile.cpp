#include "data/SaveFile.h"

#include "data/GameTool.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/formats/Plist.h"

namespace savefile {

namespace {

bool writeBack(engine::Dictionary* root, const std::string& fileName)
{
    const std::string path = GameTool::writablePathFor(fileName);
    if (!engine::plist::write(root, path)) {
        engine::logError("save: could not write %s; the file is left as it was", path.c_str());
        return false;
    }
    return true;
}

} // namespace

bool writeFlatValue(const std::string& fileName, const std::string& key, const std::string& value)
{
    engine::Dictionary* root = GameTool::sharedGameTool()->getWritableData(fileName);
    if (!root) {
        engine::logError("save: %s cannot be loaded; %s = %s not saved", fileName.c_str(), key.c_str(),
                         value.c_str());
        return false;
    }
    root->setObject(engine::String::create(value), key);
    return writeBack(root, fileName);
}

bool writeEntryValues(const std::string& fileName, const std::string& entryKey,
                      const std::vector<std::pair<std::string, std::string>>& values)
{
    engine::Dictionary* root = GameTool::sharedGameTool()->getWritableData(fileName);
    if (!root) {
        engine::logError("save: %s cannot be loaded; entry %s not saved", fileName.c_str(), entryKey.c_str());
        return false;
    }
    engine::Dictionary* entry = root->dictionaryForKey(entryKey);
    if (!entry) {
        engine::logError("save: %s has no entry %s; nothing saved", fileName.c_str(), entryKey.c_str());
        return false;
    }
    for (const auto& [key, value] : values) {
        entry->setObject(engine::String::create(value), key);
    }
    return writeBack(root, fileName);
}

} // namespace savefile
