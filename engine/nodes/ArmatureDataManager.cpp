/*
 * Registers armature descriptions and sprite sheets and remembers each attempt, so a repeat costs
 * set lookups instead of file reads. addArmatureFileInfo treats the two halves independently: each
 * is tried once, a failure goes into a refused set, and the result is read from those sets, so a
 * repeated call answers as the first did. Armatures are then found by name, until removeAll clears
 * everything.
 */
#include "engine/nodes/ArmatureDataManager.h"

#include "engine/base/Log.h"
#include "engine/formats/armature/ArmatureParser.h"
#include "engine/render/SpriteFrameCache.h"

#include <vector>

namespace engine {

ArmatureDataManager& ArmatureDataManager::shared()
{
    static ArmatureDataManager instance;
    return instance;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                                              const std::string& descriptionPath)
{
    bool usable = true;
    // The path is recorded before loading, so a file that fails is not read again on the next
    // call.
    if (_descriptions.insert(descriptionPath).second) {
        std::vector<RefPtr<ArmatureData>> parsed;
        if (armature::loadDescriptionFile(descriptionPath, parsed)) {
            for (const auto& data : parsed) {
                // emplace leaves an existing entry alone. A duplicate name is logged, but the
                // description still counts as usable.
                if (!_armatures.emplace(data->getName(), data).second) {
                    logError("armature %s: armature '%s' is already registered from another description; keeping "
                             "the first",
                             descriptionPath.c_str(), data->getName().c_str());
                }
            }
        } else {
            _refusedDescriptions.insert(descriptionPath);
        }
    }
    if (_refusedDescriptions.count(descriptionPath)) {
        usable = false;
    }
    // The cache ignores a sheet it already holds, but asking it resolves
    // paths; remembering the pair here keeps a repeat to one lookup.
    const auto sheet = std::make_pair(plistPath, imagePath);
    if (_sheets.insert(sheet).second && !SpriteFrameCache::shared().addSpriteFramesWithFile(plistPath, imagePath)) {
        _refusedSheets.insert(sheet);
    }
    if (_refusedSheets.count(sheet)) {
        usable = false;
    }
    return usable;
}

ArmatureData* ArmatureDataManager::getArmatureData(const std::string& name) const
{
    const auto found = _armatures.find(name);
    return found == _armatures.end() ? nullptr : found->second.get();
}

void ArmatureDataManager::reportMissingFrame(const std::string& armatureName, const std::string& frameName)
{
    if (_reportedFrames.insert(frameName).second) {
        logError("armature %s: no sprite frame '%s' in any registered sheet; that display shows nothing",
                 armatureName.c_str(), frameName.c_str());
    }
}

void ArmatureDataManager::removeAll()
{
    _descriptions.clear();
    _refusedDescriptions.clear();
    _sheets.clear();
    _refusedSheets.clear();
    _armatures.clear();
    _reportedFrames.clear();
}

void ArmatureDataManager::forgetSheets()
{
    // Both sets must go together: a refusal left behind would make a sheet that now loads still
    // report false. Descriptions stay, so registered armatures remain available.
    _sheets.clear();
    _refusedSheets.clear();
}

} // namespace engine
