/*
 * Checks how the managers' save calls reach the plist files in the writable folder, and what a
 * later load makes of them. Most tests load first, save through a manager, and then compare either
 * the files or the records after another load. A plain reload stays within the same run, while
 * startNewRun() stands for a restart that has just the disk to go by. The later tests disturb the
 * files themselves, with damage, leftovers, failed writes or a missing folder.
 */
#include "DataTestEnvironment.h"

#include <fstream>
#include <functional>

#include <sys/stat.h>

using datatest::DataTest;

namespace {

using Values = std::map<std::string, std::string>;

// Snapshots the raw bytes of the save files by name, so two snapshots can be compared to show
// which files a save touched.
std::map<std::string, std::string> allSaveFileBytes(const std::string& dir)
{
    std::map<std::string, std::string> bytes;
    for (const std::string& name : datatest::saveFileNames()) {
        bytes[name] = datatest::readBytes(dir + name);
    }
    return bytes;
}

} // namespace

TEST_F(DataTest, EverySaveChangesExactlyItsOneValue)
{
    // One save call, the file it should change, and the flattened key paths with their new values.
    // A path such as "1/coin" means key coin inside entry 1.
    struct Case {
        const char* what;
        std::function<void()> save;
        const char* file;
        Values changed;
    };
    const std::vector<Case> cases = {
        {"coin", [] { UserDataManager::sharedUserManager()->saveUserIntInfo(1, 250, "coin"); },
         "playerInfoList.plist", {{"1/coin", "250"}}},
        {"name", [] { UserDataManager::sharedUserManager()->saveUserStringInfo(1, "Zed", "name"); },
         "playerInfoList.plist", {{"1/name", "Zed"}}},
        {"main gun", [] { PlayerDataManager::sharedPlayerDataManager()->setRoleGun(3, 2004); }, "mygun.plist",
         {{"3", "2004"}}},
        {"side arm", [] { PlayerDataManager::sharedPlayerDataManager()->setRoleHandGun(2, 1000); },
         "myhandgun.plist", {{"2", "1000"}}},
        {"throwable", [] { PlayerDataManager::sharedPlayerDataManager()->setRoleCast(1, 0); }, "mycast.plist",
         {{"1", "0"}}},
        // Character 3 has no entry yet: the save adds it.
        {"open role", [] { PlayerDataManager::sharedPlayerDataManager()->setRoleOpen(3, 1); }, "playerOpen.plist",
         {{"3", "1"}}},
        {"skill", [] { PlayerDataManager::sharedPlayerDataManager()->setRoleSkill(3, 31); }, "skillsave.plist",
         {{"3", "31"}}},
        {"weapon owned", [] { GunDataManager::sharedGunDataManager()->setWhetherOpen(2001, 1); }, "gunOpen.plist",
         {{"2001", "1"}}},
        {"map open", [] { MapDataManager::shareMapDataManager()->saveMapOpenState(200, 0); }, "mapLock.plist",
         {{"200", "0"}}},
        {"stage open", [] { MapDataManager::shareMapDataManager()->saveStageOpenState(200, 202, 0); },
         "map2stageLock.plist", {{"202", "0"}}},
        {"stage won", [] { MapDataManager::shareMapDataManager()->saveStageClearState(100, 102, 1); },
         "map1stageClear.plist", {{"102", "1"}}},
        {"achievement", [] { AchieveDataManager::sharedAchieveDataManager()->saveAchieveDataWithId(1005, "whetherComplete", 1); },
         "achievementList.plist", {{"1005/whetherComplete", "1"}}},
        {"login reward",
         [] {
             // This save takes a record instead of single values, so the record is changed first
             // and two fields reach the file in one call.
             LoginRewardData* r = LoginRewardDataManager::sharedLoginRewardDataManager()->getLoginRewardDataWithId(2);
             r->setIsReceive(1);
             r->setReceiveTime("2014-03-09");
             LoginRewardDataManager::sharedLoginRewardDataManager()->saveLoginRewardDataWithKey(r);
         },
         "loginList.plist", {{"2/receive", "1"}, {"2/date", "2014-03-09"}}},
    };
    // The cases run on the same folder one after another, so each starts from the files the
    // earlier ones left. That is why the expected values are read from disk anew and not taken
    // from the resources.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loadCatalogues();
        const auto bytesBefore = allSaveFileBytes(writableDir);
        Values expected = datatest::flatten(writable(c.file));
        ASSERT_FALSE(expected.empty());
        for (const auto& [path, value] : c.changed) {
            // Guards against a case that proves nothing because the value was there already. For a
            // missing key the lookup yields an empty text, which passes and is then filled in.
            EXPECT_NE(expected[path], value) << path << " already held the value";
            expected[path] = value;
        }
        c.save();
        EXPECT_EQ(datatest::flatten(writable(c.file)), expected);
        // No other file was touched.
        auto bytesAfter = allSaveFileBytes(writableDir);
        // Puts the old bytes back for the one file that was meant to change, so that the
        // comparison covers the remaining files.
        bytesAfter[c.file] = bytesBefore.at(c.file);
        EXPECT_EQ(bytesAfter, bytesBefore);
        // Empties the pool after each case, so the objects of many reloads do not pile up until
        // the test ends.
        engine::AutoreleasePool::current().drain();
    }
}

