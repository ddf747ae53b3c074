#pragma once
// The engine and game set-up that battle suites share: a fresh save folder,
// the files pointed at a content folder, a fresh 800 × 480 director, the
// default battle hooks and the catalogues loaded for a new player; and the
// matching tear-down.
#include "RHGameLayer/BattleHooks.h"
#include "data/GameData.h"
#include "data/GameLoader.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/formats/UserDefaults.h"
#include "engine/platform/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace gametest {

// A new folder under the system's temporary folder, its name led by
// `label`, ending in "/"; empty when none can be made.
inline std::string makeSaveFolder(const std::string& label)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (label + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
        return {};
    }
    return pattern + "/";
}

inline void startGame(const std::string& contentRoot, const std::vector<std::string>& searchPaths,
                      const std::string& saveFolder)
{
    engine::FileUtils& files = engine::FileUtils::shared();
    files.setResourceRoot(contentRoot);
    files.setSearchPaths(searchPaths);
    files.setWritablePath(saveFolder);
    engine::UserDefaults::shared().setFilePath(saveFolder + "UserDefault.plist");
    engine::Director& director = engine::Director::shared();
    director.reset();
    director.setFrameSize(800, 480);
    director.setDesignResolutionSize(800, 480);
    restoreDefaultBattleHooks();
    GameLoader::shareGameLoader()->loadingPlist();
    GameData::sharedGameData()->resetForTesting();
}

inline void endGame(const std::string& saveFolder)
{
    engine::Director::shared().reset();
    engine::Scheduler::shared().unscheduleAll();
    engine::AutoreleasePool::current().drain();
    restoreDefaultBattleHooks();
    std::filesystem::remove_all(saveFolder);
}

} // namespace gametest
