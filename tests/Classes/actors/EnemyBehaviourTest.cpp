// Enemy behaviour on the fixture stage: knock-back with defence, hit points
// in challenge 0, the melee strike's timing, stuns and the skill's hand-back
// of the controls, death by falling, and a few decisions.
#include "../RHGameLayer/BattleTestEnvironment.h"
#include "RHGameControl/HButton.h"
#include "RHGameControl/HRocker.h"
#include "actors/BulletSprite.h"
#include "data/AchieveData.h"
#include "data/AchieveDataManager.h"
#include "data/SkillData.h"
#include "data/SkillDataManager.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace battletest {
namespace {

class EnemyBehaviourTest : public BattleTest {
protected:
    EnemyData* zombie() const { return EnemyDataManager::shareEnemyDataManager()->getEnemyDataWithId(kZombie); }

    // A survival challenge (enemies that push and are pushed, like the
    // story's, without the dialogue); the first enemy of its wave, with its
    // own frame update stopped unless `thinking`, so that only what a test
    // does moves it.
    Enemy* firstEnemy(bool thinking = false)
    {
        if (!stageLayer())
            startBattle(3, 1);
        SceneLayer* layer = stageLayer();
        if (!layer || layer->getEnemies()->count() == 0)
            return nullptr;
        auto* enemy = static_cast<Enemy*>(layer->getEnemies()->objectAtIndex(0));
        if (!thinking)
            enemy->unschedule(&Enemy::freamUpdate);
        return enemy;
    }

    // The other enemies leave, so they cannot walk into the test.
    void onlyFirstEnemy()
    {
        SceneLayer* layer = stageLayer();
        for (std::size_t i = 1; i < layer->getEnemies()->count(); ++i)
            static_cast<Enemy*>(layer->getEnemies()->objectAtIndex(i))->removeFromParent();
    }

    // Stands the enemy on the ground row of the fixture map at x.
    void standOnGround(Enemy* enemy, float x)
    {
        enemy->setPosition(x, 32);
        enemy->setJumpState(JUMP_GROUNDED);
    }