TEST_F(DataTest, SavesUpdateTheRecordOnlyWhereTheyShould)
{
    loadCatalogues();
    MapDataManager* maps = MapDataManager::shareMapDataManager();
    // The stage and map saves change the record in memory along with the file, so the new flag is
    // visible without a reload.
    maps->saveStageOpenState(200, 201, 0);
    EXPECT_EQ(maps->getStageDataWithMapIdAndLayerId(200, 201)->getIsLock(), 0);
    maps->saveStageClearState(100, 103, 1);
    EXPECT_EQ(maps->getStageDataWithMapIdAndLayerId(100, 103)->getIsClear(), 1);
    maps->saveMapOpenState(200, 0);
    EXPECT_EQ(maps->getMapDataWithMapId(200)->getIsLock(), 0);

    // The role's gun is different: the save goes to the file, and the record keeps 2001 until the
    // next load brings in 2004.
    PlayerDataManager::sharedPlayerDataManager()->setRoleGun(3, 2004);
    EXPECT_EQ(PlayerDataManager::sharedPlayerDataManager()->getPlayerDataWithID(3)->getGunId(), 2001);

    loadCatalogues();
    EXPECT_EQ(PlayerDataManager::sharedPlayerDataManager()->getPlayerDataWithID(3)->getGunId(), 2004);
    // The manager pointer survives the reload because the manager is shared, while the stages are
    // looked up again since their records were replaced.
    EXPECT_EQ(maps->getStageDataWithMapIdAndLayerId(200, 201)->getIsLock(), 0);
    EXPECT_EQ(maps->getStageDataWithMapIdAndLayerId(100, 103)->getIsClear(), 1);
}

TEST_F(DataTest, SavesNamingUnknownThingsChangeNoFile)
{
    loadCatalogues();
    const auto before = allSaveFileBytes(writableDir);
    // Each case names something that does not exist or does not fit together. Stage 201 is real
    // but belongs to map 200, and stage 601 is real but its map has no stage files, so both must
    // be refused.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"unknown profile", [] { UserDataManager::sharedUserManager()->saveUserIntInfo(7, 1, "coin"); }},
        {"unknown role", [] { PlayerDataManager::sharedPlayerDataManager()->setRoleGun(9, 2000); }},
        {"unknown role skill", [] { PlayerDataManager::sharedPlayerDataManager()->setRoleSkill(0, 10); }},
        {"unknown weapon", [] { GunDataManager::sharedGunDataManager()->setWhetherOpen(2999, 1); }},
        {"unknown map", [] { MapDataManager::shareMapDataManager()->saveMapOpenState(300, 0); }},
        {"map outside 100-500", [] { MapDataManager::shareMapDataManager()->saveStageOpenState(600, 601, 1); }},
        {"map not a story map", [] { MapDataManager::shareMapDataManager()->saveStageClearState(150, 101, 1); }},
        {"unknown stage", [] { MapDataManager::shareMapDataManager()->saveStageOpenState(100, 105, 0); }},
        {"stage of another map", [] { MapDataManager::shareMapDataManager()->saveStageClearState(100, 201, 1); }},
        {"unknown achievement",
         [] { AchieveDataManager::sharedAchieveDataManager()->saveAchieveDataWithId(1999, "whetherComplete", 1); }},
        {"no reward", [] { LoginRewardDataManager::sharedLoginRewardDataManager()->saveLoginRewardDataWithKey(nullptr); }},
    };
    for (const auto& [what, save] : cases) {
        SCOPED_TRACE(what);
        // Cleared for each case, so that the log line checked below must come from this save and
        // not from an earlier one.
        logLines.clear();
        save();
        EXPECT_EQ(allSaveFileBytes(writableDir), before);
        EXPECT_FALSE(logLines.empty()) << "a refused save says why";
    }
    // The arena stage kept its in-memory flags too.
    EXPECT_EQ(MapDataManager::shareMapDataManager()->getStageDataWithMapIdAndLayerId(600, 601)->getIsLock(), 0);
}

