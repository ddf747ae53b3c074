#include "FrameFixture.h"

#include "engine/base/Log.h"
#include "engine/nodes/Armature.h"
#include "engine/nodes/ArmatureDataManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using enginetest::kFrame;

namespace {

// The documented "Soldier": body (20 × 40) at (0, 40); gun "qiang" (16 × 8)
// at (−18, 6) on the body; muzzle "fire" at (−30, 2) on the gun, hidden in
// the setup pose. Movement 0 "stand" loops; movement 1 "shoot" shows the
// kick picture and the flash, and fires "100" on its last frame (12).
class ArmatureTest : public enginetest::FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        FileUtils::shared().setResourceRoot(RAVEL_FIXTURES_DIR);
        ArmatureDataManager::shared().removeAll();
        ASSERT_TRUE(ArmatureDataManager::shared().addArmatureFileInfo(
            "armature/Soldier0.png", "armature/Soldier0.plist", "armature/Soldier.ExportJson"));
    }
    void TearDown() override
    {
        FrameFixture::TearDown();
        ArmatureDataManager::shared().removeAll();
    }

    // Draw calls of one frame, keyed by picture name; their vertices live
    // in the fixture's renderer until the next call.
    std::vector<RecordingRenderer::Call> drawn(Node* node)
    {
        _renderer.beginFrame(Color4B());
        node->visit(_renderer, AffineTransform::identity());
        _renderer.endFrame();
        std::vector<RecordingRenderer::Call> calls;
        for (const auto* call : _renderer.draws("sprite")) {
            calls.push_back(*call);
        }
        return calls;
    }
    static std::vector<std::string> names(const std::vector<RecordingRenderer::Call>& calls)
    {
        std::vector<std::string> out;
        for (const auto& call : calls) {
            out.push_back(call.name);
        }
        return out;
    }

    RecordingRenderer _renderer;
};

} // namespace

TEST_F(ArmatureTest, RegistrationIsIdempotentAndASecondSheetAddsOnlyItsFrames)
{
    const std::size_t frames = SpriteFrameCache::shared().count();
    EXPECT_TRUE(ArmatureDataManager::shared().addArmatureFileInfo(
        "armature/Soldier0.png", "armature/Soldier0.plist", "armature/Soldier.ExportJson"));
    EXPECT_EQ(SpriteFrameCache::shared().count(), frames);
    EXPECT_EQ(ArmatureDataManager::shared().armatureCount(), 1u);

    EXPECT_EQ(SpriteFrameCache::shared().spriteFrameByName("2001.png"), nullptr);
    EXPECT_TRUE(ArmatureDataManager::shared().addArmatureFileInfo(
        "armature/gunpicture.png", "armature/gunpicture.plist", "armature/Soldier.ExportJson"));
    EXPECT_NE(SpriteFrameCache::shared().spriteFrameByName("2001.png"), nullptr);
    EXPECT_EQ(ArmatureDataManager::shared().armatureCount(), 1u);

    // A broken description is refused once, not re-read on every spawn.
    std::vector<std::string> lines;
    LogSink previous = setLogSink([&](const std::string& line) { lines.push_back(line); });
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(ArmatureDataManager::shared().addArmatureFileInfo(
            "armature/Soldier0.png", "armature/Soldier0.plist", "armature/missing.ExportJson"));
    }
    EXPECT_EQ(Armature::create("Nobody"), nullptr);
    setLogSink(previous);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("missing.ExportJson"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("Nobody"), std::string::npos) << lines[1];
}

TEST_F(ArmatureTest, AMissingSpriteFrameIsLoggedOnceAndShowsNothing)
{
    ASSERT_TRUE(ArmatureDataManager::shared().addArmatureFileInfo(
        "armature/Soldier0.png", "armature/Soldier0.plist", "armature/Ghost.ExportJson"));
    std::vector<std::string> lines;
    LogSink previous = setLogSink([&](const std::string& line) { lines.push_back(line); });
    Armature* first = Armature::create("Ghost");
    Armature* second = Armature::create("Ghost");
    setLogSink(previous);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("nowhere.png"), std::string::npos) << lines[0];
    EXPECT_EQ(first->getContentSize(), Size(0, 0));
    first->getAnimation()->playByIndex(0);
    first->update(0.5f);
    EXPECT_TRUE(drawn(first).empty());
}

