// What an enemy's state shows on the fixture stage: the stun and paralysis
// markers for as long as they last, the flash when it announces its skill
// and the bite on the player.
#include "../RHGameLayer/BattleTestEnvironment.h"
#include "actors/DizzyBuff.h"
#include "actors/MaimBuff.h"
#include "data/SkillData.h"
#include "data/SkillDataManager.h"
#include "effects/CommonEffect.h"
#include "effects/GeneralEffect.h"

#include <functional>

namespace battletest {
namespace {

// Each test stands one zombie near the player, starts a stun, a paralysis or a skill, steps the
// battle frame by frame and counts the effect nodes by type. Stun and paralysis markers hang on
// the enemy, the announce flash on the enemy's parent and the bite on the player. A test that
// needs a skill has to call giveSkill before loneEnemy, because loneEnemy starts the battle that
// creates the enemies. Waits count 60 frames to the second.
constexpr int kStunKind = 4;
constexpr int kParalysisKind = 5;

class EnemyEffectsTest : public BattleTest {
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        engine::FileUtils::shared().setSearchPaths({"", "battle/", "catalogue/", "effects/"});
    }

    EnemyData* zombie() const { return EnemyDataManager::shareEnemyDataManager()->getEnemyDataWithId(kZombie); }

    // A survival challenge's first enemy standing on the ground `dx` from
    // the player, its frame update stopped; the others leave.
    Enemy* loneEnemy(float dx)
    {
        startBattle(3, 1);
        SceneLayer* layer = stageLayer();
        auto* enemy = static_cast<Enemy*>(layer->getEnemies()->objectAtIndex(0));
        for (std::size_t i = 1; i < layer->getEnemies()->count(); ++i)
            static_cast<Enemy*>(layer->getEnemies()->objectAtIndex(i))->removeFromParent();
        // Only this callback stops, so the enemy keeps its place while its skill and its stun
        // timers still run.
        enemy->unschedule(&Enemy::freamUpdate);
        player()->setPositionY(32);
        enemy->setPosition(player()->getPositionX() + dx, 32);
        enemy->setJumpState(JUMP_GROUNDED);
        return enemy;
    }

    // Ready at once: enemies start with the cool-down their skill has then.
    void giveSkill(int skillId)
    {
        SkillData* skill = SkillData::create();
        skill->setSkillId(skillId);
        skill->setDamage(0);
        SkillDataManager::sharedSkillDataManager()->insertOrUpdateSkillData(skill, std::to_string(skillId));
        // This changes the shared zombie record, so it applies to every zombie made from it
        // afterwards.
        zombie()->setSkillId(skillId);
    }

    // Looks at direct children only and also finds subclasses of T. The pointers are borrowed, so
    // read them before stepping frames that may remove the nodes.
    template <class T>
    static std::vector<T*> childrenOf(engine::Node* node)
    {
        std::vector<T*> found;
        for (engine::Node* child : node->getChildren())
            if (auto* typed = dynamic_cast<T*>(child))
                found.push_back(typed);
        return found;
    }

