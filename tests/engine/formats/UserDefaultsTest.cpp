/*
 * Checks a store of typed settings kept in a property list file: defaults for missing keys, values
 * that survive a reload, and behaviour when the file cannot be written, is damaged or is not a
 * regular file. Setters change memory only, and flush writes the file. Setting the file path again
 * drops the memory, which the fixture uses to imitate a new run of the program. The store is one
 * shared object, so its path is reset before and after each test.
 */
#include "engine/formats/UserDefaults.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/formats/Plist.h"
#include "engine/platform/FileUtils.h"
#include "tests/engine/platform/FileTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>

#include <sys/stat.h>

using namespace engine;
using enginetest::LogCapture;
using enginetest::TempDir;

namespace {

class UserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FileUtils::shared().setWritablePath(dir.path());
        FileUtils::shared().setResourceRoot(dir.path());
        store.setFilePath("");  // back to the default file in the writable directory
    }
    void TearDown() override
    {
        FileUtils::setWriteFaultHookForTesting(nullptr);
        // Makes the shared store forget this test's values and path, which would otherwise be
        // visible to the next one.
        store.setFilePath("");
        AutoreleasePool::current().drain();
    }
    // Drops everything in memory, as a new run of the program would.
    void restart() { store.setFilePath(store.getFilePath()); }

    enginetest::FileUtilsState savedFiles;
    TempDir dir;
    UserDefaults& store = UserDefaults::shared();
};

TEST_F(UserDefaultsTest, MissingKeysGiveTheDefault)
{
    EXPECT_EQ(store.getFilePath(), dir.path() + "UserDefault.plist");
    EXPECT_FALSE(store.getBoolForKey("mu_close"));
    EXPECT_TRUE(store.getBoolForKey("mu_close", true));
    EXPECT_EQ(store.getIntegerForKey("historyTime", -1), -1);
    EXPECT_EQ(store.getFloatForKey("f", 2.5f), 2.5f);
    EXPECT_EQ(store.getDoubleForKey("d", -0.25), -0.25);
    EXPECT_EQ(store.getStringForKey("s", "none"), "none");
}

TEST_F(UserDefaultsTest, ValuesSurviveARestart)
{
    store.setBoolForKey("sou_close", true);
    store.setBoolForKey("isNewGame", false);
    store.setIntegerForKey("killCount", -17);
    store.setFloatForKey("volume", 0.1f);
    store.setDoubleForKey("ratio", 1.0 / 3.0);
    store.setStringForKey("name", "玩家 <&>");
    ASSERT_TRUE(store.flush());

    restart();
    EXPECT_TRUE(store.getBoolForKey("sou_close"));
    // The default is the opposite of the stored value, so false can only come from the file.
    EXPECT_FALSE(store.getBoolForKey("isNewGame", true));
    EXPECT_EQ(store.getIntegerForKey("killCount"), -17);
    // Compared exactly on purpose: 0.1f and one third have no exact binary form, so the written
    // text needs enough digits to give back the same bits.
    EXPECT_EQ(store.getFloatForKey("volume"), 0.1f);
    EXPECT_EQ(store.getDoubleForKey("ratio"), 1.0 / 3.0);
    EXPECT_EQ(store.getStringForKey("name"), "玩家 <&>");
}

TEST_F(UserDefaultsTest, UnflushedChangesAreLostAndAFailedFlushKeepsTheOldFile)
{
    store.setIntegerForKey("getRewardTimes", 3);
    ASSERT_TRUE(store.flush());
    store.setIntegerForKey("getRewardTimes", 4);
    restart();
    // The 4 was never flushed, so the reload finds the 3 from the last successful one.
    EXPECT_EQ(store.getIntegerForKey("getRewardTimes"), 3);

    store.setIntegerForKey("getRewardTimes", 5);
    FileUtils::setWriteFaultHookForTesting([](const std::string&) { return false; });
    LogCapture log;
    EXPECT_FALSE(store.flush());
    FileUtils::setWriteFaultHookForTesting(nullptr);
    restart();
    // The failed flush wrote nothing, and after the reload the 5 is gone from memory too.
    EXPECT_EQ(store.getIntegerForKey("getRewardTimes"), 3);
}

TEST_F(UserDefaultsTest, ReadsBoolsWrittenEitherWayAndRecoversFromACorruptFile)
{
    // Written by hand, to cover the true and false elements as well as the text "1", all of which
    // must read as booleans.
    dir.write("UserDefault.plist",
              "<plist version=\"1.0\"><dict><key>a</key><true/><key>b</key><false/>"
              "<key>c</key><string>1</string><key>n</key><integer>42</integer></dict></plist>");
    restart();
    EXPECT_TRUE(store.getBoolForKey("a"));
    EXPECT_FALSE(store.getBoolForKey("b", true));
    EXPECT_TRUE(store.getBoolForKey("c"));
    EXPECT_EQ(store.getIntegerForKey("n"), 42);

    // Cut off before the closing tags, so the parser refuses it as a whole and no value can be
    // taken from it.
    const std::string damaged = "<plist><dict><key>a</key>";
    dir.write("UserDefault.plist", damaged);
    LogCapture log;
    restart();
    EXPECT_TRUE(store.getBoolForKey("a", true));  // nothing usable: the default
    EXPECT_TRUE(log.contains("UserDefault.plist.bad"));
    // The damaged file is kept aside byte for byte, never overwritten.
    EXPECT_EQ(dir.read("UserDefault.plist.bad"), damaged);
    store.setBoolForKey("a", false);
    ASSERT_TRUE(store.flush());
    restart();
    EXPECT_FALSE(store.getBoolForKey("a", true));
    // A later flush creates a fresh main file and must leave the copy set aside earlier as it was.
    EXPECT_EQ(dir.read("UserDefault.plist.bad"), damaged);
}

TEST_F(UserDefaultsTest, AFifoInPlaceOfTheFileDoesNotHangAndIsReplacedOnFlush)
{
    // Opening a FIFO for reading normally blocks until some process opens it for writing, so a
    // store that opened it like a plain file would hang here.
    ASSERT_EQ(::mkfifo(dir.file("UserDefault.plist").c_str(), 0644), 0);
    LogCapture log;
    restart();
    EXPECT_EQ(store.getIntegerForKey("getRewardTimes", 4), 4);
    EXPECT_TRUE(log.contains("not a regular file"));
    store.setIntegerForKey("getRewardTimes", 2);
    // Succeeds only if the flush puts a new file in place of the FIFO, since writing into it would
    // need a reader at the other end.
    ASSERT_TRUE(store.flush());
    restart();
    EXPECT_EQ(store.getIntegerForKey("getRewardTimes"), 2);
}

TEST_F(UserDefaultsTest, SetFilePathPointsTheStoreAnywhere)
{
    TempDir elsewhere;
    store.setFilePath(elsewhere.file("settings.plist"));
    store.setIntegerForKey("x", 9);
    ASSERT_TRUE(store.flush());
    // The flush must go to the chosen path alone and leave the default file uncreated.
    EXPECT_FALSE(FileUtils::shared().isFileExist(dir.path() + "UserDefault.plist"));
    // Reloads from the current path, so the value has to come from the other directory.
    restart();
    EXPECT_EQ(store.getIntegerForKey("x"), 9);
}

} // namespace
