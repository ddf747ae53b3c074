/*
 * Checks the coins, records and settings that GameData hands out, in memory and in the files
 * behind them. Tests change a value through GameData, then read it back at once, from the saved
 * property list, or after a simulated restart. Damaged or missing files must lead to a defined
 * value and a log line, and damaged bytes must survive in a copy beside the original.
 */
#include "DataTestEnvironment.h"

#include <climits>

using datatest::DataTest;

TEST_F(DataTest, NewInstallationStartsWithGuideResourceCoinsAndNoRecords)
{
    loadCatalogues();
    GameData* data = GameData::sharedGameData();
    EXPECT_TRUE(data->getPlayerGuide());
    EXPECT_EQ(data->getCoin(), 500);
    // Without a record these give -1, which keeps "none yet" apart from a real value of 0.
    EXPECT_EQ(data->getHistoryTime(), -1);
    EXPECT_EQ(data->getSurTime(), -1);
    EXPECT_EQ(data->getKillCount(), -1);
    EXPECT_EQ(data->getSelectGameModel(), 0);
    EXPECT_EQ(data->getChallengeId(), -1);
    EXPECT_EQ(data->getMapId(), 0);
    EXPECT_EQ(data->getPreEnemyStr(), "");
    // SetUp emptied the log, so these lines were written by the loading and reading in this test.
    EXPECT_TRUE(logged("IF GUIDE IS 1"));
    EXPECT_TRUE(logged("USER ID IS 1"));

    engine::UserDefaults& defaults = engine::UserDefaults::shared();
    // The fallback passed is false too, so a key never stored and one stored as false both pass.
    for (const char* key : {UserDefaultKey::kMusicClosed, UserDefaultKey::kSoundClosed,
                            UserDefaultKey::kVibrationClosed, UserDefaultKey::kNoPlayerGuide,
                            UserDefaultKey::kIsNewGame}) {
        EXPECT_FALSE(defaults.getBoolForKey(key, false)) << key;
    }
    EXPECT_EQ(defaults.getIntegerForKey(UserDefaultKey::kGetRewardTimes, 0), 0);
}

TEST_F(DataTest, CoinsAndRecordsPersistForTheNextRun)
{
    loadCatalogues();
    GameData* data = GameData::sharedGameData();
    data->setCoin(250);
    EXPECT_EQ(UserDataManager::sharedUserManager()->getUserDataWithId(1)->getCoin(), 250);
    // setCoin() updates the manager's profile and its file at once, with no separate save call.
    EXPECT_EQ(datatest::flatten(writable("playerInfoList.plist"))["1/coin"], "250");
    data->setHistoryTime(61);
    data->setSurTime(120);
    data->setKillCount(33);
    engine::UserDefaults::shared().setBoolForKey(UserDefaultKey::kNoPlayerGuide, true);
    // Written out before the path is set again below, since that reads the file anew and would
    // lose values held only in memory.
    engine::UserDefaults::shared().flush();

    // A fresh run: the store is read from its file again.
    engine::UserDefaults::shared().setFilePath(writable("UserDefault.plist"));
    datatest::clearManagers();
    loadCatalogues();
    EXPECT_EQ(data->getCoin(), 250);
    EXPECT_EQ(data->getHistoryTime(), 61);
    EXPECT_EQ(data->getSurTime(), 120);
    EXPECT_EQ(data->getKillCount(), 33);
    EXPECT_FALSE(data->getPlayerGuide());
    // After loading, the history time also appears as the result of challenge 0.
    EXPECT_EQ(ChallengeDataManager::sharedChallengeDataManager()->getChallengeDataWithId(0)->getResult(), 61);
}

TEST_F(DataTest, SavedEnemyTextComesBackExactly)
{
    GameData* data = GameData::sharedGameData();
    std::string longList;
    // Builds "5|0,6|1,7|0,5|1," and so on: 40 entries of four characters, 160 in all.
    for (int i = 0; i < 40; ++i) {
        longList += std::to_string(5 + i % 3) + "|" + std::to_string(i % 2) + ",";
    }
    ASSERT_GT(longList.size(), 63u);
    // The empty text comes last, so it has to replace the long one rather than leave it standing.
    for (const std::string& text : {std::string("5|0,6|1"), longList, std::string()}) {
        data->setPreEnemyStr(text);
        EXPECT_EQ(data->getPreEnemyStr(), text);
    }
}

