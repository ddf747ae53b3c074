// Thrown grenades on the fixture stage: the arc and bounces, the fall off
// the map, the fuse and detonation, and who the blast reaches and how.
#include "../RHGameLayer/BattleTestEnvironment.h"
#include "actors/Bomb.h"
#include "actors/Grenade.h"
#include "data/GunData.h"
#include "engine/audio/AudioEngine.h"

#include <algorithm>

namespace battletest {
namespace {

// The fixture stage's ground has its top at y 32 and ends at x 960.
constexpr float kGroundTop = 32;

class GrenadeTest : public BattleTest {
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        engine::FileUtils::shared().setSearchPaths({"", "battle/", "catalogue/", "explosives/"});
        auto backend = std::make_unique<engine::NullAudioBackend>();
        audio = backend.get();
        engine::AudioEngine::shared().setBackend(std::move(backend));
        // Story mode with its dialogue up: no player and no enemies yet.
        startBattle(1);
        ASSERT_NE(stageLayer(), nullptr);
    }

    void TearDown() override
    {
        BattleTest::TearDown();
        engine::AudioEngine::shared().setBackend(std::make_unique<engine::NullAudioBackend>());
    }

    engine::RefPtr<GunData> throwable(int id, int reach = 100, int attack = 50)
    {
        engine::RefPtr<GunData> data(GunData::create());
        data->setGunId(id);
        data->setShootintDistance(reach);
        data->setAttack(attack);
        return data;
    }

    // Unlike the throw command, the grenade here is not added to the map:
    // tests that only call the blast keep the fuse from running.
    engine::RefPtr<Grenade> makeGrenade(GunData* data, const engine::Vec2& at, int speed = 0)
    {
        engine::RefPtr<Grenade> grenade(Grenade::create("cast_icon.png"));
        grenade->setCastData(data);
        grenade->setSceneLayer(stageLayer());
        grenade->setSpeed(speed);
        grenade->setPosition(at);
        return grenade;
    }

    void throwOntoMap(Grenade* grenade) { stageLayer()->getTiledMap()->addChild(grenade, 112, 112); }
    bool onMap(engine::Node* node) const { return node->getParent() == stageLayer()->getTiledMap(); }

    int effectsPlayed() const
    {
        return static_cast<int>(std::count_if(audio->calls().begin(), audio->calls().end(),
                                              [](const std::string& c) { return c.find("playEffect") == 0; }));
    }

    // A player facing right (the push direction of a kind-1 hurt) and the
    // first wave of enemies standing still at chosen places.
    std::vector<Enemy*> enemiesAt(const std::vector<engine::Vec2>& places)
    {
        stageLayer()->addPlayerIntoMap(engine::Vec2(100, kGroundTop), stageLayer()->getMyCharacter());
        player()->setUserAction(ACTION_RIGHT);
        // A wave holds only a few enemies: call in more until there are enough.
        for (int wave = 0; wave < 5 && stageLayer()->getEnemies()->count() < places.size(); ++wave)
            stageLayer()->addEnemyIntoMap();
        engine::Array* listed = stageLayer()->getEnemies();
        std::vector<Enemy*> result;
        for (size_t i = 0; i < places.size() && i < listed->count(); ++i) {
            auto* enemy = static_cast<Enemy*>(listed->objectAtIndex(i));
            enemy->setPosition(places[i]);
            result.push_back(enemy);
        }
        return result;
    }

