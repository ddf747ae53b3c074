// What the close-range weapons and the rockets show on the fixture stage:
// the spray and hammer placed by facing and gone when they have played, the
// area hit with or without its picture, and the flame behind a rocket for as
// long as it flies, for the player and for the gun-carrying enemies.
#include "../RHGameLayer/BattleTestEnvironment.h"
#include "actors/BulletSprite.h"
#include "actors/ShotEffects.h"
#include "data/GunData.h"
#include "effects/GameEffect.h"
#include "effects/HuoyanEffect.h"
#include "engine/nodes/ArmatureBone.h"
#include "engine/render/TextureCache.h"

namespace battletest {
namespace {

// Fires through the player or an enemy and then inspects the tile map's children, where effects
// and bullets appear. Weapons are set on shared data before the battle starts, so a test has to
// choose its gun first.
class ShotEffectsTest : public BattleTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first, so that the search paths chosen here are the ones in force
        // when a test begins.
        BattleTest::SetUp();
        withPictures(true);
    }

    // Without them, the effect pictures are missing; pictures already
    // loaded are forgotten either way.
    void withPictures(bool shown)
    {
        std::vector<std::string> paths = {"", "battle/", "catalogue/"};
        if (shown)
            paths.push_back("effects/");
        engine::FileUtils::shared().setSearchPaths(paths);
        // A cached texture would still be found after its folder has left the search paths, and
        // the "without picture" cases would then test nothing.
        engine::TextureCache::shared().removeAllTextures();
    }

    GunData* gun(int id) const { return GunDataManager::sharedGunDataManager()->getGunDataWithID(id); }
    Character* hero() const { return PlayerDataManager::sharedPlayerDataManager()->getPlayerDataWithID(kHero); }

    // A network battle, the player holding weapon `gunId`, its enemies
    // standing still far out of reach.
    Player* quietBattleWith(int gunId)
    {
        hero()->setGunId(gunId);
        startBattle(2);
        for (engine::Ref* object : *stageLayer()->getEnemies()) {
            auto* enemy = static_cast<Enemy*>(object);
            // Without its frame update an enemy stays where the next line puts it.
            enemy->unschedule(&Enemy::freamUpdate);
            enemy->setPosition(player()->getPositionX() + 2000, player()->getPositionY());
        }
        return player();
    }

    // Looks at direct children only. A flame hangs on its rocket, not on the map, so it takes
    // countTrails to find it.
    template <class T>
    std::vector<T*> onMap() const
    {
        std::vector<T*> found;
        for (engine::Node* child : stageLayer()->getTiledMap()->getChildren())
            if (auto* node = dynamic_cast<T*>(child))
                found.push_back(node);
        return found;
    }

    // Where a shot leaves the armature of an actor at `at` facing `facing`.
    static engine::Vec2 muzzleOf(engine::Armature* armature, const engine::Vec2& at, int facing)
    {
        // The bone is read in its current pose, so call this after the shot has been fired.
        const engine::AffineTransform& fire = armature->getBone("fire")->getNodeToArmatureTransform();
        const engine::Vec2 a = armature->getPosition();
        // The bone offset is for an actor facing left and is mirrored for right; the 5 moves the
        // point further out either way. With the actor at 400, the armature at 0 and tx -30, left
        // gives 365 and right gives 435.
        const float x = facing == ACTION_LEFT ? at.x + a.x + fire.tx - 5 : at.x + a.x - fire.tx + 5;
        return engine::Vec2(x, at.y + a.y + fire.ty);
    }

    // Counts the node itself and its whole subtree, so it works for a single rocket as well as for
    // the entire map.
    int countTrails(engine::Node* node) const
    {
        int count = dynamic_cast<HuoyanEffect*>(node) ? 1 : 0;
        for (engine::Node* child : node->getChildren())
            count += countTrails(child);
        return count;
    }
};

