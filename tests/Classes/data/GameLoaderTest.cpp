/*
 * Writes or reuses plist files under a resource root, loads them through loadCatalogues(), and
 * checks what the shared data managers then hand out. The managers are singletons, so a second
 * load in the same test meets the records of the first, and several tests depend on that. Tests
 * that need special catalogue content must put the file in place before the load. Save files are
 * compared in the writable folder, while read-only catalogues are checked through the records
 * built from them. Records belong to the managers and are replaced by a reload, so a record
 * pointer is looked up again after one.
 */
#include "DataTestEnvironment.h"

#include <chrono>

using datatest::DataTest;

namespace {

// Flattens an engine array into ids in array order, so one comparison checks order, length and
// content together. The callback does an unchecked static_cast, so it has to match the element
// type that the manager really stores.
std::vector<int> ids(engine::Array* array, int (*idOf)(engine::Ref*))
{
    std::vector<int> out;
    for (engine::Ref* item : *array) {
        out.push_back(idOf(item));
    }
    return out;
}

} // namespace

TEST_F(DataTest, FirstLoadCopiesEveryWritableFileAndBuildsTheRankingNames)
{
    // Copies are compared byte for byte, not as parsed values, so a load that re-wrote a file with
    // the same content in another layout would fail here.
    loadCatalogues();
    for (const std::string& name : datatest::saveFileNames()) {
        SCOPED_TRACE(name);
        // This has to be an assertion that stops the test, because the next line reads the file.
        ASSERT_TRUE(std::filesystem::exists(writable(name)));
        EXPECT_EQ(datatest::readBytes(writable(name)), datatest::readBytes(resourceDir + name));
    }
    // The names are stored under their index as text, starting at "0", and the expected map also
    // proves there is no fifth entry.
    const auto names = datatest::flatten(writable("jiashuju.plist"));
    EXPECT_EQ(names, (std::map<std::string, std::string>{{"0", "张三"}, {"1", "Li Si"}, {"2", "王五"}, {"3", "Ana"}}));
    // Read-only catalogues are never copied.
    EXPECT_FALSE(std::filesystem::exists(writable("gunList.plist")));

    // The ranking file is made once: a second load leaves a changed one alone.
    datatest::writeBytes(resourceDir + "NameList.txt", "Other");
    // If the ranking were built again, the changed NameList.txt would show up as different names,
    // so equality with the first result proves the file was left alone.
    loadCatalogues();
    EXPECT_EQ(datatest::flatten(writable("jiashuju.plist")), names);
}