    engine::NullAudioBackend* audio = nullptr;
};

TEST_F(GrenadeTest, IsDrawnSmallAndSizedToTheSmallPicture)
{
    engine::RefPtr<GunData> data = throwable(4001);
    engine::RefPtr<Grenade> grenade = makeGrenade(data.get(), engine::Vec2(0, 0));
    EXPECT_FLOAT_EQ(grenade->getScaleX(), Grenade::kPictureScale);
    EXPECT_EQ(grenade->getContentSize(), engine::Size(6, 6));  // 30 x 30 picture
    EXPECT_EQ(Grenade::create("no-such-grenade.png"), nullptr);
    EXPECT_TRUE(logged("no-such-grenade.png"));
}

TEST_F(GrenadeTest, BouncesLowerEachTimeAndComesToRestOnTheGround)
{
    engine::RefPtr<GunData> data = throwable(4001);
    engine::RefPtr<Grenade> grenade = makeGrenade(data.get(), engine::Vec2(300, 120), 10);
    throwOntoMap(grenade.get());
    float lowest = 1e9f;
    float previousSpeed = 10;
    int bounces = 0;
    for (int i = 0; i < 55 && grenade->getFuse() == 0; ++i) {
        frames(1);
        lowest = std::min(lowest, grenade->getPositionY());
        if (grenade->getSpeed() < previousSpeed) {
            ++bounces;
            // A bounce keeps four fifths of the horizontal speed, or stops dead.
            EXPECT_TRUE(grenade->getSpeed() == 0 || std::fabs(grenade->getSpeed() - previousSpeed * 0.8f) < 1e-4f);
            previousSpeed = grenade->getSpeed();
        }
    }
    EXPECT_GE(bounces, 2);
    EXPECT_EQ(grenade->getSpeed(), 0);
    EXPECT_EQ(grenade->getVy(), 0);
    // It never sinks through the ground: the bottom stays within one tile.
    EXPECT_GT(lowest, 0);
    EXPECT_TRUE(onMap(grenade.get()));
}

TEST_F(GrenadeTest, DetonatesAfterOneSecondOnceAndIsGoneHalfASecondLater)
{
    engine::RefPtr<GunData> data = throwable(4001);
    engine::RefPtr<Grenade> grenade = makeGrenade(data.get(), engine::Vec2(300, 60), 10);
    throwOntoMap(grenade.get());
    frames(55);
    EXPECT_FALSE(grenade->getExploded());
    EXPECT_EQ(effectsPlayed(), 0);
    frames(10);
    ASSERT_TRUE(grenade->getExploded());
    const float restX = grenade->getPositionX();
    ASSERT_NE(grenade->getBomb(), nullptr);
    EXPECT_EQ(grenade->getBomb()->getParent(), grenade.get());
    EXPECT_EQ(grenade->getBomb()->getContentSize(), engine::Size(Bomb::kSide, Bomb::kSide));
    EXPECT_FLOAT_EQ(grenade->getScaleX(), 1.0f);
    frames(20);
    EXPECT_TRUE(onMap(grenade.get()));
    EXPECT_EQ(grenade->getPositionX(), restX);  // a detonated grenade no longer moves
    frames(15);
    EXPECT_FALSE(onMap(grenade.get()));
    EXPECT_EQ(effectsPlayed(), 1);
}

TEST_F(GrenadeTest, FallingOffTheMapBeforeTheFuseEndsRemovesItWithoutABlast)
{
    engine::RefPtr<GunData> data = throwable(4001);
    // Past the ground's right end: nothing below.
    engine::RefPtr<Grenade> grenade = makeGrenade(data.get(), engine::Vec2(990, 100), 10);
    throwOntoMap(grenade.get());
    frames(30);
    EXPECT_FALSE(onMap(grenade.get()));
    EXPECT_FALSE(grenade->getExploded());
    frames(90);
    EXPECT_EQ(effectsPlayed(), 0);
}

TEST_F(GrenadeTest, TheBlastReachIsASquareAndDeadListedEnemiesAreInIt)
{
    const engine::Vec2 at(400, 100);
    std::vector<Enemy*> enemies = enemiesAt({at + engine::Vec2(20, 20), at + engine::Vec2(-20, -20),
                                             at + engine::Vec2(-21, 0)});
    ASSERT_EQ(enemies.size(), 3u);
    enemies[1]->setEnemyIsLive(false);
    std::vector<int> before;
    for (Enemy* enemy : enemies) before.push_back(enemy->getKnockTarget());

    engine::RefPtr<GunData> data = throwable(4001, 21, 500);
    engine::RefPtr<Grenade> grenade = makeGrenade(data.get(), at);
    throwOntoMap(grenade.get());
    grenade->disAppear();
    EXPECT_FALSE(onMap(grenade.get()));
    EXPECT_EQ(player()->getSkillHitCount(), 2);
    EXPECT_NE(enemies[0]->getKnockTarget(), before[0]);
    EXPECT_EQ(enemies[2]->getKnockTarget(), before[2]);
}

TEST_F(GrenadeTest, EachThrowableHasItsOwnBlast)
{
    struct Case {
        int id;
        float enemyOffsetX;  // from the grenade to the enemy's middle
        int pushSign;        // +1 pushed along the player's facing, -1 reversed, 0 not hurt
        bool stunned;
        size_t enemy;        // the stage holds three: the unhurt and unstunned are reused
    };
    const std::vector<Case> cases{Case{4000, -10, -1, false, 0}, Case{4000, 10, 1, false, 1},
                                  Case{4001, -10, 1, false, 0}, Case{3999, 10, 0, false, 1},
                                  Case{4002, 10, 0, true, 2}};
    std::vector<Enemy*> enemies = enemiesAt({{0, 0}, {0, 0}, {0, 0}});
    ASSERT_EQ(enemies.size(), 3u);

    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        Enemy* enemy = enemies[c.enemy];
        enemy->setPosition(engine::Vec2(400 + c.enemyOffsetX - enemy->getEnemySize().width * 0.5f, 100));
        const int knockBefore = enemy->getKnockTarget();
        const bool stunnedBefore = enemy->isAiStopped();
        // A new strength each case, so a reused enemy's push shows as new.
        engine::RefPtr<GunData> data = throwable(c.id, 150, 500 + 10 * static_cast<int>(i));
        engine::RefPtr<Grenade> grenade = makeGrenade(data.get(), engine::Vec2(400, 100));
        grenade->disAppear();
        const int push = enemy->getKnockTarget() == knockBefore ? 0 : (enemy->getKnockTarget() > 0 ? 1 : -1);
        EXPECT_EQ(push, c.pushSign) << c.id << " " << c.enemyOffsetX;
        EXPECT_FALSE(stunnedBefore) << c.id;
        EXPECT_EQ(enemy->isAiStopped(), c.stunned) << c.id;
    }
}