// All four cases share one battle. Each ends with its effect gone, so the next one can expect
// exactly one effect on the map.
TEST_F(ShotEffectsTest, TheSprayAndHammerOpenAwayFromTheMuzzleByFacingAndGoWhenPlayed)
{
    struct Case {
        int gunId;
        int facing;
        int frameCount;  // 0.1 s each
    };
    Player* p = quietBattleWith(2001);
    for (const Case& c : {Case{2001, ACTION_LEFT, 4}, Case{2001, ACTION_RIGHT, 4}, Case{2002, ACTION_LEFT, 5},
                          Case{2002, ACTION_RIGHT, 5}}) {
        SCOPED_TRACE(testing::Message() << c.gunId << " facing " << c.facing);
        // The hero's record is changed before changeGun, and the assertion below makes sure that
        // the case really runs with its own weapon.
        hero()->setGunId(c.gunId);
        p->changeGun(2);
        ASSERT_EQ(p->getGunId(), c.gunId);
        p->setUserAction(c.facing);
        p->showBullet(stageLayer());
        // The fire pose, already taken, sets where the muzzle is.
        const engine::Vec2 muzzle = muzzleOf(p->getArmature(), p->getPosition(), c.facing);

        const std::vector<GameEffect*> effects = onMap<GameEffect>();
        ASSERT_EQ(effects.size(), 1u);
        GameEffect* effect = effects.front();
        EXPECT_EQ(effect->getZOrder(), shoteffects::kCloseRangeEffectZ);
        // The unmirrored picture belongs to the left; a negative scale flips it for the right.
        EXPECT_FLOAT_EQ(effect->getScaleX(), c.facing == ACTION_LEFT ? 1.0f : -1.0f);
        const engine::Rect box = effect->boundingBox();
        // Weapon 2002 opens 20 beyond the muzzle, 2001 right at it. The edge nearest the actor is
        // compared: for 2002 with a muzzle at x 365 facing left, the right edge must be at 345.
        const float reach = c.gunId == 2002 ? 20.0f : 0.0f;
        if (c.facing == ACTION_LEFT)
            EXPECT_FLOAT_EQ(box.getMaxX(), muzzle.x - reach);
        else
            EXPECT_FLOAT_EQ(box.getMinX(), muzzle.x + reach);
        EXPECT_FLOAT_EQ(box.getMidY(), muzzle.y);
        // These weapons hit an area directly and send no bullet across the map.
        EXPECT_TRUE(onMap<BulletSprite>().empty());

        // At 6 frames per 0.1 s, four pictures last 24 frames: the effect is still there after 22
        // and gone after 26. Five pictures are checked at 28 and 32.
        frames(c.frameCount * 6 - 2);
        EXPECT_EQ(onMap<GameEffect>().size(), 1u);
        frames(4);
        EXPECT_TRUE(onMap<GameEffect>().empty());
    }
}

TEST_F(ShotEffectsTest, TheAreaHitLandsWithOrWithoutItsPicture)
{
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "with its picture" : "without its picture");
        // Set before the battle starts, so that no picture loaded in the previous pass is left
        // over.
        withPictures(shown);
        hero()->setGunId(2001);
        setStage("5|0", 1, 0);
        startBattle(3, 1);  // enemies that are pushed
        Player* p = player();
        auto* enemy = static_cast<Enemy*>(stageLayer()->getEnemies()->objectAtIndex(0));
        enemy->unschedule(&Enemy::freamUpdate);
        enemy->setPosition(p->getPositionX() + 100, p->getPositionY());
        p->setUserAction(ACTION_RIGHT);
        // Drops the lines of the start and of the earlier pass, so that the check below sees this
        // shot alone.
        logLines.clear();
        p->showBullet(stageLayer());
        // No frame has run since the shot, so the push must come from the call itself and not from
        // the effect's playing.
        EXPECT_TRUE(enemy->isKnockedBack());
        EXPECT_EQ(onMap<GameEffect>().size(), shown ? 1u : 0u);
        // The message is expected only when the picture is missing, as the sign that the hit was
        // applied without it.
        EXPECT_EQ(logged("area hit applies"), !shown);
    }
}

TEST_F(ShotEffectsTest, ARocketTrailsItsFlameUntilItLeavesTheMap)
{
    Player* p = quietBattleWith(3000);
    p->setUserAction(ACTION_RIGHT);
    stageLayer()->doUserAction(ACTION_FIRE);
    const std::vector<BulletSprite*> rockets = onMap<BulletSprite>();
    ASSERT_EQ(rockets.size(), 1u);
    // Keeps the rocket alive after the map has let go of it, so that its parent can still be asked
    // for below.
    engine::RefPtr<BulletSprite> rocket(rockets.front());
    ASSERT_EQ(rocket->getChildren().size(), 1u);
    auto* flame = dynamic_cast<HuoyanEffect*>(rocket->getChildren().front());
    ASSERT_NE(flame, nullptr);
    // In the rocket's own coordinates, 5 in from its right edge: a rocket 40 wide carries the
    // flame at x 35.
    EXPECT_EQ(flame->getPosition(), engine::Vec2(rocket->getContentSize().width - 5, 0));
    frames(10);
    EXPECT_EQ(flame->getContentSize(), engine::Size(30, 14));
    ASSERT_EQ(flame->getChildren().size(), 1u);
    // An action still running after 10 frames shows that the flicker has not ended.
    EXPECT_EQ(flame->getChildren().front()->getNumberOfRunningActions(), 1u) << "the flame flickers on";

    frames(60);
    // By now 70 frames have passed since the shot; the flame must have gone along with its rocket.
    EXPECT_EQ(rocket->getParent(), nullptr);
    EXPECT_EQ(countTrails(stageLayer()->getTiledMap()), 0);
}