// Walks one known record per manager after a load, mixing values from the catalogues with values
// from the save files. Pointers are asserted non-null before a record's fields are read in a row,
// as a missing record would otherwise crash the run instead of failing the test.
TEST_F(DataTest, LoadedRecordsCarryCatalogueAndSaveValues)
{
    loadCatalogues();
    UserData* user = UserDataManager::sharedUserManager()->getUserDataWithId(1);
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->getCoin(), 500);
    EXPECT_EQ(user->getLevel(), 3);
    // The name is text, so "0" is a real stored value and not an empty name.
    EXPECT_EQ(user->getUserName(), "0");
    // An id without a record gives nullptr, not an empty record, so callers have to check. The
    // same holds below for player 0 and weapon 0.
    EXPECT_EQ(UserDataManager::sharedUserManager()->getUserDataWithId(0), nullptr);

    PlayerDataManager* players = PlayerDataManager::sharedPlayerDataManager();
    Character* hero = players->getPlayerDataWithID(1);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->getName(), "雷恩");
    EXPECT_EQ(hero->getPlayerEnName(), "hero1");
    EXPECT_EQ(hero->getGunId(), 2000);
    EXPECT_EQ(hero->getHandGunId(), 1000);
    EXPECT_EQ(hero->getCastWeaponId(), 4000);
    EXPECT_EQ(hero->getSkillId(), 10);
    // For characters 0 means open and 1 means locked. Weapons use the flag the other way round:
    // there 1 is open and 0 is locked.
    EXPECT_EQ(hero->getWhetherOpen(), 0);
    EXPECT_EQ(players->getPlayerDataWithID(2)->getWhetherOpen(), 1);
    // Absent from playerOpen.plist: open.
    EXPECT_EQ(players->getPlayerDataWithID(3)->getWhetherOpen(), 0);
    EXPECT_EQ(players->getPlayerDataWithID(0), nullptr);

    // Slot 0 lists the main gun's id first, here 2000, followed by a second number. Slot 2 starts
    // with the throwable's id, 4000, the same value as getCastWeaponId().
    engine::Array* slot0 = players->getUseWeaponsWithPlayerId(1, 0);
    ASSERT_EQ(slot0->count(), 2u);
    EXPECT_EQ(static_cast<engine::Integer*>(slot0->objectAtIndex(0))->getValue(), 2000);
    EXPECT_EQ(static_cast<engine::Integer*>(slot0->objectAtIndex(1))->getValue(), 2);
    EXPECT_EQ(static_cast<engine::Integer*>(players->getUseWeaponsWithPlayerId(1, 2)->objectAtIndex(0))->getValue(),
              4000);
    // An unknown slot and an unknown player both give an empty array instead of nullptr, unlike
    // the record lookups, which is why count() can be called directly.
    EXPECT_EQ(players->getUseWeaponsWithPlayerId(1, 3)->count(), 0u);
    EXPECT_EQ(players->getUseWeaponsWithPlayerId(99, 0)->count(), 0u);

    GunDataManager* guns = GunDataManager::sharedGunDataManager();
    GunData* mp5 = guns->getGunDataWithID(2000);
    ASSERT_NE(mp5, nullptr);
    EXPECT_FLOAT_EQ(mp5->getSpeed(), 0.15f);
    EXPECT_EQ(mp5->getEnergy(), 8);
    EXPECT_EQ(mp5->getSpecilType(), 2);
    EXPECT_EQ(mp5->getWhetherOpen(), 1);
    EXPECT_EQ(guns->getGunDataWithID(2001)->getShootintDistance(), 180);
    // Absent from gunOpen.plist: locked.
    EXPECT_EQ(guns->getGunDataWithID(2001)->getWhetherOpen(), 0);
    EXPECT_EQ(guns->getGunDataWithID(0), nullptr);

    SkillData* skill = SkillDataManager::sharedSkillDataManager()->getSkillDataWithId(10);
    ASSERT_NE(skill, nullptr);
    // The record is filed under catalogue key 10 while its own id field reads 0, so the lookup id
    // and getSkillId() cannot be swapped for each other.
    EXPECT_EQ(skill->getSkillId(), 0);
    EXPECT_EQ(skill->getBuffArr(), (std::vector<int>{3, 4}));
    // A skill without buffs holds no list at all. That differs from holding an empty list, so
    // has_value() must be tested before the list is used.
    EXPECT_FALSE(SkillDataManager::sharedSkillDataManager()->getSkillDataWithId(20)->getBuffArr().has_value());

    EnemyData* enemy = EnemyDataManager::shareEnemyDataManager()->getEnemyDataWithId(6);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->getLife(), 300);
    EXPECT_EQ(enemy->getEnemyType(), 1);
    EXPECT_EQ(enemy->getEnemyName(), "");
    EXPECT_EQ(BuffDataManager::sharedBuffManager()->getbuffDataWithBuffId(4)->getTime(), 8);
    // The characters < and & cannot stand bare in XML text, so this value also shows that the
    // plist reader turns escaped markup back into plain characters.
    EXPECT_EQ(TalkDataManager::sharedTalkDataManager()->getTalkDataWithId(2)->getContent(), "小心 <僵尸> & \"枪手\"");
    EXPECT_EQ(LoginRewardDataManager::sharedLoginRewardDataManager()->getLoginRewardDataWithId(3)->getReward(), 300);
}