// The throw command with the fixture catalogue's throwable 4000 in hand.
class GrenadeThrowTest : public BattleTest {
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        engine::FileUtils::shared().setSearchPaths({"", "battle/", "catalogue/", "explosives/"});
        Character* hero = PlayerDataManager::sharedPlayerDataManager()->getPlayerDataWithID(kHero);
        hero->setCastWeaponId(4000);
        hero->setCastNumber(2);
        // A network battle whose enemies have left the map.
        startBattle(2);
        ASSERT_NE(player(), nullptr);
        for (engine::Ref* object : *stageLayer()->getEnemies()) static_cast<Enemy*>(object)->removeFromParent();
    }
};

TEST_F(GrenadeThrowTest, TheThrowPutsAGrenadeOnTheMapAheadOfThePlayer)
{
    for (int facing : {ACTION_RIGHT, ACTION_LEFT}) {
        player()->setUserAction(facing);
        const engine::Vec2 from = player()->getPosition();
        stageLayer()->doUserAction(ACTION_CAST);
        auto* grenade = dynamic_cast<Grenade*>(stageLayer()->getTiledMap()->getChildByTag(112));
        ASSERT_NE(grenade, nullptr) << facing;
        EXPECT_EQ(grenade->getZOrder(), 112);
        EXPECT_EQ(grenade->getPosition(), from + engine::Vec2(20, 55));
        EXPECT_EQ(grenade->getSpeed(), facing == ACTION_LEFT ? -10 : 10);
        ASSERT_NE(grenade->getCastData(), nullptr);
        EXPECT_EQ(grenade->getCastData()->getGunId(), 4000);
        EXPECT_EQ(grenade->getSceneLayer(), stageLayer());
        grenade->removeFromParent();
    }
}

} // namespace
} // namespace battletest