TEST_F(ShotEffectsTest, ARocketThatHitsStopsItsFlameWhileTheImpactShows)
{
    hero()->setGunId(3000);
    setStage("5|0", 1, 0);
    startBattle(3, 1);
    Player* p = player();
    auto* enemy = static_cast<Enemy*>(stageLayer()->getEnemies()->objectAtIndex(0));
    enemy->unschedule(&Enemy::freamUpdate);
    enemy->setPosition(p->getPositionX() + 120, p->getPositionY());
    p->setUserAction(ACTION_RIGHT);
    p->showBullet(stageLayer());
    ASSERT_EQ(onMap<BulletSprite>().size(), 1u);
    engine::RefPtr<BulletSprite> rocket(onMap<BulletSprite>().front());
    EXPECT_EQ(countTrails(rocket.get()), 1);
    // Steps one frame at a time to stop on the frame of the hit; a fixed wait could run past the
    // impact that is checked next.
    for (int i = 0; i < 10 && !rocket->getHasHit(); ++i)
        frames(1);
    ASSERT_TRUE(rocket->getHasHit());
    frames(1);
    EXPECT_EQ(rocket->getParent(), stageLayer()->getTiledMap()) << "the impact still shows";
    EXPECT_EQ(countTrails(rocket.get()), 0);
}

class EnemyShotEffectsTest : public ShotEffectsTest {
protected:
    // A network battle in which the enemies carry `gunId`: the first one
    // stays, standing still, the others leave.
    Enemy* armedEnemy(int gunId)
    {
        // The enemies' weapon comes from the game data, not from the hero's record, and is set
        // before the battle creates them.
        GameData::sharedGameData()->setGunId(gunId);
        startBattle(2);
        auto* enemy = static_cast<Enemy*>(stageLayer()->getEnemies()->objectAtIndex(0));
        for (std::size_t i = 1; i < stageLayer()->getEnemies()->count(); ++i)
            static_cast<Enemy*>(stageLayer()->getEnemies()->objectAtIndex(i))->removeFromParent();
        enemy->unschedule(&Enemy::freamUpdate);
        player()->unschedule(&Player::freamUpdate);  // pushes only, no falling
        return enemy;
    }
};

TEST_F(EnemyShotEffectsTest, AnEnemySprayFacesThePlayerAndPushesWithOrWithoutItsPicture)
{
    struct Case {
        float dx;  // the enemy's place right (+) or left (-) of the player
        bool shown;
    };
    Enemy* enemy = armedEnemy(2001);
    ASSERT_EQ(enemy->getGunId(), 2001);
    // Every case pushes the player, so each one starts by putting him back here; the push is
    // measured from this x as well.
    const engine::Vec2 home = player()->getPosition();
    for (const Case& c : {Case{100, true}, Case{-100, true}, Case{100, false}}) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << (c.shown ? " with" : " without") << " its picture");
        withPictures(c.shown);
        player()->setPosition(home);
        enemy->setPosition(home.x + c.dx, home.y);
        // Enough rounds for the shot, whatever the cases before have spent.
        enemy->setLaveBulletNum(5);
        frames(6);  // the gun's cool-down
        enemy->npcFire();
        // Read after the shot, since npcFire is what turns the enemy toward the player.
        const int facing = enemy->getUserAction();
        EXPECT_EQ(facing, c.dx > 0 ? ACTION_LEFT : ACTION_RIGHT);
        const std::vector<GameEffect*> effects = onMap<GameEffect>();
        ASSERT_EQ(effects.size(), c.shown ? 1u : 0u);
        if (c.shown) {
            const engine::Vec2 muzzle = muzzleOf(enemy->getArmature(), enemy->getPosition(), facing);
            EXPECT_EQ(effects.front()->getZOrder(), shoteffects::kCloseRangeEffectZ);
            EXPECT_FLOAT_EQ(effects.front()->getScaleX(), facing == ACTION_LEFT ? 1.0f : -1.0f);
            const engine::Rect box = effects.front()->boundingBox();
            // As for the player's spray, the near edge sits at the muzzle: the right edge when
            // facing left, the left edge when facing right.
            EXPECT_FLOAT_EQ(facing == ACTION_LEFT ? box.getMaxX() : box.getMinX(), muzzle.x);
        }
        // Gives the push time to move the player before his place is compared.
        frames(20);
        // Pushed toward the enemy's facing, away from it.
        if (c.dx > 0)
            EXPECT_LT(player()->getPositionX(), home.x);
        else
            EXPECT_GT(player()->getPositionX(), home.x);
        // Makes 30 frames since the shot, past the 24 that the spray plays, so the map is clear
        // for the next case.
        frames(10);
        EXPECT_TRUE(onMap<GameEffect>().empty());
    }
}

TEST_F(EnemyShotEffectsTest, AnEnemyRocketTrailsItsFlameToo)
{
    Enemy* enemy = armedEnemy(3000);
    enemy->setPosition(player()->getPositionX() + 300, player()->getPositionY());
    enemy->npcFire();
    const std::vector<BulletSprite*> rockets = onMap<BulletSprite>();
    ASSERT_EQ(rockets.size(), 1u);
    EXPECT_EQ(rockets.front()->getBelong(), BulletSprite::kOwnerEnemy);
    // Checked without running a frame: the flame must be attached as the rocket is fired.
    EXPECT_EQ(countTrails(rockets.front()), 1);
}

} // namespace
} // namespace battletest
