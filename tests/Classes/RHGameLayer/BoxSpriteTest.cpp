#include "BattleTestEnvironment.h"

#include "actors/BoxSprite.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/TextureCache.h"

#include <algorithm>

namespace battletest {
namespace {

// Map rows of the fixture stage (640 high, 32-point tiles): ground on top at
// y 32 (x 0 … 960), a platform on top at y 192 (x 160 … 672) and one at
// y 352 (x 160 … 384 and 416 … 672, a one-tile gap between).
constexpr float kGroundTop = 32;
constexpr float kLowPlatformTop = 192;
constexpr float kHighPlatformTop = 352;

class BoxSpriteTest : public BattleTest {
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        engine::FileUtils::shared().setSearchPaths({"", "battle/", "catalogue/", "supply/"});
        auto backend = std::make_unique<engine::NullAudioBackend>();
        audio = backend.get();
        engine::AudioEngine::shared().setBackend(std::move(backend));
        // Story mode with its dialogue still up: a map with neither player
        // nor enemies, so each test places only the actors it needs.
        startBattle(1);
        ASSERT_NE(stageLayer(), nullptr);
        ASSERT_EQ(player(), nullptr);
    }

    void TearDown() override
    {
        BattleTest::TearDown();
        engine::AudioEngine::shared().setBackend(std::make_unique<engine::NullAudioBackend>());
    }

    // A box as the supply timer would drop it, but at a chosen place.
    BoxSprite* dropBox(float x, float y)
    {
        BoxSprite* box = BoxSprite::create();
        box->setBoxData("supplyBox.png", stageLayer());
        box->setPosition(engine::Vec2(x, y));
        box->showBox();
        stageLayer()->getTiledMap()->addChild(box, 20);
        return box;
    }

    Player* placePlayer(const engine::Vec2& at)
    {
        stageLayer()->addPlayerIntoMap(at, stageLayer()->getMyCharacter());
        return player();
    }

    bool onMap(engine::Node* node) const { return node->getParent() == stageLayer()->getTiledMap(); }

    int pickupSounds() const
    {
        return static_cast<int>(std::count_if(audio->calls().begin(), audio->calls().end(), [](const std::string& c) {
            return c.find("playEffect") == 0 && c.find("get.mp3") != std::string::npos;
        }));
    }