// Checks the order in which managers return their lists. Weapons come by rising price, so file
// order 300, 100, 200, 500 becomes 2001, 2002, 2000, 3000. Players, challenges and stages come by
// rising id. Achievements put the pending ones before the done one and leave the hidden one out.
TEST_F(DataTest, OrderedListsFollowTheirKeys)
{
    loadCatalogues();
    auto gunId = [](engine::Ref* r) { return static_cast<GunData*>(r)->getGunId(); };
    // Prices 300, 100, 200, 500 in file order.
    EXPECT_EQ(ids(GunDataManager::sharedGunDataManager()->getGunWithType(2), gunId),
              (std::vector<int>{2001, 2002, 2000, 3000}));
    EXPECT_EQ(ids(PlayerDataManager::sharedPlayerDataManager()->getPlayerArray(),
                  [](engine::Ref* r) { return static_cast<Character*>(r)->getCharacterId(); }),
              (std::vector<int>{1, 2, 3}));
    // Challenge ids start at 0, so 0 is a valid id here although it finds nothing among users,
    // players and weapons.
    EXPECT_EQ(ids(ChallengeDataManager::sharedChallengeDataManager()->getChalArray(),
                  [](engine::Ref* r) { return static_cast<ChallengeData*>(r)->getChallengeId(); }),
              (std::vector<int>{0, 1, 2}));
    // This list holds engine::Integer objects and not StageData, hence the different cast. Stage
    // 201 is missing from it because it belongs to map 200.
    EXPECT_EQ(ids(MapDataManager::shareMapDataManager()->getAllStageIdWithMapId(100),
                  [](engine::Ref* r) { return static_cast<engine::Integer*>(r)->getValue(); }),
              (std::vector<int>{101, 102, 103, 104}));
    // 1001 and 1005 pending, 1003 done, 1004 hidden.
    EXPECT_EQ(ids(AchieveDataManager::sharedAchieveDataManager()->getAchieveArray(),
                  [](engine::Ref* r) { return static_cast<AchieveData*>(r)->getAchieveId(); }),
              (std::vector<int>{1005, 1001, 1003}));
}

// Id 2005 ends in the same digits as the listed 1005. A list built from an id's offset alone would
// confuse the two, so the stray record must neither appear nor push 1005 out.
TEST_F(DataTest, AchievementOutsideItsIdRangeIsNotListedInAnotherOnesPlace)
{
    loadCatalogues();
    AchieveData* stray = AchieveData::create();
    stray->setAchieveId(2005);
    // The second argument is the key the record is filed under, given as the text of its id.
    AchieveDataManager::sharedAchieveDataManager()->insertOrUpdateAchieveData(stray, "2005");
    std::vector<int> listed;
    for (engine::Ref* r : *AchieveDataManager::sharedAchieveDataManager()->getAchieveArray()) {
        listed.push_back(static_cast<AchieveData*>(r)->getAchieveId());
    }
    EXPECT_EQ(listed, (std::vector<int>{1005, 1001, 1003}));
    // Leaving the record out must be reported in the log with its id, so a silent skip fails.
    EXPECT_TRUE(logged("2005"));
}

// Follows the lock and clear flags of maps and stages. For both, isLock 1 means locked and 0 means
// open, and a stage's flags are independent of its map's.
TEST_F(DataTest, MapsAndStagesTakeTheirFlagsFromTheirOwnFiles)
{
    loadCatalogues();
    MapDataManager* maps = MapDataManager::shareMapDataManager();
    MapData* town = maps->getMapDataWithMapId(100);
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(town->getMapName(), "小镇");
    EXPECT_EQ(maps->getMapDataWithMapId(200)->getIsLock(), 1);
    EXPECT_EQ(maps->getMapDataWithMapId(200)->getOpenVec(), (std::vector<std::string>{"2", "3"}));

    StageData* first = maps->getStageDataWithMapIdAndLayerId(100, 101);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getIsClear(), 1);
    EXPECT_EQ(first->getIsLock(), 0);
    EXPECT_EQ(first->getTalkVec(), (std::vector<std::string>{"1", "2", "3"}));
    // The count comes from the stage's enemy text, which has three entries. The queue test below
    // takes them out one by one.
    EXPECT_EQ(first->getEnemyNum(), 3);
    EXPECT_EQ(first->getNextStage(), 102);
    EXPECT_EQ(first->getRefreshTime(), 15);
    EXPECT_EQ(maps->getStageDataWithMapIdAndLayerId(100, 102)->getIsLock(), 1);
    EXPECT_EQ(maps->getStageDataWithMapIdAndLayerId(100, 102)->getEnemyNum(), 2);
    EXPECT_EQ(maps->getStageDataWithMapIdAndLayerId(200, 201)->getIsLock(), 1);

    // Map 600 has no stage files: both flags stay 0, though its map is locked.
    EXPECT_EQ(maps->getMapDataWithMapId(600)->getIsLock(), 1);
    StageData* arena = maps->getStageDataWithMapIdAndLayerId(600, 601);
    ASSERT_NE(arena, nullptr);
    EXPECT_EQ(arena->getIsLock(), 0);
    EXPECT_EQ(arena->getIsClear(), 0);

    // Map and stage must both match. Stage 101 exists but map 700 does not, and stage 201 exists
    // but belongs to map 200.
    EXPECT_EQ(maps->getStageDataWithMapIdAndLayerId(700, 101), nullptr);
    EXPECT_EQ(maps->getStageDataWithMapIdAndLayerId(100, 201), nullptr);
}

