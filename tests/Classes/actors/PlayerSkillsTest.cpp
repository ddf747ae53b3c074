/*
 * Drives the hero's ten skill kinds through battles and checks when a release is allowed, what it
 * does to the hero, the enemies and the controls, and which effects and sounds it brings. A
 * typical test starts a battle with a character of one kind, places the enemies, calls release()
 * and steps frames, 60 to a second. Frame counts after release() run from the start of the skill's
 * effect, not from the command. Further tests go through the skill button, the battle dump, the
 * bot and the stage score. The battle, the managers and the audio engine are shared state, so
 * tests that loop over several battles rebuild the fixture between them.
 */
#include "SkillTestEnvironment.h"

#include "RHGameLayer/SkillVeil.h"

#include "actors/BulletSprite.h"
#include "actors/Mine.h"
#include "data/GunData.h"
#include "effects/BingDuEffect.h"
#include "effects/DaoGuang.h"
#include "effects/GameEffect.h"
#include "effects/GeneralEffect.h"
#include "effects/HuDieEffect.h"
#include "effects/JingZhunEffect.h"
#include "effects/QiegeEffect.h"
#include "engine/nodes/Armature.h"
#include "engine/nodes/ArmatureBone.h"
#include "RHGameLayer/ResultRank.h"
#include "automation/Bot.h"
#include "engine/audio/AudioEngine.h"
#include "engine/host/TreeDump.h"

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include <algorithm>
#include <cmath>
#include <memory>