TEST_F(ArmatureTest, NeverPlayedShowsTheSetupPoseInsideItsContentBox)
{
    Armature* soldier = Armature::create("Soldier");
    ASSERT_NE(soldier, nullptr);
    // Box of the setup pose: x −26 … 10, y 20 … 60 in the armature's space.
    EXPECT_EQ(soldier->getContentSize(), Size(36, 40));
    soldier->setPosition(100, 100);
    auto calls = drawn(soldier);
    EXPECT_EQ(names(calls), (std::vector<std::string>{"soldier_body.png", "gun_idle.png"}));
    // By default the position is the armature's own origin.
    EXPECT_EQ(calls[0].bounds(), Rect(90, 120, 20, 40));
    EXPECT_EQ(calls[1].bounds(), Rect(74, 142, 16, 8));
    // With anchor (0, 0) the box's lower-left corner is at the position.
    soldier->setAnchorPoint(Vec2(0, 0));
    calls = drawn(soldier);
    EXPECT_EQ(calls[0].bounds(), Rect(116, 100, 20, 40));
    EXPECT_EQ(soldier->getBoundingBox(), Rect(100, 100, 36, 40));
}

TEST_F(ArmatureTest, PlayThenZeroUpdateShowsTheNewMovementAtOnce)
{
    Armature* soldier = Armature::create("Soldier");
    ASSERT_NE(soldier, nullptr);
    soldier->getAnimation()->playByIndex(1);
    soldier->update(0);
    EXPECT_EQ(soldier->getAnimation()->getCurrentMovementIndex(), 1);
    EXPECT_EQ(soldier->getAnimation()->getCurrentMovementID(), "shoot");
    EXPECT_EQ(names(drawn(soldier)), (std::vector<std::string>{"soldier_body.png", "gun_kick.png", "flash.png"}));
    // The gun turned 8° about its origin; the muzzle follows it.
    const AffineTransform& muzzle = soldier->getBone("fire")->getNodeToArmatureTransform();
    const float radians = 8 * 3.14159265f / 180;
    EXPECT_NEAR(muzzle.tx, -18 - 30 * std::cos(radians) - 2 * std::sin(radians), 1e-3);
    EXPECT_NEAR(muzzle.ty, 46 - 30 * std::sin(radians) + 2 * std::cos(radians), 1e-3);
    EXPECT_EQ(soldier->getBone("nope"), nullptr);
    EXPECT_EQ(soldier->getBoneDic()->count(), 3u);
}

TEST_F(ArmatureTest, DisplaysTheGameSetStayUntilTheMovementSwitchesThem)
{
    ASSERT_TRUE(ArmatureDataManager::shared().addArmatureFileInfo(
        "armature/gunpicture.png", "armature/gunpicture.plist", "armature/Soldier.ExportJson"));
    Armature* soldier = Armature::create("Soldier");
    ASSERT_NE(soldier, nullptr);
    Bone* gun = soldier->getBone("qiang");
    gun->changeDisplayByIndex(-1, true);
    gun->addDisplay(SpriteFrameCache::shared().spriteFrameByName("2001.png"), 0);
    EXPECT_EQ(names(drawn(soldier)), (std::vector<std::string>{"soldier_body.png"}));
    gun->changeDisplayByIndex(0, true);
    EXPECT_EQ(names(drawn(soldier)), (std::vector<std::string>{"soldier_body.png", "2001.png"}));

    // "stand" has no display key frames for the gun: a hidden gun stays hidden.
    gun->changeDisplayByIndex(-1, true);
    soldier->getAnimation()->playByIndex(0, 0);
    soldier->update(0);
    soldier->update(0.3f);
    EXPECT_EQ(gun->getDisplayIndex(), -1);
    // "shoot" switches it: kick picture first, then back to display 0 (the weapon).
    soldier->getAnimation()->playByIndex(1);
    soldier->update(0);
    EXPECT_EQ(gun->getDisplayIndex(), 1);
    soldier->update(6 * kFrame);
    EXPECT_EQ(names(drawn(soldier)), (std::vector<std::string>{"soldier_body.png", "2001.png"}));
    // Every bone to display 0, as the game does at spawn; the flash has one.
    for (const auto& [name, bone] : *soldier->getBoneDic()) {
        static_cast<Bone*>(bone)->changeDisplayByIndex(0, true);
    }
    EXPECT_EQ(names(drawn(soldier)), (std::vector<std::string>{"soldier_body.png", "2001.png", "flash.png"}));
}