// Each call takes the next entry off the stage's queue and returns it split in two, so "5|0"
// becomes "5" and "0". Five calls on three entries show that an exhausted queue gives an empty
// array, which the range loop can still walk, and not nullptr.
TEST_F(DataTest, StageEnemyQueueIsConsumedAndRefilled)
{
    loadCatalogues();
    MapDataManager* maps = MapDataManager::shareMapDataManager();
    StageData* stage = maps->getStageDataWithMapIdAndLayerId(100, 101);
    ASSERT_NE(stage, nullptr);
    std::vector<std::vector<std::string>> taken;
    for (int i = 0; i < 5; ++i) {
        std::vector<std::string> pair;
        for (engine::Ref* r : *maps->getEnemyWithStageData(stage)) {
            pair.push_back(static_cast<engine::String*>(r)->getString());
        }
        taken.push_back(pair);
    }
    EXPECT_EQ(taken, (std::vector<std::vector<std::string>>{{"5", "0"}, {"5", "0"}, {"6", "1"}, {}, {}}));
    EXPECT_EQ(maps->getSprplusEnemyNumber(stage), 0);
    // The reset puts all three entries back into the same stage record, so the pointer taken
    // before it stays usable.
    maps->resetEnemyInStage(100, 101);
    EXPECT_EQ(maps->getSprplusEnemyNumber(stage), 3);
    maps->resetEnemyInStage(100, 999);  // unknown: nothing happens
}

TEST_F(DataTest, ChallengeResultsComeFromTheRecords)
{
    // The stored time has to be in place before GameData is reset and the catalogues are loaded,
    // because the load sets the result of challenge 1 from it.
    engine::UserDefaults::shared().setIntegerForKey("survivalTime", 95);
    GameData::sharedGameData()->resetForTesting();
    loadCatalogues();
    ChallengeDataManager* challenges = ChallengeDataManager::sharedChallengeDataManager();
    // A result of -1 marks a challenge with no record yet. It is set during the load, as a freshly
    // created ChallengeData starts with result 0.
    EXPECT_EQ(challenges->getChallengeDataWithId(0)->getResult(), -1);
    EXPECT_EQ(challenges->getChallengeDataWithId(1)->getResult(), 95);
    EXPECT_EQ(challenges->getChallengeDataWithId(2)->getResult(), -1);
    EXPECT_EQ(challenges->getChallengeDataWithId(0)->getWeaponId(), -1);
    EXPECT_EQ(challenges->getChallengeDataWithId(2)->getChalName(), "杀戮");
}

