/*
 * Runs the visual effects through real director steps and checks what they show and when they
 * leave. SetUp puts a bare 800 × 480 scene on the director and diverts log lines into logLines;
 * each test then adds effects to that scene and moves time on with frames(), 60 steps to the
 * second. Lifetimes are tested from both sides: a few steps before the end the effect must still
 * be there, a few steps after it must be gone. The margin absorbs the step in which an action
 * starts and float rounding. TearDown undoes the shared engine state.
 */
#include "actors/DizzyBuff.h"
#include "actors/MaimBuff.h"
#include "effects/BingDuEffect.h"
#include "effects/CommonEffect.h"
#include "effects/DaoGuang.h"
#include "effects/GameEffect.h"
#include "effects/GeneralEffect.h"
#include "effects/JingZhunEffect.h"
#include "effects/QiegeEffect.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The game's own pictures on a running scene of 800 × 480.
class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::FileUtils& files = engine::FileUtils::shared();
        files.setResourceRoot(RAVEL_RESOURCES_DIR);
        files.setSearchPaths({""});
        // The sink's lambda holds this, so it must not outlive the fixture; TearDown puts the
        // previous one back.
        previousSink = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        engine::Director& director = engine::Director::shared();
        director.reset();
        director.setFrameSize(800, 480);
        director.setDesignResolutionSize(800, 480);
        scene = engine::Scene::create();
        director.runWithScene(scene);
        frames(1);
    }

    void TearDown() override
    {
        // The director lets go of its scene before the scheduler and the pool are emptied. The log
        // sink goes back last, so anything logged by these steps still lands in logLines.
        engine::Director::shared().reset();
        engine::Scheduler::shared().unscheduleAll();
        engine::AutoreleasePool::current().drain();
        engine::setLogSink(previousSink);
    }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i) engine::Director::shared().mainLoopStep(kFrame);
    }

    // True for direct children of the scene only. It reads the node, so the node must still be
    // alive; tests whose effect may be gone look at the scene's children instead.
    bool onScene(engine::Node* node) const { return node->getParent() == scene; }

    engine::Scene* scene = nullptr;
    std::vector<std::string> logLines;
    engine::LogSink previousSink;
};