TEST_F(ArmatureTest, ColourAndOpacityReachEveryDisplay)
{
    Armature* soldier = Armature::create("Soldier");
    ASSERT_NE(soldier, nullptr);
    soldier->setColor(Color3B(255, 0, 0));
    soldier->setOpacity(128);
    EXPECT_EQ(soldier->getColor(), Color3B(255, 0, 0));
    Node* holder = Node::create();
    holder->setCascadeOpacityEnabled(true);
    holder->setOpacity(128);
    holder->addChild(soldier);
    for (const auto& call : drawn(holder)) {
        for (const Vertex& v : call.vertices) {
            EXPECT_EQ(v.color, Color4B(255, 0, 0, 64)) << call.name;
        }
    }
    // The flash's key-frame tint multiplies in.
    holder->setOpacity(255);
    soldier->setOpacity(255);
    soldier->setColor(Color3B(255, 255, 255));
    soldier->getAnimation()->playByIndex(1);
    soldier->update(0);
    const auto calls = drawn(soldier);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].vertices[0].color, Color4B(255, 240, 200, 255));
}

TEST_F(ArmatureTest, EventsArriveAfterTheBonesInOrderAndHandlersMayReplay)
{
    Armature* soldier = Armature::create("Soldier");
    ASSERT_NE(soldier, nullptr);
    root->addChild(soldier);
    std::vector<std::string> heard;
    soldier->getAnimation()->setMovementEventCallFunc(
        [&](Armature* armature, MovementEventType type, const std::string& movement) {
            const char* kinds[] = {"start", "complete", "loopComplete"};
            heard.push_back(std::string(kinds[static_cast<int>(type)]) + " " + movement + " gun " +
                            std::to_string(armature->getBone("qiang")->getDisplayIndex()));
        });
    soldier->getAnimation()->setFrameEventCallFunc([&](Armature* armature, const std::string& name) {
        heard.push_back("frame " + name);
        // What the game does on "100": back to the stand animation at once.
        armature->getAnimation()->playByIndex(0, 0);
        armature->getAnimation()->update(0);
    });
    soldier->getAnimation()->playByIndex(1);
    soldier->update(0);
    // The scheduler drives it from here: 12 frames to the event on the last frame.
    frames(12);
    // The gun index in each line shows the bones were updated before the
    // listener ran; "complete shoot" was superseded by the replay.
    EXPECT_EQ(heard, (std::vector<std::string>{"start shoot gun 1", "frame 100", "start stand gun 0"}));
    EXPECT_EQ(soldier->getAnimation()->getCurrentMovementIndex(), 0);
    frames(40);
    EXPECT_EQ(heard.back(), "loopComplete stand gun 0");
}

TEST_F(ArmatureTest, AHandlerMayRemoveTheArmature)
{
    Armature* shellCase = Armature::create("Soldier");
    ASSERT_NE(shellCase, nullptr);
    root->addChild(shellCase);
    int events = 0;
    shellCase->getAnimation()->setMovementEventCallFunc([&](Armature* armature, MovementEventType, const std::string&) {
        ++events;
        armature->removeFromParent();
    });
    shellCase->getAnimation()->playByIndex(1);
    frame();  // the start event removes it; nothing is left to tick
    EXPECT_EQ(events, 1);
    EXPECT_EQ(root->getChildrenCount(), 0u);
    frames(20);
    EXPECT_EQ(events, 1);

    // The lamp's blink has a frame event on frame 0, due in the same update
    // as the start that removes it: it is not delivered to a removed armature.
    ASSERT_TRUE(ArmatureDataManager::shared().addArmatureFileInfo(
        "armature/handmade/Lamp0.png", "armature/handmade/Lamp0.plist", "armature/handmade/Lamp.ExportJson"));
    Armature* lamp = Armature::create("Lamp");
    ASSERT_NE(lamp, nullptr);
    root->addChild(lamp);
    std::vector<std::string> heard;
    lamp->getAnimation()->setMovementEventCallFunc([&](Armature* armature, MovementEventType, const std::string&) {
        heard.push_back("movement");
        armature->removeFromParent();
    });
    lamp->getAnimation()->setFrameEventCallFunc([&](Armature*, const std::string& name) { heard.push_back(name); });
    lamp->getAnimation()->playByIndex(1);
    frame();
    EXPECT_EQ(heard, std::vector<std::string>{"movement"});
}