TEST_F(DataTest, LoadingTwiceReplacesEveryRecordWithAnEqualOne)
{
    loadCatalogues();
    Character* before = PlayerDataManager::sharedPlayerDataManager()->getPlayerDataWithID(2);
    // Keeps the old record alive across the reload. Without the reference the manager's
    // replacement could free it, and the comparisons below would read freed memory or meet a new
    // record at the same address.
    before->retain();
    StageData* stage = MapDataManager::shareMapDataManager()->getStageDataWithMapIdAndLayerId(100, 101);
    // Uses up one enemy, leaving two of three, so that the count of 3 after the reload can only
    // come from a fresh record.
    MapDataManager::shareMapDataManager()->getEnemyWithStageData(stage);
    // The number of players is remembered to catch a reload that adds records beside the old ones
    // instead of replacing them.
    const std::size_t playerCount = PlayerDataManager::sharedPlayerDataManager()->getPlayerDic()->count();

    loadCatalogues();
    Character* after = PlayerDataManager::sharedPlayerDataManager()->getPlayerDataWithID(2);
    ASSERT_NE(after, nullptr);
    // The reload builds new objects, so a record pointer kept from before it no longer points at
    // what the manager hands out.
    EXPECT_NE(after, before);
    EXPECT_EQ(after->getName(), before->getName());
    EXPECT_EQ(after->getHandGunId(), before->getHandGunId());
    EXPECT_EQ(PlayerDataManager::sharedPlayerDataManager()->getPlayerDic()->count(), playerCount);
    // An in-memory change is gone after a reload.
    EXPECT_EQ(MapDataManager::shareMapDataManager()->getStageDataWithMapIdAndLayerId(100, 101)->getEnemyNum(), 3);
    EXPECT_EQ(MapDataManager::shareMapDataManager()->getSprplusEnemyNumber(
                  MapDataManager::shareMapDataManager()->getStageDataWithMapIdAndLayerId(100, 101)),
              3);
    // Balances the retain() above, after the last use of the old record.
    before->release();
}

// Entries are read by key, whatever order the file writes them in: a key
// written twice ends with its last value, a value that is not a text reads
// as 0 or empty, unknown keys are passed over, and a missing key reads 0
// even where the record starts from another value (actionFlag starts at -1).
TEST_F(DataTest, CatalogueEntriesAreReadByKeyInAnyOrder)
{
    datatest::writeBytes(resourceDir + "gunList.plist",
                         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                         "<key>2000</key><dict>"
                         "<key>name</key><string>长枪</string><key>price</key><integer>5</integer>"
                         "<key>notAField</key><string>9</string><key>attack</key><dict><key>x</key><string>1</string></dict>"
                         "<key>speed</key><real>0.25</real><key>weaponIcon</key><array/>"
                         "<key>price</key><integer>300</integer><key>gunType</key><string> 2</string></dict>"
                         "<key>2001</key><dict><key>gunType</key><string>-3</string></dict></dict></plist>");
    loadCatalogues();
    // Price is written as 5 and later as 300, so 300 must win. Attack holds a dictionary and
    // weaponIcon an array, so they read as 0 and as empty text.
    GunData* gun = GunDataManager::sharedGunDataManager()->getGunDataWithID(2000);
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->getName(), "长枪");
    EXPECT_EQ(gun->getPrice(), 300);
    EXPECT_EQ(gun->getAttack(), 0);
    // The element type does not matter for numbers: speed comes from a real, price from an integer
    // and gunType from a string.
    EXPECT_FLOAT_EQ(gun->getSpeed(), 0.25f);
    EXPECT_EQ(gun->getWeaponIcon(), "");
    // The text is " 2" with a leading blank, which is skipped. The negative text "-3" of weapon
    // 2001 keeps its sign.
    EXPECT_EQ(gun->getGunType(), 2);
    EXPECT_EQ(gun->getActionFlag(), 0);
    EXPECT_EQ(gun->getInGameIcon(), "");
    EXPECT_EQ(GunDataManager::sharedGunDataManager()->getGunDataWithID(2001)->getGunType(), -3);
}