TEST_F(EffectsTest, GameEffectKindsBuildTheirPicturesAndUnknownKindsFail)
{
    struct Case {
        int kind;
        const char* firstPicture;
        float scale;
    };
    for (const Case& c : {Case{1, "manniu_01.png", 1.5f}, Case{2, "bombing_00.png", 1.0f},
                          Case{6, "bianshen_01.png", 1.0f}, Case{2001, "bulletEffect/penzi_zidan_00.png", 1.0f},
                          Case{2002, "bulletEffect/qichui_zidan_00.png", 1.5f}}) {
        SCOPED_TRACE(c.kind);
        GameEffect* effect = GameEffect::createGameSkillEffectWithSkillId(0, c.kind);
        ASSERT_NE(effect, nullptr);
        ASSERT_EQ(effect->getChildren().size(), 1u);
        auto* sprite = dynamic_cast<engine::Sprite*>(effect->getChildren().front());
        ASSERT_NE(sprite, nullptr);
        // Compares pointers, so it passes only if the sprite holds the very texture the cache
        // returns for that name.
        EXPECT_EQ(sprite->getTexture(), engine::TextureCache::shared().addImage(c.firstPicture));
        EXPECT_FLOAT_EQ(sprite->getScaleX(), c.scale);
        const engine::Size size = sprite->getContentSize();
        EXPECT_EQ(effect->getContentSize(), size);
        // Half the content size on both axes puts the sprite in the middle of an effect that has
        // taken over its size.
        EXPECT_EQ(sprite->getPosition(), engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    }
    // Forgets what building the known kinds may have logged, so the count below belongs to the
    // unknown kind 3 alone.
    logLines.clear();
    EXPECT_EQ(GameEffect::createGameSkillEffectWithSkillId(0, 3), nullptr);
    EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(EffectsTest, GameEffectLeavesItsParentExactlyWhenTheAnimationEnds)
{
    GameEffect* spray = GameEffect::createGameSkillEffectWithSkillId(0, 2002);  // 5 frames at 0.1 s
    ASSERT_NE(spray, nullptr);
    scene->addChild(spray);
    spray->runSkillEffectAction();
    // The animation lasts 0.5 s, or 30 steps. After 29 the effect must remain, after 31 it must be
    // gone.
    frames(29);
    EXPECT_TRUE(onScene(spray));
    frames(2);
    // Asks the scene rather than the effect, since removal may have destroyed the object spray
    // points to.
    EXPECT_TRUE(scene->getChildren().empty());
}

TEST_F(EffectsTest, CommonEffectLoopsItsFramesForItsDurationThenGoes)
{
    EXPECT_EQ(CommonEffect::frameName("bite", 0), "bite_00.png");
    // The number follows a fixed "_0" and is not padded to a width: 0 gives "_00", 11 gives
    // "_011".
    EXPECT_EQ(CommonEffect::frameName("bite", 11), "bite_011.png");

    CommonEffect* fresh = CommonEffect::create();
    EXPECT_FLOAT_EQ(fresh->getDuration(), 0.1f);
    EXPECT_EQ(fresh->getFramesCount(), 0);
    scene->addChild(fresh);  // no names: shows nothing and stays
    frames(30);
    EXPECT_TRUE(onScene(fresh));
    EXPECT_TRUE(fresh->getChildren().empty());

    CommonEffect* bite = CommonEffect::create();
    bite->setSpriteTexName("can_00.png");
    bite->setAnimationTexName("can");
    bite->setFramesCount(4);
    bite->setDelay(0.1f);
    bite->setDuration(1.0f);
    scene->addChild(bite);
    frames(1);
    ASSERT_EQ(bite->getChildren().size(), 1u);
    engine::Node* sprite = bite->getChildren().front();
    EXPECT_EQ(sprite->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(bite->getContentSize(), sprite->getContentSize());
    // One pass is 4 × 0.1 s, or 24 steps. At 51 steps the animation is in its third pass and still
    // inside the 1.0 s duration; the 12 steps further down bring it to 63, past the 60 that end
    // it.
    frames(50);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u) << "the loop keeps going";
    frames(12);
    ASSERT_EQ(scene->getChildren().size(), 1u) << "only the nameless effect is left";
    EXPECT_EQ(scene->getChildren().front(), fresh);
}

TEST_F(EffectsTest, GeneralEffectFlashRemovesItselfAndLeavesTheEmptyNode)
{
    GeneralEffect* flash = GeneralEffect::create();
    scene->addChild(flash);
    frames(1);
    EXPECT_EQ(flash->getChildren().size(), 1u);
    frames(32);  // 5 frames at 0.1 s
    EXPECT_TRUE(flash->getChildren().empty());
    EXPECT_TRUE(onScene(flash));
}

TEST_F(EffectsTest, StunAndParalysisMarkersLiveFourSeconds)
{
    DizzyBuff* dizzy = DizzyBuff::create();
    MaimBuff* maim = MaimBuff::create();
    scene->addChild(dizzy);
    scene->addChild(maim);
    frames(1);
    EXPECT_EQ(dizzy->getContentSize(), engine::Size(65, 23));
    ASSERT_EQ(maim->getChildren().size(), 1u);
    EXPECT_EQ(maim->getContentSize(), maim->getChildren().front()->getContentSize());
    EXPECT_EQ(dizzy->getChildren().size(), 1u);
    // With the step above this makes 238 of the 240 steps in four seconds; the next 4 reach 242.
    frames(60 * 4 - 3);
    EXPECT_TRUE(onScene(dizzy));
    EXPECT_TRUE(onScene(maim));
    frames(4);
    EXPECT_TRUE(scene->getChildren().empty());
}

TEST_F(EffectsTest, SkillEffectsNameThemselvesAndLeaveAfterTheirTimelines)
{
    struct Case {
        // A plain function pointer is enough because the lambdas below capture nothing; their
        // common return type lets one loop handle four classes.
        engine::Node* (*make)();
        const char* kind;
        engine::Size size;
        float seconds;
    };
    const Case cases[] = {
        {[]() -> engine::Node* { return DaoGuang::create(); }, "DaoGuang", {180, 150}, 0.3f},
        {[]() -> engine::Node* { return QiegeEffect::create(); }, "QiegeEffect", {100, 100}, 0.5f},
        {[]() -> engine::Node* { return JingZhunEffect::create(); }, "JingZhunEffect", {200, 200}, 3.5f},
        {[]() -> engine::Node* { return BingDuEffect::create(); }, "BingDuEffect", {200, 300}, 3.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // This reference keeps the effect alive after the scene has dropped it, so the last
        // onScene call can still read its parent.
        engine::RefPtr<engine::Node> effect(c.make());
        EXPECT_STREQ(effect->getKindName(), c.kind);
        EXPECT_EQ(effect->getContentSize(), c.size);
        scene->addChild(effect.get());
        // Rounds instead of truncating, as 0.3f and its like are not exact. For 0.3 s this gives
        // 18 steps, checked at 16 and at 20.
        const int lifetime = static_cast<int>(std::lround(c.seconds * 60));
        frames(lifetime - 2);
        EXPECT_TRUE(onScene(effect.get()));
        EXPECT_FALSE(effect->getChildren().empty()) << "it shows its pictures";
        frames(4);
        EXPECT_FALSE(onScene(effect.get()));
    }
    // The streamed message is evaluated only when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(logLines.empty()) << logLines.front();
}

TEST_F(EffectsTest, TheReticlePartsStartApartAndAlwaysMeetInTheMiddle)
{
    // Fixed seeds make each round's random numbers repeatable, while three of them try more than
    // one set of starting places.
    for (long seed : {1, 2, 3}) {
        SCOPED_TRACE(seed);
        ::srand48(seed);
        JingZhunEffect* aim = JingZhunEffect::create();
        scene->addChild(aim);
        frames(2);
        ASSERT_NE(aim->getContainer(), nullptr);
        for (engine::Sprite* part : aim->getReticleParts()) {
            ASSERT_NE(part, nullptr);
            EXPECT_NE(part->getPosition(), engine::Vec2(100, 100));
        }
        // By now 32 steps, about 0.53 s, have run. All parts must sit at (100, 100), the middle of
        // the 200 × 200 effect, whatever the seed.
        frames(30);
        for (engine::Sprite* part : aim->getReticleParts()) {
            EXPECT_EQ(part->getPosition(), engine::Vec2(100, 100));
            EXPECT_FLOAT_EQ(part->getScaleX(), 0.8f);
        }
        // The effect would live 3.5 s, so it is taken off by hand before the next seed.
        aim->removeFromParent();
    }
}

TEST_F(EffectsTest, TheVirusAuraShowsForThreeSecondsThenItsFade)
{
    BingDuEffect* aura = BingDuEffect::create();
    scene->addChild(aura);
    frames(2);
    ASSERT_NE(aura->getAuraSprite(), nullptr);
    EXPECT_EQ(aura->getFadeSprite(), nullptr);
    // 182 steps in all, just over 3 s: the aura has given way to the fade, which has the rest of
    // the 3.5 s lifetime.
    frames(60 * 3);
    EXPECT_EQ(aura->getAuraSprite(), nullptr);
    ASSERT_NE(aura->getFadeSprite(), nullptr);
    EXPECT_EQ(aura->getChildren().size(), 1u);
}

} // namespace