TEST_F(DataTest, MissingProfileLeavesNoCoinsAndSaysSo)
{
    // No catalogue is loaded in this test, so there is no profile 1 to take coins from.
    GameData::sharedGameData()->resetForTesting();
    EXPECT_EQ(GameData::sharedGameData()->getCoin(), 0);
    EXPECT_TRUE(logged("profile 1"));
}

TEST_F(DataTest, CoinsSaturateInsteadOfWrapping)
{
    loadCatalogues();
    GameData* data = GameData::sharedGameData();
    struct Case {
        int start;
        long long delta;
        int expected;
    };
    // INT_MAX - 10 plus 45 would pass the top by 35 and stops there; 10 minus 45 would be -35 and
    // stops at 0. Deltas such as 2 * INT_MAX do not fit an int, so the limit must be applied
    // before the sum is narrowed.
    const Case cases[] = {
        {INT_MAX, 45, INT_MAX},        {INT_MAX - 10, 45, INT_MAX}, {10, -45, 0}, {0, LLONG_MIN / 2, 0},
        {100, 2LL * INT_MAX, INT_MAX}, {100, -100, 0},             {100, 23, 123},
    };
    for (const Case& c : cases) {
        data->setCoin(c.start);
        data->addCoin(c.delta);
        EXPECT_EQ(data->getCoin(), c.expected) << c.start << " + " << c.delta;
        EXPECT_EQ(datatest::flatten(writable("playerInfoList.plist"))["1/coin"], std::to_string(c.expected));
    }
    // Setting a value directly obeys the same lower limit as adding to it.
    data->setCoin(-5);
    EXPECT_EQ(data->getCoin(), 0);

    // The top survives a new run and a win on top of it.
    data->setCoin(INT_MAX);
    startNewRun();
    EXPECT_EQ(data->getCoin(), INT_MAX);
    data->addCoin(45);
    EXPECT_EQ(datatest::flatten(writable("playerInfoList.plist"))["1/coin"], "2147483647");
}

TEST_F(DataTest, ANonNumericCoinIsKeptAsideNotSilentlyOverwritten)
{
    const std::string path = writable("playerInfoList.plist");
    const std::string asDictionary =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>1</key><dict>"
        "<key>coin</key><dict><key>x</key><string>7</string></dict><key>name</key><string>Ann</string>"
        "</dict></dict></plist>\n";
    const std::string asText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>1</key>"
                               "<dict><key>coin</key><string>lots</string></dict></dict></plist>\n";
    for (const std::string& damaged : {asDictionary, asText}) {
        // Removes the copy of the previous round, so that this round's copy can take the same
        // name.
        std::filesystem::remove(path + ".bad");
        // Must be on disk before startNewRun(), which is what reads it and keeps the copy.
        datatest::writeBytes(path, damaged);
        startNewRun();
        GameData* data = GameData::sharedGameData();
        EXPECT_EQ(data->getCoin(), 0);
        EXPECT_EQ(datatest::readBytes(path + ".bad"), damaged) << "kept byte for byte";
        EXPECT_TRUE(logged("holds no number under \"coin\""));
        // Loading again in the same run keeps no second copy.
        GameLoader::shareGameLoader()->loadingPlist();
        EXPECT_FALSE(std::filesystem::exists(path + ".bad2"));
        // The first save after the damage writes a valid file, 0 plus 30 giving 30, while the copy
        // beside it keeps the old bytes.
        data->addCoin(30);
        EXPECT_EQ(datatest::flatten(path)["1/coin"], "30");
        EXPECT_EQ(datatest::readBytes(path + ".bad"), damaged);
    }

    // The same for a flat file of flags.
    const std::string owned = writable("gunOpen.plist");
    const std::string flags = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                              "<key>2001</key><dict/><key>2002</key><string>1</string></dict></plist>\n";
    datatest::writeBytes(owned, flags);
    startNewRun();
    EXPECT_EQ(datatest::readBytes(owned + ".bad"), flags);
    EXPECT_TRUE(logged("no number under \"2001\""));
    // Only the entry for 2001 is damaged; the good flag of 2002 in the same file must still be
    // taken over.
    EXPECT_EQ(GunDataManager::sharedGunDataManager()->getGunDataWithID(2002)->getWhetherOpen(), 1);
}
