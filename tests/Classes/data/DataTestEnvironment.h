/*
 * Gives data tests their own directories and emptied managers, with helpers that write, read and
 * flatten the files the game saves. The managers and the save-file state are shared by the whole
 * process, so the fixture clears them both before and after a test. SetUp first redirects the
 * paths and only then resets that state. It loads no catalogue: a test calls loadCatalogues()
 * itself, or startNewRun() to read its saved files back as a restarted game would.
 */
#pragma once
// A fresh data layer per test: a temporary resource root copied from the
// fixture catalogue, an empty temporary writable directory with its own
// user-defaults file, empty managers and a log capture.
#include "data/AchieveDataManager.h"
#include "data/BuffDataManager.h"
#include "data/ChallengeDataManager.h"
#include "data/EnemyDataManager.h"
#include "data/GameData.h"
#include "data/GameLoader.h"
#include "data/GunDataManager.h"
#include "data/LoginRewardDataManager.h"
#include "data/MapDataManager.h"
#include "data/PlayerDataManager.h"
#include "data/SaveFile.h"
#include "data/SkillDataManager.h"
#include "data/TalkDataManager.h"
#include "data/UserDataManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/formats/Plist.h"
#include "engine/formats/UserDefaults.h"
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace datatest {

// mkdtemp overwrites the six X in place, so the pattern must be a modifiable string. The result
// ends in a slash, which lets callers append a file name directly; a failure gives an empty
// string.
inline std::string makeTempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "ravel-data-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    return made ? std::string(made) + "/" : std::string();
}

// A file that cannot be opened gives an empty string, the same as an empty file.
inline std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Replaces the whole content; binary mode keeps the bytes as given, so they can be compared one
// for one later.
inline void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every scalar of a property list by its key path ("1/coin"), which is what
// the game reads back.
inline void flattenInto(const engine::Ref* node, const std::string& prefix, std::map<std::string, std::string>& out)
{
    // Each nested dictionary adds its key to the prefix: coin 500 inside dictionary 1 comes out as
    // "1/coin" with the text "500". An empty dictionary leaves no entry, and nodes that are
    // neither dictionary, string nor integer are skipped.
    if (auto* dic = dynamic_cast<const engine::Dictionary*>(node)) {
        for (const auto& [key, value] : *dic) {
            flattenInto(value, prefix.empty() ? key : prefix + "/" + key, out);
        }
    } else if (auto* text = dynamic_cast<const engine::String*>(node)) {
        out[prefix] = text->getString();
    } else if (auto* number = dynamic_cast<const engine::Integer*>(node)) {
        out[prefix] = std::to_string(number->getValue());
    }
}

// An unreadable file gives an empty map, so looking up a key in the result yields empty text
// instead of stopping the test.
inline std::map<std::string, std::string> flatten(const std::string& path)
{
    std::map<std::string, std::string> out;
    if (engine::Dictionary* dic = engine::plist::readDictionary(path)) {
        flattenInto(dic, "", out);
    }
    return out;
}

// GameData is not among these managers; callers that need it to start over reset it separately,
// after this.
inline void clearManagers()
{
    UserDataManager::sharedUserManager()->clearForTesting();
    PlayerDataManager::sharedPlayerDataManager()->clearForTesting();
    SkillDataManager::sharedSkillDataManager()->clearForTesting();
    GunDataManager::sharedGunDataManager()->clearForTesting();
    MapDataManager::shareMapDataManager()->clearForTesting();
    AchieveDataManager::sharedAchieveDataManager()->clearForTesting();
    EnemyDataManager::shareEnemyDataManager()->clearForTesting();
    ChallengeDataManager::sharedChallengeDataManager()->clearForTesting();
    BuffDataManager::sharedBuffManager()->clearForTesting();
    LoginRewardDataManager::sharedLoginRewardDataManager()->clearForTesting();
    TalkDataManager::sharedTalkDataManager()->clearForTesting();
}

class DataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resourceDir = makeTempDir();
        writableDir = makeTempDir();
        // Stops before an empty name could become the target of the copy or the prefix of the
        // saved files.
        ASSERT_FALSE(resourceDir.empty());
        ASSERT_FALSE(writableDir.empty());
        std::filesystem::copy(std::string(RAVEL_FIXTURES_DIR) + "/catalogue", resourceDir,
                              std::filesystem::copy_options::recursive);
        engine::FileUtils& files = engine::FileUtils::shared();
        files.setResourceRoot(resourceDir);
        files.setSearchPaths({""});
        files.setWritablePath(writableDir);
        engine::UserDefaults::shared().setFilePath(writableDir + "UserDefault.plist");
        // The sink holds a pointer to this fixture, so TearDown has to put the previous one back
        // before the fixture is destroyed.
        previousSink = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        savefile::forgetForTesting();
        clearManagers();
        GameData::sharedGameData()->resetForTesting();
        // Comes last, so that lines logged by the set-up itself cannot satisfy logged() in a test.
        logLines.clear();
    }

    void TearDown() override
    {
        // Hooks and listeners go first, because they may refer to local variables of the test
        // body, which has already ended.
        engine::FileUtils::setWriteFaultHookForTesting(nullptr);
        savefile::setFailureListener(nullptr);
        savefile::forgetForTesting();
        engine::UserDefaults::shared().setWriter(nullptr);
        // Objects still waiting in the pool are released here and not carried into the next test.
        engine::AutoreleasePool::current().drain();
        clearManagers();
        engine::setLogSink(previousSink);
        std::filesystem::remove_all(resourceDir);
        std::filesystem::remove_all(writableDir);
    }

    // Loads the catalogues, then lets GameData start over from them as a
    // new run would.
    void loadCatalogues()
    {
        GameLoader::shareGameLoader()->loadingPlist();
        GameData::sharedGameData()->resetForTesting();
    }

    // What a new process sees: nothing held in memory, everything read from
    // the disk again.
    void startNewRun()
    {
        // Unlike SetUp, this leaves both directories and the captured log lines in place, so saved
        // files are what carries over to the new run.
        savefile::forgetForTesting();
        engine::UserDefaults::shared().setFilePath(writableDir + "UserDefault.plist");
        clearManagers();
        loadCatalogues();
    }

    std::string writable(const std::string& name) const { return writableDir + name; }

    // Matches part of a line, among all lines captured since SetUp emptied the list.
    bool logged(const std::string& part) const
    {
        for (const std::string& line : logLines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::string resourceDir;
    std::string writableDir;
    std::vector<std::string> logLines;
    engine::LogSink previousSink;
};

// Every file the saves may rewrite, for "nothing changed" checks.
inline const std::vector<std::string>& saveFileNames()
{
    // A save file not listed here would escape the checks that walk this list, so a new one has to
    // be added.
    static const std::vector<std::string> names = {
        "playerInfoList.plist", "myhandgun.plist",      "mygun.plist",          "mycast.plist",
        "skillsave.plist",      "playerOpen.plist",     "gunOpen.plist",        "mapLock.plist",
        "map1stageLock.plist",  "map2stageLock.plist",  "map3stageLock.plist",  "map4stageLock.plist",
        "map5stageLock.plist",  "map1stageClear.plist", "map2stageClear.plist", "map3stageClear.plist",
        "map4stageClear.plist", "map5stageClear.plist", "achievementList.plist", "loginList.plist",
        "challengeList.plist",
    };
    return names;
}

} // namespace datatest