TEST_F(DataTest, PlayerNameWithMarkupAndChineseRoundTrips)
{
    loadCatalogues();
    // Holds the five characters with a special meaning in XML next to Chinese text, so both
    // escaping on write and decoding on read are tested.
    const std::string name = "<李&\"雷'>";
    UserDataManager::sharedUserManager()->saveUserStringInfo(1, name, "name");
    // Drops the managers' contents, so the name checked below has to come from the file.
    datatest::clearManagers();
    loadCatalogues();
    EXPECT_EQ(UserDataManager::sharedUserManager()->getUserDataWithId(1)->getUserName(), name);
    EXPECT_EQ(UserDataManager::sharedUserManager()->getUserDataWithId(1)->getCoin(), 500);
}

TEST_F(DataTest, SaveBeforeAnyLoadMakesTheCopyFirst)
{
    // The profile save works without an earlier load (it goes through the
    // writable-copy rule), keeping every other resource value.
    UserDataManager::sharedUserManager()->saveUserIntInfo(1, 42, "coin");
    // The expected values are the resource's own with one change, so a save that wrote a file with
    // just the coin in it would fail.
    Values expected = datatest::flatten(resourceDir + "playerInfoList.plist");
    expected["1/coin"] = "42";
    EXPECT_EQ(datatest::flatten(writable("playerInfoList.plist")), expected);
}

TEST_F(DataTest, DamagedSaveFileStartsFromTheResourceCopyAndIsKept)
{
    loadCatalogues();
    // Saves 2002 first so that the file differs from the resource. Reading 2000 after the restart
    // then proves that the resource copy was used and nothing was taken from the damaged file.
    PlayerDataManager::sharedPlayerDataManager()->setRoleGun(1, 2002);
    // Keeping the first 120 bytes cuts the plist off before its end.
    const std::string truncated = datatest::readBytes(writable("mygun.plist")).substr(0, 120);
    datatest::writeBytes(writable("mygun.plist"), truncated);

    startNewRun();
    EXPECT_EQ(PlayerDataManager::sharedPlayerDataManager()->getPlayerDataWithID(1)->getGunId(), 2000);
    EXPECT_EQ(datatest::readBytes(writable("mygun.plist.bad")), truncated);
    EXPECT_TRUE(logged("mygun.plist.bad"));
}

TEST_F(DataTest, AStartRemovesTemporariesOfInterruptedSavesAndAFifoDoesNotHang)
{
    loadCatalogues();
    // A hidden name with a .tmp- suffix is what an interrupted save leaves behind, and the next
    // start has to clear it away.
    datatest::writeBytes(writable(".gunOpen.plist.tmp-Ab12Cd"), "<plist><dict><key>20");
    // mkfifo() fails when the path already exists, so the copy made by the load has to go first.
    std::filesystem::remove(writable("mygun.plist"));
    // Opening a FIFO for reading blocks until a writer appears, so a start that simply opened this
    // path would never return.
    ASSERT_EQ(::mkfifo(writable("mygun.plist").c_str(), 0644), 0);
    startNewRun();
    EXPECT_FALSE(std::filesystem::exists(writable(".gunOpen.plist.tmp-Ab12Cd")));
    // The FIFO is no save: the resource copy takes its place.
    EXPECT_TRUE(std::filesystem::is_regular_file(writable("mygun.plist")));
    EXPECT_EQ(datatest::flatten(writable("mygun.plist")), datatest::flatten(resourceDir + "mygun.plist"));
}