    engine::NullAudioBackend* audio = nullptr;
};

TEST_F(BoxSpriteTest, FallsOntoTheFirstPlatformUnderItOrThroughAGap)
{
    struct Case {
        float x, y, surface;
    };
    // The third box hangs over the gap: all three ground probes miss the
    // upper platform, so it comes down on the lower one.
    for (const Case c : {Case{200, 420, kHighPlatformTop}, Case{600, 300, kLowPlatformTop}, Case{376, 420, kLowPlatformTop},
                         Case{880, 300, kGroundTop}}) {
        engine::RefPtr<BoxSprite> box(dropBox(c.x, c.y));
        EXPECT_EQ(box->getContentSize(), engine::Size(48, 40));
        EXPECT_EQ(box->getSprite()->getScaleX(), BoxSprite::kPictureScale);
        frames(60);
        EXPECT_GE(box->getPositionY(), c.surface) << c.x;
        EXPECT_LE(box->getPositionY(), c.surface + 10) << c.x;
        EXPECT_GE(box->getFallSpeed(), -1) << c.x;
        box->removeFromParent();
    }
}

TEST_F(BoxSpriteTest, AnUntouchedBoxGoesAfterSevenSecondsEvenOffTheMap)
{
    // x 980 is past the ground's end: the box falls out of the map.
    for (float x : {200.0f, 980.0f}) {
        engine::RefPtr<BoxSprite> box(dropBox(x, 420));
        frames(6 * 60 + 30);
        EXPECT_TRUE(onMap(box.get())) << x;
        frames(60);
        EXPECT_FALSE(onMap(box.get())) << x;
        EXPECT_EQ(box->getExistSeconds(), 0);
        EXPECT_FALSE(box->isScheduled(&BoxSprite::boxExistUpdate));
    }
}

TEST_F(BoxSpriteTest, ThePlayerUnderAFallingBoxPicksItUpOnceWhenItReachesItsFeet)
{
    Player* hero = placePlayer(engine::Vec2(300, kLowPlatformTop));
    ASSERT_NE(hero, nullptr);
    ASSERT_EQ(hero->getGunId(), 1000);  // the side arm in hand
    const engine::Rect body = stageLayer()->getUserRect();
    ASSERT_GT(body.size.height, 20);
    engine::RefPtr<BoxSprite> box(dropBox(body.origin.x, body.origin.y + body.size.height + 5));
    frames(2);
    EXPECT_FALSE(box->getUsed());  // the box has only reached the head
    frames(60);
    EXPECT_TRUE(box->getUsed());
    EXPECT_FALSE(onMap(box.get()));
    EXPECT_EQ(pickupSounds(), 1);
    // A supply box turns the side arm into a main gun from 2000 to 2007 (the
    // fixture catalogue holds only the first three).
    const int gun = hero->getGunId();
    EXPECT_TRUE((gun >= 2000 && gun <= 2002) || logged("supply box's weapon")) << gun;

    box->checkCollision();
    EXPECT_EQ(pickupSounds(), 1);
}

TEST_F(BoxSpriteTest, APlayerWalkingIntoALandedBoxPicksItUp)
{
    Player* hero = placePlayer(engine::Vec2(600, kLowPlatformTop));
    ASSERT_NE(hero, nullptr);
    // Flush on the platform: every frame's ground test succeeds.
    engine::RefPtr<BoxSprite> box(dropBox(300, kLowPlatformTop));
    frames(30);
    ASSERT_FALSE(box->getUsed());
    ASSERT_EQ(box->getPositionY(), kLowPlatformTop);
    hero->setPosition(engine::Vec2(box->getPositionX() + 10, kLowPlatformTop));
    frames(2);
    EXPECT_TRUE(box->getUsed());
    EXPECT_EQ(pickupSounds(), 1);
}

TEST_F(BoxSpriteTest, ALiveEnemySmashesTheBoxAndThePlayerGetsNothing)
{
    Player* hero = placePlayer(engine::Vec2(250, kHighPlatformTop));
    ASSERT_NE(hero, nullptr);
    const int gunBefore = hero->getGunId();
    stageLayer()->addEnemyIntoMap();
    engine::Array* enemies = stageLayer()->getEnemies();
    ASSERT_GT(enemies->count(), 0u);
    auto* enemy = static_cast<Enemy*>(enemies->objectAtIndex(0));
    const engine::Vec2 feet = enemy->getPosition();
    // Just above the enemy's feet, so the first frame's touch test meets them.
    engine::RefPtr<BoxSprite> box(dropBox(feet.x + 20, feet.y + 5));
    frames(2);
    ASSERT_TRUE(box->getUsed());
    EXPECT_TRUE(onMap(box.get()));
    EXPECT_EQ(box->getSprite()->getTexture(), engine::TextureCache::shared().addImage("brokenBox.png"));
    frames(8);
    EXPECT_FALSE(onMap(box.get()));
    EXPECT_EQ(pickupSounds(), 0);
    EXPECT_EQ(hero->getGunId(), gunBefore);
}

TEST_F(BoxSpriteTest, TheStoryTimerDropsABoxEveryThirtyOneSecondsReplacingTheOldOne)
{
    SceneLayer* layer = stageLayer();
    for (int i = 0; i < 30; ++i) layer->refreshRewardUpdate(1.0f);
    EXPECT_EQ(layer->getSupplyBox(), nullptr);
    layer->refreshRewardUpdate(1.0f);
    engine::RefPtr<engine::Node> first(layer->getSupplyBox());
    ASSERT_NE(first.get(), nullptr);
    EXPECT_TRUE(onMap(first.get()));
    EXPECT_EQ(first->getZOrder(), 20);
    EXPECT_EQ(layer->getSupplyTick(), 0);
    const engine::Vec2 at = first->getPosition();
    EXPECT_TRUE(at == layer->getNpcPositionWithNpc(1, 0) || at == layer->getNpcPositionWithNpc(1, 1));

    for (int i = 0; i < 31; ++i) layer->refreshRewardUpdate(1.0f);
    ASSERT_NE(layer->getSupplyBox(), nullptr);
    EXPECT_NE(layer->getSupplyBox(), first.get());
    EXPECT_FALSE(onMap(first.get()));

    // An expired box clears the layer's pointer, so enemies stop chasing it.
    frames(7 * 60 + 2);
    EXPECT_EQ(layer->getSupplyBox(), nullptr);
}

} // namespace
} // namespace battletest