namespace skilltest {
namespace {

// Counts direct children only, by dynamic type, so classes derived from T count too and anything
// nested deeper does not.
template <class T>
int childrenOf(engine::Node* node)
{
    int count = 0;
    for (engine::Node* child : node->getChildren()) count += dynamic_cast<T*>(child) ? 1 : 0;
    return count;
}

// ---- the release flow ---------------------------------------------------------------

TEST_F(SkillTest, ReleaseAnnouncesEmptiesTheGaugeFreezesTheBattleAndTheEndGivesItBack)
{
    start(characterWithKind(6));
    // A full gauge does not have to enable the button at once, so frames pass before its touch
    // state is asserted. The refill has to be complete here, because the gauge target is later
    // expected to drop to 0.
    battle()->setSkillProgressPersent(100);
    frames(15);
    ASSERT_TRUE(skillButton()->getButtonTouch());
    Enemy* near = enemies()[0];
    // In the hero's own column an enemy decides without a path; it must
    // still stand still while the skill runs.
    near->schedule(&Enemy::freamUpdate);
    place(near, 690, kGroundY + 60);  // it drops onto the ground
    frames(20);

    hero()->npcSkill(stageLayer());
    frames(2);
    EXPECT_EQ(hero()->getSkillsReleased(), 1);
    EXPECT_EQ(skillButton()->getGaugeTarget(), 0);
    EXPECT_FALSE(skillButton()->getButtonTouch());
    EXPECT_NE(map()->getChildByTag(13), nullptr) << "the screen darkens during the announce";
    EXPECT_EQ(onMap<GeneralEffect>().size(), 1u);
    EXPECT_TRUE(controlsOn()) << "the announce itself leaves the controls alone";

    // With the 2 frames above this makes kAnnounceFrames in all, so the announce has just ended:
    // the dark layer is gone and the freeze has begun.
    frames(kAnnounceFrames - 2);
    EXPECT_EQ(map()->getChildByTag(13), nullptr);
    EXPECT_TRUE(hero()->cannotRun());
    EXPECT_FALSE(controlsOn());
    EXPECT_FALSE(stageLayer()->getPathEnabled());
    const float heroX = hero()->getPositionX();
    hero()->npcRun(stageLayer(), ACTION_LEFT);
    EXPECT_FLOAT_EQ(hero()->getPositionX(), heroX) << "no running during the skill";
    frames(5);  // a push already under way runs out
    // Puts the enemy back in its column but keeps its current height, so that the loop below
    // measures from a settled position.
    place(near, 690, near->getPositionY());
    const float enemyX = near->getPositionX();
    for (int i = 0; i < 35; ++i) {
        frames(1);
        ASSERT_FLOAT_EQ(near->getPositionX(), enemyX) << "frame " << i;
        ASSERT_EQ(near->getEnemyState(), ENEMY_STAND);
    }

    // 5 + 35 frames have passed since the release, short of the 48 that make 0.8 s; these 15 bring
    // the count to 55 and past the end step.
    frames(15);  // the transformation ends 0.8 s after its release
    EXPECT_FALSE(hero()->isSkillRunning());
    EXPECT_FALSE(hero()->cannotRun());
    EXPECT_TRUE(controlsOn());
    EXPECT_TRUE(stageLayer()->getPathEnabled());
    EXPECT_EQ(hero()->getCurrentAnim(), 0);
}

TEST_F(SkillTest, TheVeilCoversTheWidestMapAtBothCameraEnds)
{
    GameData::sharedGameData()->setSelectGameModel(1);
    for (const char* stage : {"stage5_4.tmx", "stage1_1.tmx"}) {
        SCOPED_TRACE(stage);
        engine::TMXTiledMap* tiled = engine::TMXTiledMap::create(stage);
        ASSERT_NE(tiled, nullptr);
        const engine::Size mapSize(tiled->getMapSize().width * tiled->getTileSize().width,
                                   tiled->getMapSize().height * tiled->getTileSize().height);
        const engine::Size veil = skillveil::sizeFor(mapSize);
        // The camera shows 800 × 480 of the map from its left end to its right end.
        EXPECT_GE(veil.width, mapSize.width);
        EXPECT_GE(veil.width, 800);
        EXPECT_GE(veil.height, std::max(mapSize.height, 480.0f));
    }
    // A map smaller than the view still gets a veil of 1300 by 800, so the size has a lower bound
    // and does not simply follow the map.
    EXPECT_EQ(skillveil::sizeFor(engine::Size(640, 480)), engine::Size(1300, 800));
}

TEST_F(SkillTest, CommandsAreRefusedWhileDeadOrDuringASkillAndTargetedKindsNeedATarget)
{
    start(characterWithKind(7));
    EXPECT_FALSE(release()) << "no enemy within reach of the precision skill";
    EXPECT_EQ(hero()->getSkillsReleased(), 0);

    // 200 points from the hero at 700, which is inside the reach of about 374 that the precision
    // skill searches.
    place(enemies()[1], 900, kGroundY);
    ASSERT_TRUE(release());
    hero()->npcSkill(stageLayer());
    EXPECT_EQ(hero()->getSkillsReleased(), 1) << "a second command while the skill runs";
    // The last of the three precision shots comes 3.2 s after the release, so 4 s see the skill
    // through to its end. The hero has to be free again here, or the refusal below could come from
    // the running skill and not from his death.
    frames(60 * 4);
    EXPECT_FALSE(hero()->isSkillRunning());

    hero()->setPosition(700, -400);
    frames(1);  // falls off the map
    ASSERT_TRUE(hero()->isDead());
    hero()->npcSkill(stageLayer());
    EXPECT_EQ(hero()->getSkillsReleased(), 1);
}

TEST_F(SkillTest, ASkillDuringTheHandGunsReloadLeavesTheGunAbleToFire)
{
    start(characterWithKind(9));
    ASSERT_EQ(hero()->getGun()->getGunType(), 1);
    // An empty magazine starts the reload, and the skill is then released in the middle of it. The
    // test guards against a skill that cancels the reload's timer and leaves the hero reloading
    // for good.
    hero()->setLaveBulletNum(0);
    hero()->reLoadBullet();
    ASSERT_TRUE(hero()->isReloading());
    ASSERT_TRUE(release());
    frames(60 * 3);
    ASSERT_FALSE(hero()->isSkillRunning());
    // Waits one whole reload time after the skill, so the check holds whether the reload ran on
    // during the skill or began again after it.
    frames(60 * hero()->getGun()->getReload() + 5);
    EXPECT_FALSE(hero()->isReloading());
    EXPECT_EQ(hero()->getLaveBulletNum(), hero()->getGun()->getAmmunition());
    frames(30);
    hero()->npcFire();
    // One round less than a full magazine proves that the shot was really fired and not just
    // accepted.
    EXPECT_EQ(hero()->getLaveBulletNum(), hero()->getGun()->getAmmunition() - 1);
}

// ---- the target searches --------------------------------------------------------------

TEST_F(SkillTest, CanReleaseAsksTheFirstLiveEnemyWithinARowAndOnlyInFront)
{
    start(characterWithKind(5));
    Enemy* first = enemies()[0];
    Enemy* second = enemies()[1];
    // The hero stands at x 700 and looks right. The first live enemy in his row decides alone: at
    // 650 it is behind him, so the answer is false although the second stands only 60 ahead. At
    // 800 the distance is 100 and passes; at 850 it is exactly 150 and fails. A dead enemy, or one
    // in another row, is passed over and the second one is asked. Where the second is at 2000 it
    // is out of reach and cannot produce a true by itself.
    struct Case {
        const char* what;
        float firstX, firstY;
        bool firstLive;
        float secondX;
        bool expected;
    };
    const Case cases[] = {
        {"the first in the row stands behind, a later one in front", 650, kGroundY, true, 760, false},
        {"the first in the row is in front within 150", 800, kGroundY, true, 2000, true},
        {"in front but 150 or more ahead", 850, kGroundY, true, 2000, false},
        {"a dead enemy below the map shares the bottom row", 750, -300, false, 760, true},
        {"the first stands on a platform above", 760, 128 + 96, true, 790, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(first, c.firstX, c.firstY);
        first->setEnemyIsLive(c.firstLive);
        place(second, c.secondX, kGroundY);
        EXPECT_EQ(hero()->canRelease(stageLayer()->getEnemies()), c.expected);
    }
}

TEST_F(SkillTest, CanJingZhunTakesTheFirstLiveEnemyWithinAbout374Points)
{
    start(characterWithKind(7));
    // 380 is just outside the reach and 370 just inside, so the two enemies bracket the limit. The
    // nearer one is second in the list, which shows that the search goes on past an enemy that is
    // too far away.
    place(enemies()[0], 700 + 380, kGroundY);
    place(enemies()[1], 700 + 370, kGroundY);
    EXPECT_TRUE(hero()->canJingZhun(stageLayer()->getEnemies()));
    // The search also stores what it finds: getTarget() is set by canJingZhun() itself, without a
    // release.
    EXPECT_EQ(hero()->getTarget(), enemies()[1]);
    enemies()[1]->setEnemyIsLive(false);
    EXPECT_FALSE(hero()->canJingZhun(stageLayer()->getEnemies()));
}

// ---- the ten kinds -------------------------------------------------------------------------

TEST_F(SkillTest, TheChargeRushesItsCountedDistanceThenCorrectsAndStops)
{
    // The charge moves 6 points a frame. For a distance of 100, 12 frames give 72 and nothing is
    // corrected; for 96, 11 frames give 66 and the correction takes back 4, leaving 62.
    struct Case {
        int distance;
        int movingFrames;
        float travelled;  // toward the facing, after the correction
    };
    for (const Case& c : {Case{100, 12, 72}, Case{96, 11, 62}}) {
        SCOPED_TRACE(c.distance);
        start(characterWithKind(1), 600);
        skill()->setDistance(c.distance);
        const float x0 = hero()->getPositionX();
        hero()->npcSkill(stageLayer());
        int moving = 0;
        float previous = x0;
        // The first kAnnounceFrames + 2 frames run whatever isSkillRunning() says, so the announce
        // cannot end the loop early. After that the loop stops with the skill, and 120 frames are
        // the upper limit if it does not end.
        for (int i = 0; i < 120 && hero()->getSkillsReleased() == 1 && (i < kAnnounceFrames + 2 || hero()->isSkillRunning()); ++i) {
            frames(1);
            // Whole numbers of this size are exact in a float, so == is reliable here. A frame
            // that applies the correction differs from 6 and is not counted as a moving one.
            if (hero()->getPositionX() - previous == 6) ++moving;
            previous = hero()->getPositionX();
        }
        EXPECT_EQ(moving, c.movingFrames);
        EXPECT_FLOAT_EQ(hero()->getPositionX() - x0, c.travelled);
        frames(30);
        EXPECT_FLOAT_EQ(hero()->getPositionX() - x0, c.travelled) << "the charge has stopped";
        // Ends this battle and prepares a new one inside the same test. The order matters: the
        // loop must finish with SetUp(), because the test framework calls TearDown() once more
        // after the body.
        TearDown();
        SetUp();
    }
}

TEST_F(SkillTest, TheChargeHitsEachEnemyTypeItTouchesOnce)
{
    start(characterWithKind(1), 600);
    place(enemies()[0], 680, kGroundY);
    place(enemies()[1], 700, kGroundY);
    ASSERT_TRUE(release());
    frames(40);
    // Both zombies are of one type: the second is not hit in the same charge.
    EXPECT_EQ(hero()->getSkillHitCount(), 1);
}

TEST_F(SkillTest, TheAirStrikeBombsThreeWavesOnThePlatformsAheadAndHurtsStandingEnemiesBeyondItsRange)
{
    start(characterWithKind(2), 300);
    // Read from the skill data, so the placements and the expected columns follow the range if the
    // data changes.
    const int range = skill()->getSkillRange();
    place(enemies()[0], 300 + range + 100, kGroundY);  // beyond the range
    place(enemies()[1], 300 + range - 100, kGroundY);  // within it
    ASSERT_TRUE(release());
    frames(61);  // the battle resumes after 1.0 s, as the first wave falls
    EXPECT_FALSE(hero()->cannotRun());
    // Tiles are 32 points wide and the cast cuts off the fraction, which gives the column that
    // holds the point at the end of the range.
    const int baseColumn = static_cast<int>((300 + range) / 32);
    std::vector<int> columns;
    // The waves come 30 frames apart, so one sample is taken for each. Columns are kept in the
    // order they first appear and without repeats, since a bombing can still be on the map at the
    // next sample.
    for (int wave = 0; wave < 3; ++wave) {
        for (GameEffect* bombing : onMap<GameEffect>()) {
            const int column = static_cast<int>(bombing->getPositionX() / 32);
            if (std::find(columns.begin(), columns.end(), column) == columns.end()) columns.push_back(column);
            // The probe is moved one point right and one down, off the tile's edge and into the
            // tile the bomb stands on.
            EXPECT_TRUE(stageLayer()->checkIsTerrace(stageLayer()->tileCoordinateFromPos(
                bombing->getPosition() + engine::Vec2(1, -1))))
                << "bombs land on platforms";
        }
        frames(30);
    }
    // Each wave lands 4 columns, or 128 points, further ahead than the one before.
    EXPECT_EQ(columns, (std::vector<int>{baseColumn, baseColumn + 4, baseColumn + 8}));
    EXPECT_EQ(hero()->getSkillHitCount(), 1) << "only the enemy beyond the range";
    frames(60);
    EXPECT_EQ(hero()->getStrikeWave(), 0);
}

TEST_F(SkillTest, TheAirStrikeSkipsAWaveWhoseBaseIsPastTheMapEdge)
{
    start(characterWithKind(2), 1100);
    // Guards the setup: if the range shrank so that the base stayed on the map, the absence of
    // bombs would prove nothing.
    ASSERT_GT(1100 + skill()->getSkillRange(), stageLayer()->tiledMapSize().width);
    ASSERT_TRUE(release());
    bool anyBomb = false;
    // Looks after every frame and keeps the result, so an effect that vanishes soon is still
    // noticed. 160 frames outlast the third wave, due about 120 frames after the release.
    for (int i = 0; i < 160; ++i) {
        frames(1);
        anyBomb = anyBomb || !onMap<GameEffect>().empty();
    }
    EXPECT_FALSE(anyBomb) << "no bombs fall behind the hero";
    EXPECT_FALSE(hero()->isSkillRunning());
}

TEST_F(SkillTest, TheSniperSetsACrosshairOnEveryLiveEnemyAndEachEndsInOneShotAtAll)
{
    start(characterWithKind(3));
    place(enemies()[0], 900, kGroundY);
    place(enemies()[1], 1000, kGroundY);
    ASSERT_TRUE(release());
    EXPECT_EQ(hero()->getCurrentAnim(), 4);
    // A crosshair hangs on the map and not on the enemy; its tag is the enemy's tag plus 1000,
    // which ties the two together.
    for (Enemy* enemy : enemies()) EXPECT_NE(map()->getChildByTag(enemy->getEnemyTag() + 1000), nullptr);
    engine::Bone* gun = hero()->getArmature()->getBone("qiang");
    ASSERT_NE(gun, nullptr);
    // 1.7 s are 102 frames: 96 stop short of the shots, and the 10 below go past them. Two hits
    // are one for each crosshair.
    frames(96);
    EXPECT_EQ(hero()->getSkillHitCount(), 0);
    frames(10);  // 1.7 s after the release: the two shots
    EXPECT_EQ(hero()->getSkillHitCount(), 2);
    frames(18);
    EXPECT_FALSE(hero()->isSkillRunning());
    for (Enemy* enemy : enemies()) EXPECT_EQ(map()->getChildByTag(enemy->getEnemyTag() + 1000), nullptr);
}

TEST_F(SkillTest, TheMissileFliesStunsTheFirstLiveEnemyInItsBoxAndIsRemoved)
{
    start(characterWithKind(4));
    // Two zombies under its path: the first in list order is the victim.
    place(enemies()[0], 900, kGroundY);
    place(enemies()[1], 900, kGroundY);
    ASSERT_TRUE(release());
    frames(31);
    auto* missile = dynamic_cast<HuDieEffect*>(map()->getChildByTag(12));
    ASSERT_NE(missile, nullptr);
    EXPECT_EQ(missile->getScaleX(), -1.0f) << "its picture points left; it flies right";
    // 46 frames after the release. Both zombies stand at the same spot, so only the order of the
    // list can explain why one is stunned and the other is not.
    frames(15);
    EXPECT_EQ(map()->getChildByTag(12), nullptr);
    EXPECT_FALSE(hero()->isSkillRunning());
    EXPECT_TRUE(enemies()[0]->isAiStopped()) << "stunned";
    EXPECT_FALSE(enemies()[1]->isAiStopped());
    EXPECT_EQ(hero()->getSkillHitCount(), 1);
}

TEST_F(SkillTest, AMissileThatTouchesNobodyIsRemovedAtTheEndOfItsFlight)
{
    start(characterWithKind(4));
    ASSERT_TRUE(release());
    frames(45);
    EXPECT_EQ(map()->getChildByTag(12), nullptr);
    // No explosion either: the flight simply ends, unlike a flight that meets an enemy.
    EXPECT_EQ(map()->getChildByTag(HuDieEffect::kExplosionTag), nullptr);
    EXPECT_EQ(hero()->getSkillHitCount(), 0);
    EXPECT_FALSE(hero()->isSkillRunning());
}

TEST_F(SkillTest, TheBladeRushSwingsThenCutsAndStunsItsTarget)
{
    start(characterWithKind(5));
    // 100 points ahead and in the hero's row, so the blade rush accepts the target, which has to
    // be less than 150 away.
    place(enemies()[0], 800, kGroundY);
    ASSERT_TRUE(release());
    EXPECT_EQ(childrenOf<DaoGuang>(hero()), 1);
    // The swing hangs on the hero from the release on; the cut appears later and hangs on the
    // enemy it struck.
    frames(25);
    EXPECT_EQ(childrenOf<QiegeEffect>(enemies()[0]), 1);
    EXPECT_TRUE(enemies()[0]->isAiStopped());
    EXPECT_FALSE(hero()->isSkillRunning());
}

TEST_F(SkillTest, TheTransformationGrowsTheBodyGreenAndEndsWithTheDebuffs)
{
    start(characterWithKind(6));
    engine::Armature* body = hero()->getArmature();
    engine::Bone* gun = body->getBone("qiang");
    ASSERT_NE(gun, nullptr);
    ASSERT_TRUE(release());
    // A display index of -1 shows none of the bone's pictures; the end step sets it back to 0.
    EXPECT_EQ(gun->getDisplayIndex(), -1) << "the weapon is put away";
    EXPECT_EQ(childrenOf<GameEffect>(hero()), 1);
    frames(32);
    EXPECT_FLOAT_EQ(body->getScaleX(), 1.2f);
    EXPECT_EQ(body->getColor().r, 0);
    EXPECT_EQ(body->getColor().g, 255);
    frames(20);  // the end step, 0.8 s after the release
    EXPECT_FALSE(hero()->isSkillRunning());
    EXPECT_EQ(gun->getDisplayIndex(), 0);
    EXPECT_EQ(childrenOf<BingDuEffect>(hero()), 1);
    EXPECT_TRUE(controlsOn());
    // The stun is among the skill's buffs, but the release applies only the helpful ones. The
    // harmful ones wait for the debuff pass, 3.5 s after this end step.
    EXPECT_FALSE(hero()->isStunned());

    // 215 frames from here. The end step was at frame 48 and this point is frame 52, so about 3.6
    // s have passed since then and the debuff pass has run.
    frames(60 * 3 + 35);  // 3.5 s after the end step
    EXPECT_FLOAT_EQ(body->getScaleX(), 1.0f);
    EXPECT_TRUE(hero()->isStunned()) << "the debuff pass applies the stun";
    EXPECT_FALSE(controlsOn());
    frames(40);
    EXPECT_EQ(body->getColor(), engine::Color3B(255, 255, 255));
}

TEST_F(SkillTest, PrecisionAimsAtItsTargetAndHitsThreeTimesAfterTheAim)
{
    start(characterWithKind(7));
    place(enemies()[1], 900, kGroundY);
    ASSERT_TRUE(release());
    EXPECT_EQ(hero()->getTarget(), enemies()[1]);
    EXPECT_EQ(childrenOf<JingZhunEffect>(enemies()[1]), 1);
    // The first shot is due at frame 156, the others at 174 and 192. The checks at 150, 160 and
    // 200 therefore see 0, 1 and 3 hits.
    frames(150);
    EXPECT_EQ(hero()->getSkillHitCount(), 0);
    frames(10);  // 2.6 s after the release, then every 0.3 s
    EXPECT_EQ(hero()->getSkillHitCount(), 1);
    frames(40);
    EXPECT_EQ(hero()->getSkillHitCount(), 3);
}

TEST_F(SkillTest, TheTrapsMinesLandWhereTheirArcsEnd)
{
    struct Case {
        int facing;
        float heroX;
        // Where the throw starts: 80 points ahead of the hero when he faces right, but at his own
        // position when he faces left. The landing points are measured from here, so to the right
        // they are 880, 960 and 1040, and to the left 1000, 950 and 900.
        float startX;
        std::vector<float> ahead;
    };
    const Case cases[] = {{ACTION_RIGHT, 700, 780, {100, 180, 260}}, {ACTION_LEFT, 1100, 1100, {-100, -150, -200}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.facing);
        start(characterWithKind(8), c.heroX);
        face(c.facing);
        ASSERT_TRUE(release());
        frames(62);
        std::vector<Mine*> mines = onMap<Mine>();
        // Must be fatal, because the code below indexes three landing points and reads the first
        // mine.
        ASSERT_EQ(mines.size(), 3u);
        for (std::size_t i = 0; i < mines.size(); ++i) {
            EXPECT_FALSE(mines[i]->isInFlight());
            EXPECT_NEAR(mines[i]->getPositionX(), c.startX + c.ahead[i], 0.01);
        }
        // Mines that have landed must not keep sinking. One second later all of them have to be at
        // the height of the first, and the check below makes sure that this is not under the
        // ground.
        const float restingY = mines[0]->getPositionY();
        frames(60);
        for (Mine* mine : onMap<Mine>()) EXPECT_FLOAT_EQ(mine->getPositionY(), restingY) << "resting on the ground";
        EXPECT_GT(restingY, kGroundY - 16);
        TearDown();
        SetUp();
    }
}

TEST_F(SkillTest, TheBarrageFiresThreeFannedVolleysOfFiveWithoutSpendingRounds)
{
    start(characterWithKind(9));
    const int rounds = hero()->getLaveBulletNum();
    ASSERT_TRUE(release());
    // Gives the first volley up to 5 frames to appear and stops as soon as it does, so the bullets
    // are read before the next volley can mix in.
    for (int i = 0; i < 5 && onMap<BulletSprite>().empty(); ++i) frames(1);
    std::vector<int> speeds;
    for (BulletSprite* bullet : onMap<BulletSprite>()) speeds.push_back(bullet->getSpeedY());
    // The fan is symmetrical around a level shot, and the bullets are compared in the order they
    // were added.
    EXPECT_EQ(speeds, (std::vector<int>{-3, -2, 0, 2, 3}));
    EXPECT_EQ(onMap<BulletSprite>().front()->getDirection(), ACTION_RIGHT);
    int volleys = 1;
    std::size_t seen = onMap<BulletSprite>().size();
    // A volley shows as a rise in the number of bullets. The count is followed downwards as well,
    // so bullets that leave the map do not hide a later volley.
    for (int i = 0; i < 100; ++i) {
        frames(1);
        const std::size_t now = onMap<BulletSprite>().size();
        if (now > seen) {
            EXPECT_EQ(now - seen, 5u);
            ++volleys;
        }
        seen = now;
    }
    EXPECT_EQ(volleys, 3);
    EXPECT_EQ(hero()->getLaveBulletNum(), rounds);
    EXPECT_FALSE(hero()->isSkillRunning());
}

TEST_F(SkillTest, TheLeapEndsBehindTheTargetFacingItAndFiresThreeShots)
{
    start(characterWithKind(10));
    Enemy* target = enemies()[0];
    place(target, 800, kGroundY);
    const int rounds = hero()->getLaveBulletNum();
    ASSERT_TRUE(release());
    // The end step at 0.4 s is frame 24. With the 31 frames below the count is 56, just past frame
    // 54, when the hero reappears.
    frames(25);
    EXPECT_FALSE(hero()->isSkillRunning()) << "the end step comes 0.4 s after the release";
    EXPECT_TRUE(target->isAiStopped()) << "the target is hurt and stunned";
    frames(31);  // reappears 0.9 s after the release
    // He was left of the target and now stands two of its widths to the right, so facing it means
    // looking left. A scale of 1 goes with that direction.
    EXPECT_FLOAT_EQ(hero()->getPositionX(), target->getPositionX() + 2 * target->getContentSize().width);
    EXPECT_EQ(hero()->getUserAction(), ACTION_LEFT);
    EXPECT_FLOAT_EQ(hero()->getScaleX(), 1.0f);
    int shots = 0;
    for (int i = 0; i < 80; ++i) {
        // The flag is cleared before each frame, so finding it set means a shot in that very
        // frame. If it were left set, one shot would be counted again and again.
        hero()->setUserIsFire(false);
        frames(1);
        shots += hero()->getUserIsFire() ? 1 : 0;
    }
    EXPECT_EQ(shots, 3);
    EXPECT_EQ(hero()->getLaveBulletNum(), rounds);
}

} // namespace
} // namespace skilltest

// ---- in a battle, through the skill button ------------------------------------------

namespace skilltest {
namespace {

// What a dumped tree holds: every kind, every "parent/child" pair of kinds
// and every sprite's picture.
void collect(const nlohmann::ordered_json& node, const std::string& parentKind, std::multiset<std::string>& out)
{
    const std::string kind = node.value("kind", "");
    out.insert(kind);
    // The pair tells where a node hangs, so an armature under the player can be told from one
    // under an enemy.
    out.insert(parentKind + "/" + kind);
    if (node.contains("picture") && node["picture"].is_string()) out.insert("picture:" + node["picture"].get<std::string>());
    // Each node has to carry a "children" entry, even an empty one, because reading a const json
    // object with [] requires the key to exist.
    for (const auto& child : node["children"]) collect(child, kind, out);
}

TEST_F(SkillTest, EachCharactersReadySkillButtonReleasesItsKindWithItsEffects)
{
    // Repeats in shows count. The charge lists "Player/armature" twice and so needs two armatures
    // under the player in a single sample, not one armature seen twice.
    struct Case {
        int kind;
        std::vector<std::string> shows;
    };
    const Case cases[] = {
        {1, {"Player/armature", "Player/armature"}}, {2, {"GameEffect"}},
        {3, {"picture:zhunxing.png"}},               {4, {"HuDieEffect"}},
        {5, {"DaoGuang", "QiegeEffect"}},            {6, {"GameEffect", "BingDuEffect"}},
        {7, {"JingZhunEffect"}},                     {8, {"Mine"}},
        {9, {"BulletSprite"}},                       {10, {"DaoGuang"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        start(characterWithKind(c.kind));
        ASSERT_EQ(hero()->getSkillKind(), c.kind);
        // One enemy in the hero's row, 100 ahead, satisfies the kinds that need a target, so the
        // same setup serves every kind.
        place(enemies()[0], 800, kGroundY);
        battle()->setSkillProgressPersent(100);
        frames(15);
        nlohmann::json before = BattleScriptCommands::dumpBattle()["player"];
        EXPECT_TRUE(before["skillReady"].get<bool>());
        EXPECT_EQ(before["skillKind"], c.kind);
        EXPECT_EQ(before["skillsReleased"], 0);

        // The button stays down for one frame between press and release, so the battle gets to
        // handle the touch before it ends.
        BattleScriptCommands::pressButton("skill", true);
        frames(1);
        BattleScriptCommands::pressButton("skill", false);
        std::multiset<std::string> seen;
        // 40 samples, 5 frames apart, cover 200 frames, which is enough for the announce and for
        // effects that come late in a skill.
        for (int i = 0; i < 40; ++i) {
            frames(5);
            std::multiset<std::string> now;
            collect(engine::dumpTree(engine::Director::shared().getRunningScene()), "", now);
            // Keeps for each item the highest number found in one sample. An item that occurs once
            // in all 40 samples stays at 1; one that occurs twice in a sample is raised to 2,
            // because the loop visits both copies.
            for (const std::string& item : now) {
                if (seen.count(item) < now.count(item)) seen.insert(item);
            }
        }
        std::multiset<std::string> wanted(c.shows.begin(), c.shows.end());
        for (const std::string& item : wanted)
            EXPECT_GE(seen.count(item), wanted.count(item)) << item;
        nlohmann::json after = BattleScriptCommands::dumpBattle()["player"];
        EXPECT_EQ(after["skillsReleased"], 1);
        EXPECT_FALSE(after["skillReady"].get<bool>());
        TearDown();
        SetUp();
    }
}

TEST_F(SkillTest, DumpGameListsThePendingBuffsWithTheirSecondsLeft)
{
    start(characterWithKind(6));  // invincible for 3 s, the stun's removal after 2 s
    ASSERT_TRUE(release());
    // One second into the skill, 3 s leave 2.0 and 2 s leave 1.0. Both timers were thus started at
    // the release, although the stun itself comes only with the later debuff pass. The tolerance
    // of 0.05 s allows for 3 frames.
    frames(60);
    nlohmann::json buffs = BattleScriptCommands::dumpBattle()["player"]["buffs"];
    ASSERT_EQ(buffs.size(), 2u);
    EXPECT_EQ(buffs[0]["kind"], 0);
    EXPECT_NEAR(buffs[0]["secondsLeft"].get<double>(), 2.0, 0.05);
    EXPECT_EQ(buffs[1]["kind"], 5);
    EXPECT_NEAR(buffs[1]["secondsLeft"].get<double>(), 1.0, 0.05);
}

TEST_F(SkillTest, AStageWonWithThreeSkillsThatHitAndNoLifeLostReachesTheTopBand)
{
    // Only the first wave: two zombies.
    MapDataManager::shareMapDataManager()->getStageDataWithMapIdAndLayerId(100, 101)->setEnemyIdStr("80|0,80|0");
    start(characterWithKind(7));
    Enemy* target = enemies()[0];
    // The target is put back before every release, since it may have been moved meanwhile, and 4 s
    // let the three shots land and the skill end. A release during a running skill would be
    // refused.
    for (int i = 0; i < 3; ++i) {
        place(target, 900, kGroundY);
        ASSERT_TRUE(release()) << "release " << i;
        frames(60 * 4);
    }
    EXPECT_EQ(hero()->getSkillsReleased(), 3);
    EXPECT_GE(hero()->getSkillHitCount(), 3);
    // Both zombies fall off the map, and the stage is won.
    for (Enemy* enemy : enemies()) {
        place(enemy, 300, -300);
        enemy->schedule(&Enemy::freamUpdate);
    }
    // battle() turns null when the result screen takes over, which ends the wait early; otherwise
    // it gives up after 10 s.
    for (int i = 0; i < 600 && battle(); ++i) frames(1);
    ASSERT_EQ(battle(), nullptr) << "the result screen replaced the battle";
    EXPECT_EQ(GameData::sharedGameData()->getThreeSkill(), 1);
    EXPECT_EQ(GameData::sharedGameData()->getNoHit(), 0);
    EXPECT_EQ(ResultRank::bandForStoryScore(ResultRank::storyScore()).movementIndex, 2);
}

} // namespace
} // namespace skilltest

namespace skilltest {
namespace {

TEST_F(SkillTest, TheBotReleasesTheReadySkillOnlyWhenItWouldGoOff)
{
    std::ostringstream report;
    // The bot is shared and outlives this test, so the pointer to the local stream is cleared
    // again at the end.
    Bot::shared().setReportStream(&report);
    struct Case {
        int kind;
        bool released;  // with every enemy far away on a high platform
    };
    // The sniper needs no enemy nearby and goes off; the blade rush needs one in the hero's row
    // within 150 points, and here there is none.
    for (const Case& c : {Case{3, true}, Case{5, false}}) {
        SCOPED_TRACE(c.kind);
        start(characterWithKind(c.kind));
        battle()->setSkillProgressPersent(100);
        frames(15);
        // Switched on only once the button is ready, and only for 40 frames, so the bot has little
        // time to change anything but the skill.
        Bot::shared().setEnabled(true);
        frames(40);
        Bot::shared().setEnabled(false);
        EXPECT_EQ(hero()->getSkillsReleased(), c.released ? 1 : 0);
        EXPECT_EQ(skillButton()->getButtonTouch(), !c.released) << "a refused skill keeps its full gauge";
        TearDown();
        SetUp();
    }
    Bot::shared().setReportStream(nullptr);
}

} // namespace
} // namespace skilltest

namespace skilltest {
namespace {

TEST_F(SkillTest, TheAnnounceAndEachKindPlayTheirSounds)
{
    struct Case {
        int kind;
        const char* sound;  // null: the kind has no release sound
    };
    const Case cases[] = {{1, "yemanchongzhuang.mp3"}, {2, "jishuhongzha.mp3"}, {3, nullptr},
                          {4, "siwanghudie.mp3"},      {5, "zhicantuji.mp3"},   {6, "bingduqianghua.mp3"},
                          {7, "jiangzhunsheji.mp3"},   {8, "siwangxianjing.mp3"}, {9, nullptr},
                          {10, "shanyaosheji.mp3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        start(characterWithKind(c.kind));
        place(enemies()[0], 800, kGroundY);
        // Installed after the battle has started, so the recording begins with the skill and not
        // with the sounds of the start.
        auto backend = std::make_unique<engine::NullAudioBackend>();
        // The engine takes over ownership below, so a plain pointer is kept to read the calls. It
        // is valid only as long as the engine holds this backend.
        engine::NullAudioBackend* audio = backend.get();
        engine::AudioEngine::shared().setBackend(std::move(backend));
        ASSERT_TRUE(release());
        std::vector<std::string> sounds;
        for (const std::string& call : audio->calls()) {
            // Only these names are collected; shots, hits and other sounds do not disturb the
            // comparison.
            for (const char* name : {"skill.mp3", "yemanchongzhuang.mp3", "jishuhongzha.mp3", "siwanghudie.mp3",
                                     "zhicantuji.mp3", "bingduqianghua.mp3", "jiangzhunsheji.mp3",
                                     "siwangxianjing.mp3", "shanyaosheji.mp3"}) {
                // Finding the text at position 0 means that the call begins with it. The space
                // after the name makes sure that the whole file name matches.
                if (call.rfind(std::string("playEffect ") + name + " ", 0) == 0) sounds.push_back(name);
            }
        }
        // The order is checked too: the announce's sound comes first, then the kind's own sound if
        // it has one.
        std::vector<std::string> expected{"skill.mp3"};
        if (c.sound) expected.push_back(c.sound);
        EXPECT_EQ(sounds, expected);
        TearDown();
        SetUp();
    }
}

} // namespace
} // namespace skilltest
