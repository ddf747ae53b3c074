#pragma once
// Armature descriptions and their sprite sheets, registered by
// (picture, sheet, description) triples. Registration is repeated for every
// spawn, so it must cost a set lookup once a triple is known: a description
// is read once per name (a broken one is refused once and not read again),
// and a sheet's frames go into the SpriteFrameCache once per sheet.
#include "engine/base/Ref.h"
#include "engine/formats/armature/ArmatureData.h"

#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace engine {

class ArmatureDataManager {
public:
    static ArmatureDataManager& shared();

    // False (with a log line the first time) when the description or the
    // sheet cannot be used; whatever part could be used stays registered.
    bool addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                             const std::string& descriptionPath);

    // Null when no registered description holds that armature.
    ArmatureData* getArmatureData(const std::string& name) const;
    std::size_t armatureCount() const { return _armatures.size(); }

    // Logs a missing sprite frame once per name, however many armatures show it.
    void reportMissingFrame(const std::string& armatureName, const std::string& frameName);

    // Forgets everything (tests; a full content reload).
    void removeAll();
    // Forgets which sheets were handed to the SpriteFrameCache (after it let
    // unused ones go), so the next registration hands them over again.
    void forgetSheets();

private:
    ArmatureDataManager() = default;
    std::unordered_set<std::string> _descriptions;  // read, successfully or not
    std::unordered_set<std::string> _refusedDescriptions;
    std::set<std::pair<std::string, std::string>> _sheets;  // (sheet, picture) pairs tried
    std::set<std::pair<std::string, std::string>> _refusedSheets;
    std::unordered_map<std::string, RefPtr<ArmatureData>> _armatures;
    std::unordered_set<std::string> _reportedFrames;
};

} // namespace engine
