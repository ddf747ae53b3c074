/*
 * Tests the character wheel on the character selection screen. The wheel is made of two containers
 * of five frames each that take turns passing the visible window, so that ten characters appear as
 * an endless ring. A drag turns it; afterwards it snaps until one frame lies on the snap line, and
 * that frame is enlarged and its character becomes the chosen one. The helpers translate frame
 * positions into the wheel's own coordinates to find the frame on that line.
 */
#include "MenusPeopleTestEnvironment.h"

#include "menus/CircleLayer.h"
#include "menus/PeopleChooseLayer.h"

#include <cmath>
#include <vector>

using peopletest::PeopleMenusTest;

namespace {

engine::Node* containerOf(CircleLayer* wheel, int tag) { return wheel->getChildByTag(tag); }

// A frame's position is relative to its container, so the container's own offset is added to get a
// height within the wheel.
float centreY(engine::Node* frame) { return frame->getPositionY() + frame->getParent()->getPositionY(); }

// Gives null while the wheel is between two stops; the 0.01 allows for float rounding.
engine::Node* frameOnTheLine(CircleLayer* wheel)
{
    for (engine::Ref* object : *wheel->getFrames()) {
        auto* frame = static_cast<engine::Node*>(object);
        if (std::fabs(centreY(frame) - CircleLayer::kSnapLineY) < 0.01f) return frame;
    }
    return nullptr;
}

std::vector<int> tagsOf(engine::Node* box)
{
    std::vector<int> tags;
    for (engine::Node* child : box->getChildren()) tags.push_back(child->getTag());
    return tags;
}

} // namespace

TEST_F(PeopleMenusTest, WheelHoldsTheTenCharactersInCycleOrderWithTheFirstOnTheLine)
{
    auto* screen = show(PeopleChooseLayer::create());
    CircleLayer* wheel = screen->getWheel();
    ASSERT_NE(wheel, nullptr);
    // List entries 1, 0, 9, 8, 7 and 6, 5, 4, 3, 2 from the bottom; ids are entry + 1 here.
    EXPECT_EQ(tagsOf(containerOf(wheel, 1)), (std::vector<int>{2, 1, 10, 9, 8}));
    EXPECT_EQ(tagsOf(containerOf(wheel, 2)), (std::vector<int>{7, 6, 5, 4, 3}));
    EXPECT_EQ(wheel->getMyCurTag(), 1);
    EXPECT_EQ(GameData::sharedGameData()->getNpcId(), 1);
    // Waits for the slide-in to end; touches and positions are tested after this in the other
    // tests too.
    runSeconds(0.6f);
    EXPECT_FLOAT_EQ(wheel->getPositionX(), 0.0f) << "slid in by 130";
    engine::Node* onLine = frameOnTheLine(wheel);
    ASSERT_NE(onLine, nullptr);
    EXPECT_EQ(onLine->getTag(), 1);
    EXPECT_FLOAT_EQ(onLine->getScale(), 1.5f);
}

TEST_F(PeopleMenusTest, OneMoveOfHalfAPitchTurnsTheWheelOneFrameAndSnaps)
{
    auto* screen = show(PeopleChooseLayer::create());
    CircleLayer* wheel = screen->getWheel();
    runSeconds(0.6f);
    engine::TouchDispatcher& touches = engine::Director::shared().getTouchDispatcher();
    touches.touchesBegan(0, engine::Vec2(100, 200));
    // The finger rises by 61.5, half of a 123 pitch. That is enough to turn a whole frame, and
    // character 2, just below 1 in the container, comes up to the line.
    touches.touchesMoved(0, engine::Vec2(100, 261.5f));
    touches.touchesEnded(0, engine::Vec2(100, 261.5f));
    runSeconds(0.5f);
    EXPECT_EQ(GameData::sharedGameData()->getNpcId(), 1) << "nothing chosen before the move ends";
    runSeconds(0.9f);
    engine::Node* onLine = frameOnTheLine(wheel);
    ASSERT_NE(onLine, nullptr);
    EXPECT_EQ(onLine->getTag(), 2) << "the frame below came up one pitch";
    EXPECT_EQ(GameData::sharedGameData()->getNpcId(), 2);
    EXPECT_FLOAT_EQ(onLine->getScale(), 1.5f);
    for (engine::Ref* object : *wheel->getFrames()) {
        auto* frame = static_cast<engine::Node*>(object);
        // The frame that left the line must have shrunk back, so a single frame is enlarged.
        if (frame != onLine) {
            EXPECT_FLOAT_EQ(frame->getScale(), 1.0f) << "frame " << frame->getTag();
        }
    }
    EXPECT_EQ(find(screen, "Label_157")->getStringValue(), "克里斯:");
}

TEST_F(PeopleMenusTest, LongDragsInEitherDirectionNeverOpenAGap)
{
    for (float step : {47.0f, -53.0f}) {
        auto* screen = show(PeopleChooseLayer::create());
        CircleLayer* wheel = screen->getWheel();
        runSeconds(0.6f);
        engine::TouchDispatcher& touches = engine::Director::shared().getTouchDispatcher();
        // Upward drags start low and downward ones high, to give the finger room. Forty moves of a
        // quarter step add up to 470 up or 530 down.
        engine::Vec2 finger(100, step > 0 ? 60 : 400);
        touches.touchesBegan(0, finger);
        for (int i = 0; i < 40; ++i) {
            finger.y += step / 4;
            touches.touchesMoved(0, finger);
            host->runFrames(3);
            const float y1 = containerOf(wheel, 1)->getPositionY();
            const float y2 = containerOf(wheel, 2)->getPositionY();
            // Either container may be the upper one, hence the absolute value. Exactly one
            // container height between them means they touch without gap or overlap.
            ASSERT_NEAR(std::fabs(y1 - y2), CircleLayer::kContainerHeight, 0.01f) << "step " << step << " move " << i;
            // With the containers touching, it is enough that the lower one starts at or below 30
            // and the upper one ends at or above 645 to fill the window.
            ASSERT_LE(std::min(y1, y2), 30.0f + 1e-3f) << "bottom of the window shown";
            ASSERT_GE(std::max(y1, y2) + CircleLayer::kContainerHeight, 645.0f - 1e-3f) << "top of the window shown";
        }
        touches.touchesEnded(0, finger);
        runSeconds(1.5f);
        ASSERT_NE(frameOnTheLine(wheel), nullptr) << "snapped after a drag of step " << step;
        // Where the wheel stops is left open; what counts is that the frame on the line and the
        // stored character agree.
        EXPECT_EQ(frameOnTheLine(wheel)->getTag(), GameData::sharedGameData()->getNpcId());
    }
}

TEST_F(PeopleMenusTest, WheelOnlyTakesTouchesOnItsContainersAndWhenAllowed)
{
    auto* screen = show(PeopleChooseLayer::create());
    CircleLayer* wheel = screen->getWheel();
    runSeconds(0.6f);
    // Calls the handler directly, as its return value tells whether the wheel claims the touch.
    // Only x differs from the accepted touch below.
    EXPECT_FALSE(wheel->onTouchBegan(engine::Touch::create(1, engine::Vec2(300, 200)))) << "right of the wheel";
    EXPECT_TRUE(wheel->onTouchBegan(engine::Touch::create(1, engine::Vec2(100, 200))));
    wheel->setCanTouch(false);
    // The same point as the accepted touch, so its position cannot be the reason for the refusal.
    EXPECT_FALSE(wheel->onTouchBegan(engine::Touch::create(1, engine::Vec2(100, 200))));
}
