/*
 * Checks that reported counts finish the achievements whose condition they meet, and that this
 * reaches the saved file as well as memory. SetUp loads the fixture catalogues and then gives two
 * achievements other conditions, so that a report of one kind can be seen to leave the others
 * alone.
 */
#include "DataTestEnvironment.h"

#include "data/AchievementTracker.h"

using datatest::DataTest;

namespace {

class AchievementTrackerTest : public DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        loadCatalogues();
        // The fixture's four kill achievements, given other conditions.
        retarget(1001, AchievementTracker::kStages, 1);
        retarget(1004, AchievementTracker::kTimeTrial, 30);
    }

    // Changes only the loaded object, so it has to run after loadCatalogues() has filled the
    // manager.
    void retarget(int id, const char* condition, int number)
    {
        AchieveData* achievement = AchieveDataManager::sharedAchieveDataManager()->getAchieveDataWithId(id);
        ASSERT_NE(achievement, nullptr);
        achievement->setCondition(condition);
        achievement->setNumerical(number);
    }

    // True only if memory and disk agree. When the file is missing, flatten() returns an empty
    // map, the lookup gives empty text and the result is false.
    bool finished(int id) const
    {
        const AchieveData* achievement = AchieveDataManager::sharedAchieveDataManager()->getAchieveDataWithId(id);
        return achievement && achievement->getWhetherFinish() == 1 &&
               datatest::flatten(writable("achievementList.plist"))[std::to_string(id) + "/whetherComplete"] == "1";
    }
};

TEST_F(AchievementTrackerTest, EachCountCompletesWhatItReachesAndNothingElse)
{
    // 60 kills stay below the 100 that 1005 needs; the next 40 are added to them and reach it
    // exactly.
    AchievementTracker::battleEnded(60);
    EXPECT_FALSE(finished(1005));
    AchievementTracker::battleEnded(40);  // 100 over all battles
    EXPECT_TRUE(finished(1005));
    EXPECT_FALSE(finished(1001));
    EXPECT_FALSE(finished(1004));

    AchievementTracker::report(AchievementTracker::kTimeTrial, 31);
    EXPECT_FALSE(finished(1004));
    AchievementTracker::report(AchievementTracker::kTimeTrial, 30);
    EXPECT_TRUE(finished(1004)) << "a time trial counts at most its number";

    // The stage just won counts before the result screen marks it.
    AchievementTracker::storyStageWon(100, 101, false);
    EXPECT_TRUE(finished(1001));
}

// Achievements one report finishes together are saved together, in one
// write of the file.
TEST_F(AchievementTrackerTest, AchievementsReachedTogetherAreSavedInOneWrite)
{
    retarget(1004, AchievementTracker::kKills, 10);
    int achievementWrites = 0;
    // The hook sees the temporary path of each write and counts those for the achievement list;
    // returning true lets the write go ahead.
    engine::FileUtils::setWriteFaultHookForTesting([&](const std::string& temporary) {
        achievementWrites += temporary.find("achievementList.plist") != std::string::npos ? 1 : 0;
        return true;
    });
    AchievementTracker::report(AchievementTracker::kKills, 100);
    engine::FileUtils::setWriteFaultHookForTesting(nullptr);
    EXPECT_TRUE(finished(1004));
    EXPECT_TRUE(finished(1005));
    EXPECT_EQ(achievementWrites, 1);
}

} // namespace