    template <class T>
    static int countOf(engine::Node* node) { return static_cast<int>(childrenOf<T>(node).size()); }
};

TEST_F(EnemyEffectsTest, EveryStunAndParalysisShowsItsMarkerForItsFourSeconds)
{
    struct Case {
        int kind;
        float height;  // of the marker over the enemy's feet
        std::function<int(engine::Node*)> markers;
        bool noFire;
    };
    Enemy* enemy = loneEnemy(300);
    // Both cases use the same enemy, so the first marker must be gone before the second case
    // counts its own.
    for (const Case& c : {Case{kStunKind, 60, countOf<DizzyBuff>, true}, Case{kParalysisKind, 5, countOf<MaimBuff>, false}}) {
        SCOPED_TRACE(c.kind);
        // The relay every source goes through: stun grenades, skills, the missile.
        stageLayer()->enemySkillHurt(0, c.kind, enemy->getEnemyTag());
        ASSERT_EQ(c.markers(enemy), 1);
        // Relies on the marker being the child added last.
        engine::Node* marker = enemy->getChildren().back();
        // The marker's x is its left edge within the enemy: 40 wide on an enemy 100 wide, it would
        // sit at 30.
        EXPECT_FLOAT_EQ(marker->getPositionX() + marker->getContentSize().width * 0.5f,
                        enemy->getContentSize().width * 0.5f)
            << "centred over the enemy";
        EXPECT_FLOAT_EQ(marker->getPositionY(), c.height);
        EXPECT_EQ(enemy->isNoFire(), c.noFire);
        // Checks at frames 238 and 241 bracket the end at 240, leaving a little room for the frame
        // on which the timer starts.
        frames(4 * 60 - 2);
        EXPECT_TRUE(enemy->isAiStopped());
        EXPECT_EQ(c.markers(enemy), 1);
        frames(3);
        EXPECT_FALSE(enemy->isAiStopped());
        EXPECT_EQ(c.markers(enemy), 0);
    }
}

TEST_F(EnemyEffectsTest, AStunRenewedHalfwayKeepsAMarkerUpUntilItsNewEnd)
{
    Enemy* enemy = loneEnemy(300);
    enemy->vertigo();
    frames(2 * 60);
    enemy->vertigo();
    // The checks fall on frames 180, 240 and 300. The first stun would end around 240, the renewed
    // one around 360.
    for (int second = 1; second <= 3; ++second) {
        frames(60);
        SCOPED_TRACE(second);
        EXPECT_TRUE(enemy->isAiStopped());
        // At least one, since the first marker may still be up beside the new one.
        EXPECT_GE(countOf<DizzyBuff>(enemy), 1);
    }
    frames(62);
    EXPECT_FALSE(enemy->isAiStopped());
    EXPECT_EQ(countOf<DizzyBuff>(enemy), 0);
}

TEST_F(EnemyEffectsTest, TheSkillAnnounceFlashesOverTheEnemy)
{
    giveSkill(20400);
    Enemy* enemy = loneEnemy(150);
    frames(2);
    ASSERT_TRUE(enemy->isInSkill());
    const std::vector<GeneralEffect*> flashes = childrenOf<GeneralEffect>(enemy->getParent());
    ASSERT_EQ(flashes.size(), 1u);
    const float armatureHeight = enemy->getArmature()->getContentSize().height;
    // The flash is the enemy's sibling, so its position is in the parent's coordinates. For an
    // enemy at (500, 32) with an armature 120 high it is (490, 52).
    EXPECT_EQ(flashes.front()->getPosition(),
              engine::Vec2(enemy->getPositionX() - 10, enemy->getPositionY() + armatureHeight - 100));
    EXPECT_EQ(flashes.front()->getZOrder(), 100);
    // Runs well past the release, 24 frames after the announce, when a bite would show.
    frames(60);
    EXPECT_TRUE(childrenOf<CommonEffect>(player()).empty()) << "only the bite shows on the player";
}

TEST_F(EnemyEffectsTest, TheBiteShowsOnThePlayerForFourTenthsOfASecond)
{
    giveSkill(20300);
    loneEnemy(60);
    frames(2);
    EXPECT_TRUE(childrenOf<CommonEffect>(player()).empty());
    frames(24);  // released 0.4 s after the announce
    const std::vector<CommonEffect*> bites = childrenOf<CommonEffect>(player());
    ASSERT_EQ(bites.size(), 1u);
    CommonEffect* bite = bites.front();
    EXPECT_EQ(bite->getPosition(), engine::Vec2(-40, 0));
    EXPECT_FLOAT_EQ(bite->getScaleX(), -1);
    EXPECT_EQ(bite->getAnimationTexName(), "yaoren");
    EXPECT_EQ(bite->getFramesCount(), 4);
    ASSERT_EQ(bite->getChildren().size(), 1u) << "its picture shows";
    // The bite's 0.4 s are 24 frames, plus two to spare. The bite pointer must not be used after
    // this.
    frames(26);
    EXPECT_TRUE(childrenOf<CommonEffect>(player()).empty());
}

} // namespace
} // namespace battletest