TEST_F(ArmatureTest, StopsWhenItsSchedulerTargetIsPaused)
{
    Armature* soldier = Armature::create("Soldier");
    ASSERT_NE(soldier, nullptr);
    root->addChild(soldier);
    soldier->getAnimation()->playByIndex(1);
    soldier->pauseSchedulerAndActions();
    frames(30);
    EXPECT_FALSE(soldier->getAnimation()->isComplete());
    soldier->resumeSchedulerAndActions();
    frames(13);
    EXPECT_TRUE(soldier->getAnimation()->isComplete());
}

// An armature and its sheet written by hand from docs/formats/armature.md:
// a lamp whose arm is a sheet frame stored rotated, turned 90° on its base,
// with a bulb at the arm's tip that is hidden in the setup pose.
TEST_F(ArmatureTest, AHandWrittenDescriptionBehavesAsDocumented)
{
    ASSERT_TRUE(ArmatureDataManager::shared().addArmatureFileInfo(
        "armature/handmade/Lamp0.png", "armature/handmade/Lamp0.plist", "armature/handmade/Lamp.ExportJson"));
    Armature* lamp = Armature::create("Lamp");
    ASSERT_NE(lamp, nullptr);

    // Base 20 × 8 raised by its display offset; the 16 × 4 arm turned
    // counter-clockwise stands up from the base's top edge.
    EXPECT_EQ(lamp->getSetupBox(), Rect(-10, 0, 20, 24));
    EXPECT_EQ(lamp->getContentSize(), Size(20, 24));
    EXPECT_EQ(names(drawn(lamp)), (std::vector<std::string>{"lamp_base.png", "lamp_arm.png"}));
    const AffineTransform& tip = lamp->getBone("bulb")->getNodeToArmatureTransform();
    EXPECT_NEAR(tip.tx, 0.0f, 1e-4f);
    EXPECT_NEAR(tip.ty, 24.0f, 1e-4f);

    std::vector<std::string> heard;
    lamp->getAnimation()->setMovementEventCallFunc([&](Armature*, MovementEventType type, const std::string& name) {
        const char* kinds[] = {"start", "complete", "loopComplete"};
        heard.push_back(std::string(kinds[static_cast<int>(type)]) + " " + name);
    });
    lamp->getAnimation()->setFrameEventCallFunc(
        [&](Armature*, const std::string& name) { heard.push_back("frame " + name); });

    // Key-frame colour and display at frame 0; an empty slot hides it at 3.
    lamp->getAnimation()->playByIndex(1);
    lamp->update(0);
    auto calls = drawn(lamp);
    ASSERT_EQ(names(calls), (std::vector<std::string>{"lamp_base.png", "lamp_arm.png", "lamp_bulb.png"}));
    EXPECT_EQ(calls[2].vertices[0].color, Color4B(255, 0, 0, 128));
    for (int i = 0; i < 3; ++i) {
        lamp->update(kFrame);
    }
    EXPECT_EQ(names(drawn(lamp)), (std::vector<std::string>{"lamp_base.png", "lamp_arm.png"}));
    for (int i = 0; i < 3; ++i) {
        lamp->update(kFrame);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"start blink", "frame on", "frame off", "complete blink"}));

    // Key-frame rotation adds to the rest rotation: halfway, 90 − 10 degrees.
    lamp->getAnimation()->playByIndex(0);
    lamp->update(0);
    for (int i = 0; i < 5; ++i) {
        lamp->update(kFrame);
    }
    const float turned = 80.0f * 3.14159265f / 180.0f;
    EXPECT_NEAR(lamp->getBone("bulb")->getNodeToArmatureTransform().tx, 16.0f * std::cos(turned), 1e-3f);
    EXPECT_NEAR(lamp->getBone("bulb")->getNodeToArmatureTransform().ty, 8.0f + 16.0f * std::sin(turned), 1e-3f);
}