    std::vector<float> steps(Enemy* enemy, int count)
    {
        std::vector<float> moves;
        for (int i = 0; i < count; ++i) {
            const float before = enemy->getPositionX();
            frames(1);
            moves.push_back(enemy->getPositionX() - before);
        }
        return moves;
    }
};

TEST_F(EnemyBehaviourTest, KnockBackFollowsThePlayersFacingLessTheDefence)
{
    zombie()->setDefense(50);
    Enemy* enemy = firstEnemy();
    ASSERT_NE(enemy, nullptr);
    onlyFirstEnemy();
    standOnGround(enemy, 600);

    player()->setUserAction(ACTION_RIGHT);
    enemy->npcHurt(250);
    EXPECT_EQ(enemy->getKnockTarget(), 200);
    EXPECT_TRUE(enemy->isKnockedBack());
    const std::vector<float> pushed = steps(enemy, 11);
    const std::vector<float> expected = {25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 0};
    EXPECT_EQ(pushed, expected);
    EXPECT_FALSE(enemy->isKnockedBack());
    EXPECT_EQ(enemy->getEnemyState(), ENEMY_HURT);

    // Weaker than the defence: toward the player, on the player's left.
    const float x = enemy->getPositionX();
    enemy->npcHurt(30);
    EXPECT_EQ(enemy->getKnockTarget(), -20);
    frames(4);
    EXPECT_EQ(enemy->getPositionX(), x - 20);

    // Facing left turns every push around.
    player()->setUserAction(ACTION_LEFT);
    enemy->npcHurt(100);
    EXPECT_EQ(enemy->getKnockTarget(), -50);
}

TEST_F(EnemyBehaviourTest, ChallengeZeroTargetsLoseHitPointsAndDieAtZero)
{
    zombie()->setLife(100);
    zombie()->setDefense(10);
    setStage("5|0,5|0", 2, 0);  // two, so the first one's death does not end the trial
    startBattle(3, 0);
    SceneLayer* layer = stageLayer();
    ASSERT_EQ(layer->getEnemies()->count(), 2u);
    engine::RefPtr<Enemy> target = static_cast<Enemy*>(layer->getEnemies()->objectAtIndex(0));
    const int live = layer->getShowEnemyIndex();
    const float x = target->getPositionX();

    target->npcHurt(105);
    EXPECT_EQ(target->getHitPoints(), 5);
    EXPECT_TRUE(target->getEnemyIsLive());
    frames(5);
    EXPECT_EQ(target->getPositionX(), x);  // no knock-back in challenge 0

    target->npcHurt(105);
    EXPECT_FALSE(target->getEnemyIsLive());
    EXPECT_EQ(layer->getShowEnemyIndex(), live - 1);
    target->npcHurt(105);  // a dying target is not counted twice
    EXPECT_EQ(layer->getShowEnemyIndex(), live - 1);
    EXPECT_EQ(layer->getKillCount(), 0);
    frames(25);
    EXPECT_NE(target->getParent(), nullptr);
    frames(10);
    EXPECT_EQ(target->getParent(), nullptr);
}

TEST_F(EnemyBehaviourTest, AMeleeStrikeLandsSixTenthsOfASecondLaterWhereverThePlayerWent)
{
    Enemy* enemy = firstEnemy();
    onlyFirstEnemy();
    Player* hero = player();
    standOnGround(enemy, hero->getPositionX() + 60);
    enemy->setAttackCooldown(0);
    HButton* skill = battle()->getButton(BattleTag::kSkillButton);
    const float energy = skill->getGaugeTarget();

    enemy->npcFire();
    EXPECT_EQ(enemy->getUserAction(), ACTION_LEFT);  // turned toward the player
    frames(1);
    enemy->npcFire();  // the attack state asks every frame: still one strike
    hero->setPositionX(hero->getPositionX() - 250);
    const float away = hero->getPositionX();
    // The strike's wait starts on its first frame (frame 1 here); 0.6 s on
    // is 36 frames after that one.
    frames(35);
    EXPECT_EQ(skill->getGaugeTarget(), energy);
    EXPECT_EQ(enemy->getAttackCooldown(), 0);
    frames(1);  // frame 37
    EXPECT_EQ(skill->getGaugeTarget(), energy + 3);
    EXPECT_EQ(enemy->getAttackCooldown(), zombie()->getAttackInterval());
    frames(15);
    // A push of 100 to the left: 10 + 9 + ... + 1.
    EXPECT_EQ(hero->getPositionX(), away - 55);
    frames(60);
    EXPECT_EQ(skill->getGaugeTarget(), energy + 3) << "one strike only";
}

TEST_F(EnemyBehaviourTest, AStunnedEnemyStillFallsAndIsPushedButDoesNothingForFourSeconds)
{
    Enemy* enemy = firstEnemy(true);
    onlyFirstEnemy();
    enemy->setPosition(600, 400);  // in the air above the ground row
    enemy->vertigo();
    EXPECT_TRUE(enemy->isAiStopped());
    EXPECT_TRUE(enemy->isNoFire());
    const float y = enemy->getPositionY();
    frames(10);
    EXPECT_LT(enemy->getPositionY(), y);
    EXPECT_EQ(enemy->getPositionX(), 600);  // no walking

    player()->setUserAction(ACTION_RIGHT);
    enemy->npcHurt(100);
    frames(5);
    EXPECT_GT(enemy->getPositionX(), 600);

    frames(4 * 60 - 20);
    EXPECT_TRUE(enemy->isAiStopped());
    frames(10);
    EXPECT_FALSE(enemy->isAiStopped());
    EXPECT_FALSE(enemy->isNoFire());
}

class EnemySkillTest : public EnemyBehaviourTest {
protected:
    // Ready at once (no cool-down at the start), then 5 s between uses.
    Enemy* enemyWithSkill(int skillId, int damage)
    {
        SkillData* skill = SkillData::create();
        skill->setSkillId(skillId);
        skill->setDamage(damage);
        SkillDataManager::sharedSkillDataManager()->insertOrUpdateSkillData(skill, std::to_string(skillId));
        zombie()->setSkillId(skillId);
        Enemy* enemy = firstEnemy();
        skill->setCoolDown(5);
        return enemy;
    }