TEST_F(DataTest, AFailedWriteIsHeldAndReachesTheDiskWithTheNextSave)
{
    loadCatalogues();
    // Makes writes fail until the call with 0 further down, so the changes are held in memory.
    engine::FileUtils::failNthWriteForTesting(1, true);
    MapDataManager::shareMapDataManager()->saveStageClearState(100, 102, 1);
    PlayerDataManager::sharedPlayerDataManager()->setRoleGun(3, 2004);
    EXPECT_TRUE(savefile::hasPendingWrites());
    // The disk still shows the old state. A missing key would read as empty text here, which also
    // differs from "1".
    EXPECT_NE(datatest::flatten(writable("map1stageClear.plist"))["102"], "1");
    // Loading again in the same run shows what the session changed, not the
    // stale disk.
    GameLoader::shareGameLoader()->loadingPlist();
    EXPECT_EQ(MapDataManager::shareMapDataManager()->getStageDataWithMapIdAndLayerId(100, 102)->getIsClear(), 1);
    EXPECT_EQ(PlayerDataManager::sharedPlayerDataManager()->getPlayerDataWithID(3)->getGunId(), 2004);

    engine::FileUtils::failNthWriteForTesting(0);
    // This save goes to a different file, yet it also writes out the held changes of the other
    // two, so nothing remains pending.
    UserDataManager::sharedUserManager()->saveUserIntInfo(1, 77, "coin");
    EXPECT_FALSE(savefile::hasPendingWrites());
    // A restart can no longer see held changes, so the values below prove that the writes reached
    // the disk.
    startNewRun();
    EXPECT_EQ(MapDataManager::shareMapDataManager()->getStageDataWithMapIdAndLayerId(100, 102)->getIsClear(), 1);
    EXPECT_EQ(PlayerDataManager::sharedPlayerDataManager()->getPlayerDataWithID(3)->getGunId(), 2004);
    EXPECT_EQ(GameData::sharedGameData()->getCoin(), 77);
}

TEST_F(DataTest, ASaveFolderRemovedDuringTheRunIsMadeAgain)
{
    loadCatalogues();
    // The folder disappears after the load has made its copies, so the save has to create it again
    // before it can write.
    std::filesystem::remove_all(writableDir);
    MapDataManager::shareMapDataManager()->saveStageClearState(100, 102, 1);
    EXPECT_FALSE(savefile::hasPendingWrites());
    startNewRun();
    EXPECT_EQ(MapDataManager::shareMapDataManager()->getStageDataWithMapIdAndLayerId(100, 102)->getIsClear(), 1);
}

TEST_F(DataTest, ASaveOfTheBytesOnDiskLeavesTheFileAloneUnlessTouchedSince)
{
    loadCatalogues();
    MapDataManager& maps = *MapDataManager::shareMapDataManager();
    const std::string path = writableDir + "map1stageClear.plist";
    // A save that replaces the file through a temporary gives it a new inode, so an unchanged
    // number means the file was not replaced. The lambda returns 0 when the file cannot be
    // examined.
    const auto inode = [&path] {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    maps.saveStageClearState(100, 102, 1);
    const std::string saved = datatest::readBytes(path);
    const auto written = inode();
    // Without this, two failed lookups would both give 0 and the comparison below would pass for
    // nothing.
    ASSERT_NE(written, 0u);
    maps.saveStageClearState(100, 102, 1);
    EXPECT_EQ(inode(), written);

    // Removed, or changed to something of the same size: written again.
    const std::vector<std::function<void()>> touches = {
        [&] { std::filesystem::remove(path); },
        [&] {
            std::string other = saved;
            // Swaps the last byte for a different blank character, so the content changes while
            // the size stays the same.
            other.back() = other.back() == ' ' ? '\n' : ' ';
            std::ofstream(path, std::ios::binary | std::ios::trunc) << other;
        },
    };
    for (const auto& touch : touches) {
        touch();
        // The value is the same as before, so the manager has nothing new to say. The save must
        // still compare with the file on disk and restore it to the earlier bytes.
        maps.saveStageClearState(100, 102, 1);
        EXPECT_EQ(datatest::readBytes(path), saved);
    }
}
