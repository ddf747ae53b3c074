#pragma once
// Reading armature descriptions (.ExportJson, docs/formats/armature.md).
// A description that breaks any rule of the format is refused as a whole:
// false and one log line naming the file and the problem.
#include "engine/base/Ref.h"
#include "engine/formats/armature/ArmatureData.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
namespace armature {

// Hostile-input limits.
constexpr int kMaxNesting = 64;
constexpr std::size_t kMaxBones = 512;
constexpr std::size_t kMaxMovements = 1024;
constexpr std::size_t kMaxKeyFrames = 10000;  // per bone and movement
constexpr int kMaxFrame = 1000000;

// Every armature of the description, in file order.
bool parseDescription(std::string_view json, const std::string& sourceName,
                      std::vector<RefPtr<ArmatureData>>& out);

// Reads a description by resource name or absolute path through FileUtils.
bool loadDescriptionFile(const std::string& nameOrPath, std::vector<RefPtr<ArmatureData>>& out);

} // namespace armature
} // namespace engine