// Covers three kinds of bad input in one load: a catalogue that is absent, one that is not a
// plist, and one with a single bad key. Each costs just its own data, and the rest of the load
// goes on.
TEST_F(DataTest, MissingOrUnreadableCataloguesAreSkipped)
{
    std::filesystem::remove(resourceDir + "enemyList.plist");
    datatest::writeBytes(resourceDir + "buffList.plist", "not a plist");
    // "02001" is not the canonical text of its id, so its entry is not
    // found again and the weapon is left out rather than built empty.
    datatest::writeBytes(resourceDir + "gunList.plist",
                         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                         "<key>2000</key><dict><key>price</key><integer>300</integer></dict>"
                         "<key>02001</key><dict><key>price</key><integer>100</integer></dict></dict></plist>");
    loadCatalogues();
    // The well-formed neighbour of the bad entry still loads, so one bad key does not discard the
    // catalogue.
    EXPECT_EQ(GunDataManager::sharedGunDataManager()->getGunDataWithID(2000)->getPrice(), 300);
    EXPECT_EQ(GunDataManager::sharedGunDataManager()->getGunDataWithID(2001), nullptr);
    EXPECT_TRUE(logged("02001"));
    // The dictionary itself still exists and is merely empty, so callers can count or search it
    // after a failed catalogue.
    EXPECT_EQ(EnemyDataManager::shareEnemyDataManager()->getEnemtDic()->count(), 0u);
    EXPECT_EQ(BuffDataManager::sharedBuffManager()->getBuffer()->count(), 0u);
    EXPECT_TRUE(logged("enemyList.plist"));
    // The steps after them still ran.
    EXPECT_NE(TalkDataManager::sharedTalkDataManager()->getTalkDataWithId(1), nullptr);
}

namespace {

// Builds a catalogue with weapon 2000 alone. Prices of three digits give files of equal length, so
// the caller can change the content without changing the size.
std::string gunListPricing(const std::string& price)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
           "<key>2000</key><dict><key>price</key><integer>" +
           price + "</integer></dict></dict></plist>";
}

// A catalogue that has been left alone for an hour, as a shipped one has.
void writeSettled(const std::string& path, const std::string& bytes)
{
    datatest::writeBytes(path, bytes);
    // The time is set after the write, because writing the file would move it to the present
    // again.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
}

// Looks the weapon up afresh on each call, since a load replaces the records. A missing weapon
// gives -1, which none of the tested prices equals, so the failure shows as a wrong number and not
// as a crash.
int gunPrice()
{
    GunData* gun = GunDataManager::sharedGunDataManager()->getGunDataWithID(2000);
    return gun ? gun->getPrice() : -1;
}

} // namespace

// Catalogues read once are kept between loads; an edit, even one of the
// same size that puts the old time back, and a change of resource root are
// still seen by the next load.
TEST_F(DataTest, KeptCataloguesFollowEditsAndRoots)
{
    const std::string path = resourceDir + "gunList.plist";
    writeSettled(path, gunListPricing("300"));
    loadCatalogues();
    EXPECT_EQ(gunPrice(), 300);
    loadCatalogues();
    EXPECT_EQ(gunPrice(), 300);

    // The time has to be read before the rewrite, which changes it, so that it can be put back
    // afterwards.
    const auto keptTime = std::filesystem::last_write_time(path);
    datatest::writeBytes(path, gunListPricing("500"));
    // With size and modification time both as before, a check of those two alone would keep 300.
    // The expected 500 shows that the loader notices more than that.
    std::filesystem::last_write_time(path, keptTime);
    loadCatalogues();
    EXPECT_EQ(gunPrice(), 500);

    writeSettled(path, gunListPricing("501"));
    loadCatalogues();
    EXPECT_EQ(gunPrice(), 501);

    // The path is joined to file names without a separator, so makeTempDir() has to return it with
    // a trailing one.
    const std::string otherRoot = datatest::makeTempDir();
    ASSERT_FALSE(otherRoot.empty());
    // The whole folder is copied so that the other catalogues are found under the new root too and
    // the price is the one difference.
    std::filesystem::copy(resourceDir, otherRoot, std::filesystem::copy_options::recursive);
    writeSettled(otherRoot + "gunList.plist", gunListPricing("700"));
    engine::FileUtils::shared().setResourceRoot(otherRoot);
    loadCatalogues();
    EXPECT_EQ(gunPrice(), 700);
    // Going back must give 501 again and not 700, so what was kept for one root may not be served
    // for another.
    engine::FileUtils::shared().setResourceRoot(resourceDir);
    loadCatalogues();
    EXPECT_EQ(gunPrice(), 501);
    // The folder is removed after the root points back to resourceDir, so no load looks into a
    // deleted folder.
    std::filesystem::remove_all(otherRoot);
}
