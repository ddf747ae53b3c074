/*
 * Pins the rules that turn a battle's outcome into a rank band, which holds a movement index,
 * coins and a horizontal offset. The band tests pass plain numbers, while the score test sets up
 * the shared GameData that the story score is read from.
 */
#include "RHGameLayer/ResultRank.h"

#include "ResultScreenTestEnvironment.h"

namespace {

TEST(ResultRankTest, StoryScoreBandsCoverEveryScoreFromTwoUp)
{
    // The rows sit on both sides of the band edges: 3 and 4, then 6 and 7. Score 1 falls below the
    // lowest band and gives index -1.
    const struct {
        int score;
        int movement;
        int coins;
        float xOffset;
    } cases[] = {{1, -1, 0, 0},   {2, 0, 15, 90},  {3, 0, 15, 90},  {4, 1, 30, 90},
                 {6, 1, 30, 90},  {7, 2, 45, 100}, {10, 2, 45, 100}, {12, 2, 45, 100}};
    for (const auto& c : cases) {
        const RankBand band = ResultRank::bandForStoryScore(c.score);
        EXPECT_EQ(band.movementIndex, c.movement) << "score " << c.score;
        EXPECT_EQ(band.coins, c.coins) << "score " << c.score;
        EXPECT_FLOAT_EQ(band.xOffset, c.xOffset) << "score " << c.score;
    }
}

TEST(ResultRankTest, ChallengeBandsByChallenge)
{
    // In challenge 0 a lower result is better: against a best of 40, 40 still earns index 2, 42
    // earns 1 and 43 earns 0. Challenges 1 and 2 step up at 10, 20 and 30.
    const struct {
        int challenge, best, result, movement;
        float xOffset;
    } cases[] = {
        {0, 40, 38, 2, 100}, {0, 40, 40, 2, 100}, {0, 40, 42, 1, 90}, {0, 40, 43, 0, 90},
        {1, 0, 9, -1, 0},    {1, 0, 10, 0, 90},   {2, 0, 19, 0, 90},  {2, 0, 20, 1, 90},
        {1, 0, 29, 1, 90},   {2, 0, 30, 2, 100},
    };
    for (const auto& c : cases) {
        const RankBand band = ResultRank::bandForChallenge(c.challenge, c.best, c.result);
        EXPECT_EQ(band.movementIndex, c.movement) << c.challenge << " " << c.best << " " << c.result;
        EXPECT_FLOAT_EQ(band.xOffset, c.xOffset) << c.challenge << " " << c.best << " " << c.result;
    }
}

class ResultRankScoreTest : public resulttest::ResultScreenTest {};

TEST_F(ResultRankScoreTest, StoryScoreAddsFlagsAndSubtractsHits)
{
    GameData* data = GameData::sharedGameData();
    data->setHasCast(0);
    data->setHasGunBullet(0);
    data->setThreeSkill(0);
    data->setNoDeath(0);
    data->setNoHit(0);
    data->setBeHit(0);
    EXPECT_EQ(ResultRank::storyScore(), 2);  // 4 base, -2 for lives lost
    data->setHasCast(1);
    data->setHasGunBullet(1);
    data->setThreeSkill(1);
    data->setNoDeath(1);
    EXPECT_EQ(ResultRank::storyScore(), 12);
    // Both counts are subtracted in full: 12 - 3 - 4 = 5.
    data->setNoHit(3);
    data->setBeHit(4);
    EXPECT_EQ(ResultRank::storyScore(), 5);
}

} // namespace
