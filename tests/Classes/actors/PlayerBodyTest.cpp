#include "../RHGameLayer/BattleTestEnvironment.h"

#include "data/GunDataManager.h"
#include "engine/nodes/Armature.h"

#include <algorithm>

namespace battletest {
namespace {

// Network mode places the hero on the platform at once (feet at y 192,
// x 316, 40 × 80) and gates commands on the battle state.
class PlayerBodyTest : public BattleTest {
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        startBattle(2);
        hero = player();
        ASSERT_NE(hero, nullptr);
        layer = stageLayer();
    }

    // Runs frames and returns the highest y the feet reached.
    float peakOver(int count)
    {
        float peak = hero->getPositionY();
        for (int i = 0; i < count; ++i) {
            frames(1);
            peak = std::max(peak, hero->getPositionY());
        }
        return peak;
    }

    void placeOnGround(float x)
    {
        hero->setPosition(x, 32);
        frames(2);
    }

    Player* hero = nullptr;
    SceneLayer* layer = nullptr;
};

TEST_F(PlayerBodyTest, IsPlacedCentredOnItsSpawnTileAndStandsOnThePlatform)
{
    EXPECT_EQ(hero->getPosition(), engine::Vec2(316, 192));
    EXPECT_EQ(hero->getContentSize(), engine::Size(40, 80));
    EXPECT_EQ(hero->getTag(), 20);
    EXPECT_EQ(hero->getZOrder(), 20);
    EXPECT_EQ(hero->getScaleX(), -1);  // faces right
    EXPECT_EQ(hero->getUserAction(), ACTION_RIGHT);
    EXPECT_EQ(_user, hero);
    frames(30);
    EXPECT_EQ(hero->getPositionY(), 192);
    EXPECT_EQ(hero->getJumpState(), JUMP_GROUNDED);
    EXPECT_EQ(hero->getCurrentAnim(), 9);  // idle until something happens
}

TEST_F(PlayerBodyTest, SingleJumpRises120PointsAndLandsBack)
{
    layer->doUserAction(ACTION_JUMP);
    EXPECT_EQ(hero->getCurrentAnim(), 1);
    EXPECT_EQ(peakOver(60), 192 + 120);
    EXPECT_EQ(hero->getPositionY(), 192);
    EXPECT_EQ(hero->getJumpState(), JUMP_GROUNDED);
    EXPECT_EQ(hero->getJumpCount(), 0);
    EXPECT_EQ(hero->getCurrentAnim(), 0);
}

TEST_F(PlayerBodyTest, TwoJumpsAtOnceLeaveTheSecondSpeedOnly)
{
    layer->doUserAction(ACTION_JUMP);
    layer->doUserAction(ACTION_JUMP);
    const float quick = peakOver(60) - 192;
    EXPECT_EQ(quick, 55);

    layer->doUserAction(ACTION_JUMP);
    frames(16);  // the top of the first jump
    layer->doUserAction(ACTION_JUMP);
    const float held = peakOver(60) - 192;
    EXPECT_EQ(held, 120 + 55);
    EXPECT_LT(quick, held);
}

TEST_F(PlayerBodyTest, AThirdJumpIsRefusedWithTheLogLine)
{
    layer->doUserAction(ACTION_JUMP);
    frames(3);
    layer->doUserAction(ACTION_JUMP);
    const int speed = hero->getJumpSpeed();
    layer->doUserAction(ACTION_JUMP);
    EXPECT_TRUE(logged("只能2段跳，城管管的严，多了不让。"));
    EXPECT_EQ(hero->getJumpCount(), 2);
    EXPECT_EQ(hero->getJumpSpeed(), speed);
    frames(80);
    EXPECT_EQ(hero->getJumpCount(), 0);  // landed, jumps are counted afresh
}

TEST_F(PlayerBodyTest, RunsThreePointsAFrameAndStopsAtTheMapEdges)
{
    placeOnGround(100);
    layer->doUserRun(ACTION_LEFT);
    EXPECT_EQ(hero->getPositionX(), 97);
    EXPECT_EQ(hero->getScaleX(), 1);
    EXPECT_EQ(hero->getCurrentAnim(), 2);
    for (int i = 0; i < 60; ++i) layer->doUserRun(ACTION_LEFT);
    EXPECT_EQ(hero->getPositionX(), 20);

    // On the right the whole body stays on the 1280-point map.
    hero->setPositionX(1225);
    for (int i = 0; i < 4; ++i) layer->doUserRun(ACTION_RIGHT);
    EXPECT_EQ(hero->getPositionX(), 1237);
    EXPECT_EQ(hero->getScaleX(), -1);
    layer->doUserRun(ACTION_RIGHT);
    EXPECT_EQ(hero->getPositionX(), 1240);
    layer->doUserRun(ACTION_RIGHT);
    EXPECT_EQ(hero->getPositionX(), 1240);

    layer->doUserRun(ACTION_STAND);
    EXPECT_EQ(hero->getCurrentAnim(), 0);
}

TEST_F(PlayerBodyTest, IdlesAfterFiveSecondsWithoutAnAction)
{
    layer->doUserRun(ACTION_RIGHT);
    layer->doUserRun(ACTION_STAND);
    EXPECT_EQ(hero->getCurrentAnim(), 0);
    frames(60 * 5 + 1);
    EXPECT_EQ(hero->getCurrentAnim(), 9);
}

TEST_F(PlayerBodyTest, DropsThroughAPlatformOntoTheGroundButNotThroughGround)
{
    layer->doUserRun(ACTION_DOWN);
    EXPECT_FALSE(hero->isLandingEnabled());
    frames(90);
    // A free fall stops when the coming step would enter the ground, up to
    // one step above its top edge (y 32); it is not snapped onto it.
    const float landed = hero->getPositionY();
    EXPECT_GE(landed, 32);
    EXPECT_LE(landed, 42);
    EXPECT_TRUE(hero->isLandingEnabled());
    EXPECT_FALSE(hero->isJumpingDown());

    layer->doUserRun(ACTION_DOWN);
    EXPECT_TRUE(hero->isLandingEnabled());
    EXPECT_FALSE(hero->isJumpingDown());
    frames(60);
    EXPECT_EQ(hero->getPositionY(), landed);
}

TEST_F(PlayerBodyTest, KnockBackMovesTheTriangleOfItsStep)
{
    struct Case {
        int push;
        float moved;
    };
    for (const Case& c : {Case{100, 55}, Case{-100, -55}, Case{9, 0}, Case{25, 3}}) {
        placeOnGround(600);
        hero->npcHurt(c.push);
        frames(20);
        EXPECT_EQ(hero->getPositionX() - 600, c.moved) << c.push;
    }
}

// Recoil and knock-back at either edge of the 1280-point map: the body
// stops at the edge instead of leaving the map.
TEST_F(PlayerBodyTest, RecoilAndKnockBackStopAtTheMapEdges)
{
    GunData* pistol = GunDataManager::sharedGunDataManager()->getGunDataWithID(1000);
    pistol->setRecoil(60);
    struct Case {
        float x;
        int facing;  // the shot's recoil pushes the other way
        int push;
        float edge;
    };
    // The fixture's ground ends before the right edge, so only the left one
    // can show the player still standing there.
    for (const Case& c : {Case{30, ACTION_RIGHT, -300, 0}, Case{1210, ACTION_LEFT, 300, 1240}}) {
        placeOnGround(c.x);
        hero->setUserAction(c.facing);
        hero->showBullet(layer);
        EXPECT_EQ(hero->getPositionX(), c.edge) << "recoil from " << c.x;

        placeOnGround(c.x);
        hero->npcHurt(c.push);
        frames(40);
        EXPECT_EQ(hero->getPositionX(), c.edge) << "knock-back from " << c.x;
    }
    placeOnGround(0);
    frames(30);
    EXPECT_EQ(hero->getPositionY(), 32) << "the left edge stands on the ground";
}

TEST_F(PlayerBodyTest, NoGroundIsFoundLeftOfTheMap)
{
    // The probe at the body's middle is 10 points left of column 0's ground.
    hero->setPosition(-30, 40);
    frames(10);
    EXPECT_LT(hero->getPositionY(), 32);
}

TEST_F(PlayerBodyTest, AForcedDropPassesPlatformsButNotGroundAndTheRespawnLands)
{
    hero->skillDown();  // on the platform of row 14
    frames(60);
    const float landed = hero->getPositionY();  // up to a fall step above the ground's top
    EXPECT_GE(landed, 32) << "dropped onto the ground";
    EXPECT_LE(landed, 42) << "dropped onto the ground";
    hero->skillDown();
    frames(60);
    EXPECT_EQ(hero->getPositionY(), landed) << "the ground holds";

    // Forced down again while falling off the map at full speed: the
    // respawned player still lands on its spawn's platform.
    hero->setPosition(1100, 32);
    for (int i = 0; i < 200 && !hero->isDead(); ++i) frames(1);
    ASSERT_TRUE(hero->isDead());
    hero->skillDown();
    for (int i = 0; i < 200 && hero->isDead(); ++i) frames(1);
    frames(60);
    EXPECT_EQ(hero->getPositionY(), 192);
    EXPECT_EQ(hero->getLives(), 2);
}

TEST_F(PlayerBodyTest, AForcedDropInFullFallStillLandsOnTheGroundBelow)
{
    // Falling at full speed toward the platform of row 14 (top 192) over
    // the ground (top 32): forced down just above the platform, the body
    // passes it and the ground 160 points lower still holds it.
    hero->setPosition(300, 316);
    for (int i = 0; i < 60 && hero->getPositionY() > 205; ++i) frames(1);
    ASSERT_EQ(hero->getFallSpeed(), -10);
    hero->skillDown();
    frames(60);
    EXPECT_FALSE(hero->isDead());
    EXPECT_GE(hero->getPositionY(), 32);
    EXPECT_LE(hero->getPositionY(), 42);
    EXPECT_EQ(hero->getLives(), 3);
}

TEST_F(PlayerBodyTest, AHitFlashesTheArmatureRedFor0Point2Seconds)
{
    const engine::Color3B own = hero->getArmature()->getColor();
    hero->npcHurt(10);
    frames(2);
    EXPECT_EQ(hero->getArmature()->getColor(), engine::Color3B(255, 0, 0));
    frames(12);
    EXPECT_EQ(hero->getArmature()->getColor(), own);
}

TEST_F(PlayerBodyTest, FallingBelowTheMapCostsALifeAndRespawnsAfterTwoSeconds)
{
    hero->setPosition(1100, 32);  // over the open end of the ground
    int frameCount = 0;
    while (!hero->isDead() && frameCount < 200) {
        frames(1);
        ++frameCount;
    }
    ASSERT_TRUE(hero->isDead());
    EXPECT_EQ(hero->getLives(), 2);
    EXPECT_EQ(battle()->getUIValue(0), 2);
    frames(60);
    EXPECT_TRUE(hero->isDead());
    EXPECT_EQ(hero->getLives(), 2);  // one life, however long it keeps falling
    frames(62);
    EXPECT_FALSE(hero->isDead());
    frames(1);
    EXPECT_EQ(hero->getPositionX(), 320);  // the spawn object itself, not centred
    EXPECT_EQ(hero->getPositionY(), 192);
}

TEST_F(PlayerBodyTest, TheLastLifeEndsTheBattleAsADefeat)
{
    int state = -1;
    int livesAtTheEnd = -1;
    battleHooks().makeResultScene = [&state, &livesAtTheEnd](int s, int, int, int) {
        state = s;
        livesAtTheEnd = _user ? _user->getLives() : -1;
        return engine::Scene::create();
    };
    for (int life = 3; life > 1; --life) {
        hero->setPosition(1100, 32);
        frames(200);
        EXPECT_EQ(hero->getLives(), life - 1);
        EXPECT_FALSE(hero->isDead());  // respawned
    }
    EXPECT_EQ(state, -1);
    hero->setPosition(1100, 32);
    for (int i = 0; i < 200 && state == -1; ++i) frames(1);
    // The result screen replaced the battle in that frame; the player is gone.
    EXPECT_EQ(state, BattleGameState::kDefeat);
    EXPECT_EQ(livesAtTheEnd, 0);
    EXPECT_EQ(_user, nullptr);
    EXPECT_EQ(battle(), nullptr);  // the result screen replaced the battle
}

TEST_F(PlayerBodyTest, UsesTheStandTableOfItsWeaponAndKnowsDangerousWeapons)
{
    EXPECT_FALSE(hero->useDangerWeapon());  // the pistol 1000
    hero->updateAnimation(0);
    EXPECT_EQ(hero->getArmature()->getAnimation()->getCurrentMovementIndex(), 24);
    hero->updateAnimation(2);
    EXPECT_EQ(hero->getArmature()->getAnimation()->getCurrentMovementIndex(), 0);
    hero->updateAnimation(5);  // no movement for that state: nothing plays, the state is kept
    EXPECT_EQ(hero->getArmature()->getAnimation()->getCurrentMovementIndex(), 0);
    EXPECT_EQ(hero->getCurrentAnim(), 5);
}

class ChallengeFallTest : public BattleTest {};

TEST_F(ChallengeFallTest, SurvivalOfNineSecondsOrLessIsALossWithoutReward)
{
    setStage("5|0", 1, 0);
    ChallengeOutcome seen;
    battleHooks().makeChallengeResultScene = [&seen](const ChallengeOutcome& outcome) {
        seen = outcome;
        return engine::Scene::create();
    };
    const int coins = GameData::sharedGameData()->getCoin();
    startBattle(3, 1);
    ASSERT_NE(player(), nullptr);
    player()->setPosition(1100, 32);
    frames(200);
    EXPECT_EQ(seen.chaFlag, 1);
    EXPECT_TRUE(seen.verdictSet);
    EXPECT_FALSE(seen.victory);
    EXPECT_EQ(seen.reward, -1);
    EXPECT_EQ(GameData::sharedGameData()->getCoin(), coins);
    EXPECT_EQ(GameData::sharedGameData()->getSurTime(), -1);
}

TEST_F(ChallengeFallTest, KillsChallengePaysTenCoinsAKillAndKeepsTheBest)
{
    setStage("5|0", 1, 0);
    ChallengeOutcome seen;
    battleHooks().makeChallengeResultScene = [&seen](const ChallengeOutcome& outcome) {
        seen = outcome;
        return engine::Scene::create();
    };
    const int coins = GameData::sharedGameData()->getCoin();
    startBattle(3, 2);
    stageLayer()->setKillCount(7);
    player()->setPosition(1100, 32);
    frames(200);
    EXPECT_TRUE(seen.victory);
    EXPECT_EQ(seen.reward, 70);
    EXPECT_EQ(seen.hisTime, 7);
    EXPECT_EQ(seen.newTime, 7);
    EXPECT_EQ(GameData::sharedGameData()->getCoin(), coins + 70);
    EXPECT_EQ(GameData::sharedGameData()->getKillCount(), 7);
}

} // namespace
} // namespace battletest
