/*
 * Checks how timed buffs change the hero's values and how those values return to normal. A test
 * hands buffs to useBuffs(), which stores them with a skill that lists them and then starts a
 * battle. The test then calls addBuff() or addDebuff() and steps frames, 60 to a second, past a
 * buff's time.
 */
#include "../RHGameLayer/BattleTestEnvironment.h"

#include "data/BuffDataManager.h"
#include "data/SkillData.h"
#include "data/SkillDataManager.h"

namespace battletest {
namespace {

constexpr int kBuffSkill = 9901;

// A hero whose skill lists the buffs given to useBuffs(); each buff is
// {id, kind, effect, seconds}.
class PlayerBuffTest : public BattleTest {
protected:
    struct Buff {
        int id, kind, effect, seconds;
    };

    // Returns void because ASSERT_NE requires it. The release() gives up only the reference made
    // by new, so a record lives on through the manager's hold on it.
    void useBuffs(const std::vector<Buff>& buffs)
    {
        std::vector<int> ids;
        for (const Buff& b : buffs) {
            BuffData* record = new BuffData();
            record->setBuffId(b.id);
            record->setBuffType(b.kind);
            record->setEffect(b.effect);
            record->setTime(b.seconds);
            BuffDataManager::sharedBuffManager()->insertOrUpdateBuffManager(record);
            record->release();
            ids.push_back(b.id);
        }
        SkillData* skill = SkillData::create();
        skill->setSkillId(kBuffSkill);
        skill->setBuffArr(ids);
        SkillDataManager::sharedSkillDataManager()->insertOrUpdateSkillData(skill, std::to_string(kBuffSkill));
        PlayerDataManager::sharedPlayerDataManager()->getPlayerDataWithID(kHero)->setSkillId(kBuffSkill);
        startBattle(2);
        hero = player();
        ASSERT_NE(hero, nullptr);
    }

    Player* hero = nullptr;
};

TEST_F(PlayerBuffTest, SpeedBuffLetsTheHeroRunHalfAgainAsFarUntilItsTimeIsUp)
{
    useBuffs({{801, 1, 50, 5}});
    hero->addBuff();
    const float x = hero->getPositionX();
    stageLayer()->doUserAction(ACTION_RIGHT);
    hero->npcRun(stageLayer(), ACTION_RIGHT);
    // The effect is a percentage: 50 gives a factor of 1.5, and 4.5 is 1.5 times a plain step of
    // 3.
    EXPECT_FLOAT_EQ(hero->getPositionX() - x, 4.5f);
    // 298 frames fall just short of the 5 s (300 frames); the next 3 pass it.
    frames(60 * 5 - 2);
    EXPECT_FLOAT_EQ(hero->getSpeedFactor(), 1.5f);
    frames(3);
    EXPECT_FLOAT_EQ(hero->getSpeedFactor(), 1.0f);
}

TEST_F(PlayerBuffTest, EachPassAppliesOnlyItsOwnKindsAndEveryListedBuffResetsItsKind)
{
    useBuffs({{811, 0, 0, 2}, {812, 3, 20, 2}, {813, 4, 100, 2}, {814, 6, 0, 2}, {815, 5, 0, 2}});
    hero->addBuff();
    EXPECT_TRUE(hero->isInvincible());
    EXPECT_FLOAT_EQ(hero->getAttackCoeff(), 1.2f);
    EXPECT_FLOAT_EQ(hero->getHurtCoeff(), 0.0f);
    EXPECT_FALSE(hero->isRooted());
    EXPECT_FALSE(hero->isStunned());

    hero->addDebuff();
    EXPECT_TRUE(hero->isRooted());
    EXPECT_TRUE(hero->isStunned());
    EXPECT_EQ(hero->getCurrentAnim(), 0);

    frames(60 * 2 + 2);
    EXPECT_FALSE(hero->isInvincible());
    EXPECT_FLOAT_EQ(hero->getAttackCoeff(), 1.0f);
    EXPECT_FLOAT_EQ(hero->getHurtCoeff(), 1.0f);
    EXPECT_FALSE(hero->isRooted());
    EXPECT_FALSE(hero->isStunned());
}

TEST_F(PlayerBuffTest, ASlowDebuffReplacesTheSpeedBuffAndTheFirstRemovalRestoresNormalSpeed)
{
    useBuffs({{821, 7, 30, 1}, {822, 1, 50, 3}});
    hero->addBuff();
    EXPECT_FLOAT_EQ(hero->getSpeedFactor(), 1.5f);
    hero->addDebuff();
    EXPECT_FLOAT_EQ(hero->getSpeedFactor(), 0.7f);
    // The slow's 1 s ends after 60 frames and sets 1.0 outright, though the speed buff's 3 s (180
    // frames) are not over.
    frames(62);
    EXPECT_FLOAT_EQ(hero->getSpeedFactor(), 1.0f);
}

TEST_F(PlayerBuffTest, StoppingThePlayersActionsKeepsTheValuesTheTimersWouldHaveReset)
{
    useBuffs({{831, 2, 100, 1}});
    hero->addBuff();
    // The timers are actions of the hero, so this cancels them and only removeBuff(), which takes
    // a kind and not an id, resets the value.
    hero->stopAllActions();
    frames(120);
    EXPECT_FLOAT_EQ(hero->getSpeedFactor(), 2.0f);
    hero->removeBuff(2);
    EXPECT_FLOAT_EQ(hero->getSpeedFactor(), 1.0f);
    hero->removeBuff(42);  // unknown kinds are ignored
}

TEST_F(PlayerBuffTest, AMissingBuffRecordIsLoggedAndSkipped)
{
    useBuffs({{841, 1, 50, 1}});
    // The unknown id comes first, to show that the pass goes on to 841 after skipping it.
    SkillDataManager::sharedSkillDataManager()->getSkillDataWithId(kBuffSkill)->setBuffArr(std::vector<int>{9999, 841});
    logLines.clear();
    hero->addBuff();
    EXPECT_FLOAT_EQ(hero->getSpeedFactor(), 1.5f);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("9999"), std::string::npos);
}

} // namespace
} // namespace battletest