    bool controlsOn() const { return battle()->getRocker()->getActiveTouch(); }
};

TEST_F(EnemySkillTest, AStunDuringTheSkillDoesNotKeepTheControlsAway)
{
    Enemy* enemy = enemyWithSkill(20400, 0);
    onlyFirstEnemy();
    Player* hero = player();
    standOnGround(enemy, hero->getPositionX() + 100);
    hero->setPositionY(32);
    frames(2);
    ASSERT_TRUE(enemy->isInSkill());
    ASSERT_NE(stageLayer()->getTiledMap()->getChildByTag(Enemy::kSkillVeilTag), nullptr);
    frames(25);  // released at 0.4 s: the controls are taken
    EXPECT_FALSE(controlsOn());
    EXPECT_EQ(stageLayer()->getTiledMap()->getChildByTag(Enemy::kSkillVeilTag), nullptr);
    enemy->vertigo();  // stops the enemy's actions
    frames(45);
    EXPECT_TRUE(controlsOn());
    EXPECT_FALSE(enemy->isInSkill());
}

TEST_F(EnemySkillTest, AnEnemyFallingOffInItsSkillGivesTheControlsBack)
{
    Enemy* enemy = enemyWithSkill(20400, 0);
    onlyFirstEnemy();
    Player* hero = player();
    standOnGround(enemy, hero->getPositionX() + 100);
    frames(30);
    ASSERT_TRUE(enemy->isInSkill());
    ASSERT_FALSE(controlsOn());
    // Off the map it goes, under gravity.
    enemy->setPosition(enemy->getPositionX(), -500);
    enemy->schedule(&Enemy::freamUpdate);
    frames(3);
    EXPECT_FALSE(enemy->getEnemyIsLive());
    EXPECT_TRUE(controlsOn());
}

TEST_F(EnemySkillTest, TheLeapEndsTwiceEachTimeWithItsPushAndGivesTheControlsBack)
{
    Enemy* enemy = enemyWithSkill(20500, 100);
    onlyFirstEnemy();
    Player* hero = player();
    hero->unschedule(&Player::freamUpdate);  // pushes only, no falling
    standOnGround(enemy, hero->getPositionX() + 150);
    enemy->setUserAction(ACTION_LEFT);
    frames(2);
    ASSERT_TRUE(enemy->isInSkill());
    const float start = hero->getPositionX();
    // Released at 0.4 s; the steps run on the player end it after 2.8 s
    // more, the enemy's own end after 3.5 s: two pushes of 100 toward the
    // enemy's facing (left), 55 points each.
    frames(30);
    EXPECT_FALSE(controlsOn());
    frames(60 * 28 / 10 + 20);
    EXPECT_TRUE(controlsOn());
    EXPECT_LT(hero->getPositionX(), start - 50);
    EXPECT_GT(hero->getPositionX(), start - 60);
    frames(60);
    EXPECT_LT(hero->getPositionX(), start - 105);
    EXPECT_FALSE(enemy->isInSkill());
    EXPECT_TRUE(controlsOn());
}

TEST_F(EnemyBehaviourTest, InNetworkBattlesEnemiesShootThePlayersOwnGun)
{
    GunData* pistol = GunDataManager::sharedGunDataManager()->getGunDataWithID(1000);
    pistol->setAmmunition(2);
    pistol->setDurable(9);
    pistol->setReload(1);
    GameData::sharedGameData()->setHandGunId(1000);  // the weapon chosen for the battle
    startBattle(2);
    Enemy* enemy = firstEnemy();
    onlyFirstEnemy();
    EXPECT_EQ(enemy->getGunId(), 1000);
    EXPECT_EQ(enemy->getLaveBulletNum(), 2);
    standOnGround(enemy, player()->getPositionX() + 300);

    enemy->npcFire();
    EXPECT_EQ(enemy->getLaveBulletNum(), 1);
    EXPECT_EQ(enemy->getFireCD(), pistol->getSpeed());
    int enemyBullets = 0;
    for (engine::Node* child : stageLayer()->getTiledMap()->getChildren()) {
        if (auto* bullet = dynamic_cast<BulletSprite*>(child)) {
            EXPECT_EQ(bullet->getBelong(), BulletSprite::kOwnerEnemy);
            EXPECT_EQ(bullet->getDirection(), ACTION_LEFT);
            EXPECT_EQ(bullet->getBulletHurt(), -pistol->getAttack());
            ++enemyBullets;
        }
    }
    EXPECT_EQ(enemyBullets, 1);
    enemy->npcFire();  // still cooling down
    EXPECT_EQ(enemy->getLaveBulletNum(), 1);
    frames(12);
    enemy->npcFire();  // the last round; the side arm reloads on its timer
    EXPECT_EQ(enemy->getLaveBulletNum(), 0);
    EXPECT_TRUE(logged("换子弹return前"));
    EXPECT_TRUE(logged("下面执行换子弹相关代码"));
    frames(62);
    EXPECT_EQ(enemy->getLaveBulletNum(), 2);
}

TEST_F(EnemyBehaviourTest, FallingOffTheMapKillsAndOnlyAFallUnderGravityEarnsTheAchievement)
{
    Enemy* enemy = firstEnemy(true);
    onlyFirstEnemy();
    SceneLayer* layer = stageLayer();
    const int live = layer->getShowEnemyIndex();
    AchieveData* fall = AchieveDataManager::sharedAchieveDataManager()->getAchieveDataWithId(1008);

    enemy->setPosition(600, -enemy->getContentSize().height - 1);
    frames(2);
    EXPECT_FALSE(enemy->getEnemyIsLive());
    EXPECT_EQ(layer->getKillCount(), 1);
    EXPECT_EQ(layer->getShowEnemyIndex(), live - 1);
    EXPECT_EQ(enemy->getParent(), nullptr);
    if (fall) {
        EXPECT_EQ(fall->getWhetherFinish(), 1);
    }
}

TEST_F(EnemyBehaviourTest, AnEnemyPushedOverTheLeftEdgeFallsInsteadOfStandingOnAir)
{
    Enemy* enemy = firstEnemy();
    onlyFirstEnemy();
    // All three ground probes are left of the map, but within a tile of
    // it, where tile conversion would read column 0.
    const float width = enemy->getEnemySize().width;
    ASSERT_LT(width, 40);
    standOnGround(enemy, -width * 0.5f - 22);
    enemy->schedule(&Enemy::freamUpdate);
    frames(60);
    EXPECT_FALSE(enemy->getEnemyIsLive());
    EXPECT_EQ(stageLayer()->getKillCount(), 1);
}

TEST_F(EnemyBehaviourTest, LeapsDriftingOutwardStopAtTheMapsSidesButDoNotPullInAPushedEnemy)
{
    Enemy* enemy = firstEnemy();
    onlyFirstEnemy();
    const float width = enemy->getEnemySize().width;
    const float rightmost = stageLayer()->tiledMapSize().width - width;
    struct Case {
        const char* name;
        float startX;
        int speed;    // the drift is x - speed a frame
        float limit;  // the x the body never passes outward
        bool ground;  // the fixture's ground row stops short of the right side
    };
    const Case cases[] = {
        {"left side", 6, 2, 0, true},
        {"already pushed past the left side", -8, 2, -8, true},
        {"right side", rightmost - 6, -2, rightmost, false},
    };
    for (const Case& c : cases) {
        standOnGround(enemy, c.startX);
        enemy->setEnemySpeed(c.speed);
        float outmost = c.startX;
        // Leaps one after another, as whenever the player fires on its level.
        for (int i = 0; i < 240; ++i) {
            if (enemy->getJumpState() == JUMP_GROUNDED)
                enemy->npcJump();
            frames(1);
            outmost = c.speed > 0 ? std::min(outmost, enemy->getPositionX()) : std::max(outmost, enemy->getPositionX());
        }
        EXPECT_EQ(outmost, c.limit) << c.name;
        EXPECT_EQ(enemy->getEnemyIsLive(), c.ground) << c.name;
    }
}

TEST_F(EnemyBehaviourTest, JumpCommandsRepeatedInTheAirDoNotHoldTheJump)
{
    Enemy* enemy = firstEnemy();
    onlyFirstEnemy();
    standOnGround(enemy, 600);
    enemy->setEnemySpeed(0);
    // The command comes every frame from inside the frame, as a state set
    // again by pending jump-and-shoot steps would give it, ahead of the
    // jump's own step.
    enemy->schedule([enemy](float) { enemy->npcJump(); }, "test.jump");
    std::vector<float> heights;
    for (int i = 0; i < 6; ++i) {
        frames(1);
        heights.push_back(enemy->getPositionY());
    }
    enemy->unschedule("test.jump");
    for (std::size_t i = 2; i < heights.size(); ++i)
        EXPECT_GT(heights[i], heights[i - 1]) << i;
    frames(120);
    EXPECT_EQ(enemy->getJumpState(), JUMP_GROUNDED);
}

TEST_F(EnemyBehaviourTest, EnemiesOfOneKindWalkAtTheirOwnSpeeds)
{
    std::set<float> speeds;
    for (int i = 0; i < 30; ++i) {
        engine::RefPtr<Enemy> enemy = Enemy::createNpcSprite(nullptr, zombie());
        ASSERT_TRUE(enemy);
        const float speed = enemy->getWalkSpeed();
        EXPECT_GE(speed, 2.05f);
        EXPECT_LE(speed, 2.95f);
        speeds.insert(std::round(speed * 10));
    }
    EXPECT_GT(speeds.size(), 3u);
}

} // namespace
} // namespace battletest
