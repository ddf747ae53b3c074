/*
 * Checks four small menu effects after adding them to a real hub: the arrow and the tick, which
 * play pictures on a sprite, and the blinking frame and skill hint, which play an armature. Each
 * effect is expected to hold exactly one child that does the drawing, so the tests reach into it
 * to see what is playing.
 */
#include "MenusHubTestEnvironment.h"

#include "engine/nodes/Armature.h"
#include "engine/nodes/Sprite.h"
#include "menus/ArrowEffect.h"
#include "menus/BlinkFrame.h"
#include "menus/DuiGouEffect.h"
#include "menus/SkillEffect.h"

using hubtest::HubTest;

namespace {

// Gives nullptr for no child, several children or a child of another type, so the callers' null
// check covers all three.
engine::Sprite* onlySprite(engine::Node* effect)
{
    return effect->getChildren().size() == 1 ? dynamic_cast<engine::Sprite*>(effect->getChildren().front()) : nullptr;
}

} // namespace

TEST_F(HubTest, TheArrowLoopsAndTheTickStaysOnItsLastPicture)
{
    setRewardProgress(7);
    ModuleChooseLayer* hub = enterHub();
    ASSERT_NE(hub, nullptr);
    ArrowEffect* arrow = ArrowEffect::create();
    DuiGouEffect* tick = DuiGouEffect::create();
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(tick, nullptr);
    // Measured before the arrow joins the hub, so the size cannot depend on being shown.
    EXPECT_GT(arrow->getContentSize().width, 0) << "sized like its picture before it is shown";
    hub->addChild(arrow);
    hub->addChild(tick);
    host->runFrames(1);
    engine::Sprite* arrowSprite = onlySprite(arrow);
    engine::Sprite* tickSprite = onlySprite(tick);
    ASSERT_NE(arrowSprite, nullptr);
    ASSERT_NE(tickSprite, nullptr);
    EXPECT_EQ(tickSprite->getAnchorPoint(), engine::Vec2(0, 0));

    // One second in, the looping arrow still has its action while the tick's has run out.
    host->runFrames(60);
    EXPECT_EQ(arrowSprite->getNumberOfRunningActions(), 1u) << "the arrow never stops";
    EXPECT_EQ(tickSprite->getNumberOfRunningActions(), 0u);
    ASSERT_NE(tickSprite->getTexture(), nullptr);
    // The cache returns the same texture for the same name, so equal pointers prove which picture
    // is left.
    EXPECT_EQ(tickSprite->getTexture(), engine::TextureCache::shared().addImage("dui_01.png"));
}

TEST_F(HubTest, TheBlinkFrameAndTheSkillHintPlayTheirArmatures)
{
    // These armatures come from the game's own content.
    for (const char* name : {"liuguang0.png", "liuguang0.plist", "liuguang.ExportJson", "skill_tishi0.png",
                             "skill_tishi0.plist", "skill_tishi.ExportJson"}) {
        // The fixture's setup does not copy these files, so they must be in place before the
        // effects are created.
        std::filesystem::copy_file(std::string(RAVEL_SOURCE_DIR) + "/Resources/" + name, resourceDir + name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    setRewardProgress(7);
    ModuleChooseLayer* hub = enterHub();
    ASSERT_NE(hub, nullptr);
    BlinkFrame* frame = BlinkFrame::create();
    SkillEffect* hint = SkillEffect::create();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(frame->getContentSize(), engine::Size(165, 281));
    EXPECT_EQ(hint->getContentSize(), engine::Size(140, 140));
    hub->addChild(frame);
    hub->addChild(hint);
    host->runFrames(2);
    // The casts give both pointers one type, which the braced list needs.
    for (engine::Node* effect : {static_cast<engine::Node*>(frame), static_cast<engine::Node*>(hint)}) {
        ASSERT_EQ(effect->getChildren().size(), 1u);
        auto* armature = dynamic_cast<engine::Armature*>(effect->getChildren().front());
        ASSERT_NE(armature, nullptr);
        EXPECT_EQ(armature->getAnchorPoint(), engine::Vec2(0, 0));
        EXPECT_TRUE(armature->getAnimation()->isPlaying());
    }
}
