/*
 * Tests single record objects without files or managers: their start values, and the setters that
 * turn one text into several fields or cut it to a fixed capacity. Records come from create() and
 * are not released by hand, so each test opens with a PoolDrain that empties the autorelease pool
 * at its end.
 */
#include "data/ChallengeData.h"
#include "data/Character.h"
#include "data/EnemyData.h"
#include "data/GunData.h"
#include "data/SkillData.h"
#include "data/StageData.h"
#include "data/UserData.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

namespace {

// Declared first in a test, it is destroyed last, so the records stay valid until the other locals
// are gone. It also drains when an assertion leaves the test early.
struct PoolDrain {
    ~PoolDrain() { engine::AutoreleasePool::current().drain(); }
};

} // namespace

// Start values are not uniformly 0: actionFlag, an enemy's life and a challenge's weapon id begin
// at -1. A catalogue load may overwrite them even for missing keys.
TEST(Records, StartValuesFollowTheirTables)
{
    PoolDrain drain;
    GunData* gun = GunData::create();
    EXPECT_EQ(gun->getActionFlag(), -1);
    EXPECT_EQ(gun->getPrice(), 0);
    EXPECT_EQ(gun->getWhetherOpen(), 0);
    EXPECT_FLOAT_EQ(gun->getSpeed(), 0.0f);
    EnemyData* enemy = EnemyData::create();
    EXPECT_EQ(enemy->getLife(), -1);
    EXPECT_EQ(enemy->getDefense(), 0);
    EXPECT_EQ(enemy->getSkillCD(), 0);
    ChallengeData* challenge = ChallengeData::create();
    EXPECT_EQ(challenge->getWeaponId(), -1);
    EXPECT_EQ(challenge->getResult(), 0);
    Character* character = Character::create();
    EXPECT_EQ(character->getWhetherOpen(), 0);
    EXPECT_EQ(character->getName(), "");
    SkillData* skill = SkillData::create();
    EXPECT_FALSE(skill->getBuffArr().has_value());
    EXPECT_FALSE(skill->getDebuff().has_value());
}

TEST(Records, BuffTextFillsTheTwoListsOrNone)
{
    PoolDrain drain;
    using Ids = std::vector<int>;
    struct Case {
        const char* text;
        SkillData::BuffIdList buffs;
        SkillData::BuffIdList debuffs;
    };
    // Entries are separated by commas, with the kind before the first bar and the id after the
    // last. Kind 1 goes to the buffs and kind 2 to the debuffs, so "1|3,2|7,1|4" gives {3, 4} and
    // {7}. Kind 3 is ignored, "1|9|2" yields 2, and a lone "1" serves as both kind and id.
    const Case cases[] = {
        {"0", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"3|9", std::nullopt, std::nullopt},
        {"1|9|2", Ids{2}, std::nullopt},
        {"1|3,2|7,1|4", Ids{3, 4}, Ids{7}},
        {"2|5,,2|6,", std::nullopt, Ids{5, 6}},
        {"1", Ids{1}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SkillData* skill = SkillData::create();
        // Replacing earlier lists proves a setBuff starts over.
        skill->setBuff("1|8,2|8");
        skill->setBuff(c.text);
        // The text itself is kept as given, even when no list comes out of it.
        EXPECT_EQ(skill->getBuff(), c.text);
        EXPECT_EQ(skill->getBuffArr(), c.buffs);
        EXPECT_EQ(skill->getDebuff(), c.debuffs);
    }
}

TEST(Records, EnemyTextBuildsBackupWorkingListAndCount)
{
    PoolDrain drain;
    using List = std::vector<std::string>;
    struct Case {
        const char* text;
        List entries;
    };
    // Empty entries are dropped, but equal ones are kept, because each stands for a separate enemy
    // in the queue.
    const Case cases[] = {
        {"", {}},
        {"5|0,5|0,6|1", {"5|0", "5|0", "6|1"}},
        {"7|0,,7|0,", {"7|0", "7|0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StageData* stage = StageData::create();
        stage->setEnemyIdStr(c.text);
        EXPECT_EQ(stage->getEnemyIdStr(), c.text);
        EXPECT_EQ(stage->getEnemyBackup(), c.entries);
        EXPECT_EQ(stage->getEnemyVec(), c.entries);
        EXPECT_EQ(stage->getEnemyNum(), static_cast<int>(c.entries.size()));
    }
}

TEST(Records, FixedCapacityTextIsCutOnACharacterBoundaryAndLogged)
{
    PoolDrain drain;
    std::vector<std::string> lines;
    // The sink captures a local vector by reference, so the previous sink must be put back before
    // this test ends.
    engine::LogSink previous = engine::setLogSink([&](const std::string& line) { lines.push_back(line); });

    GunData* gun = GunData::create();
    // A name of 31 bytes is the longest that fits, and it is stored without a log line.
    const std::string fits(31, 'a');
    gun->setName(fits);
    EXPECT_EQ(gun->getName(), fits);
    EXPECT_TRUE(lines.empty());

    // 30 ASCII bytes and a 3-byte character: byte 31 would split it.
    const std::string tooLong = std::string(30, 'b') + "枪";
    gun->setName(tooLong);
    EXPECT_EQ(gun->getName(), std::string(30, 'b'));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Name"), std::string::npos);

    UserData* user = UserData::create();
    std::string chinese;
    for (int i = 0; i < 30; ++i) {
        chinese += "名";  // 90 bytes
    }
    user->setUserName(chinese);
    // The limit for this field is 63 bytes. Each character takes 3 bytes, so exactly 21 of the 30
    // fit and no cut inside a character is needed.
    EXPECT_EQ(user->getUserName().size(), 63u);  // 21 whole characters
    EXPECT_EQ(chinese.compare(0, 63, user->getUserName()), 0);
    engine::setLogSink(previous);
}
