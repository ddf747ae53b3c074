/*
 * Runs each kind of action on a node and checks where it leaves the node, then looks at blinking,
 * jumping, call-backs, percentages and frame animation while they run. An action is started with
 * runAction and advanced by the fixture's frame calls, 1/60 s each, with its first step at elapsed
 * 0. An action of n frames therefore ends on frame n + 1, which is where the frame counts in these
 * tests come from. The animation fixture builds on the plain one and reads the sprite's picture
 * name to see which frame is showing.
 */
#include "../nodes/FrameFixture.h"

#include "engine/actions/Actions.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"

#include <gmock/gmock.h>

#include <functional>

using namespace engine;
using enginetest::FrameFixture;
using ::testing::ElementsAre;

namespace {

class ActionKinds : public FrameFixture {
protected:
    // The node hangs under the root because actions of a node outside the tree do not advance. The
    // root also keeps it alive.
    Node* addNode()
    {
        Node* node = Node::create();
        root->addChild(node);
        return node;
    }
};

// One row of the table: prepare sets the starting state, make builds the action, and check looks
// at the node after the action has ended. The action is built afresh for its row, so no state
// passes between rows.
struct EndStateCase {
    const char* what;
    std::function<Action*()> make;
    std::function<void(Node*)> prepare;
    std::function<void(const Node*)> check;
};

TEST_F(ActionKinds, EachKindReachesItsEndState)
{
    // The tint rows show the clamping: 100 - 255 gives 0 rather than wrapping to 101, and the
    // reversed tint adds 255 to a red of 255 and stays at 255. ScaleBy multiplies, so a mirrored
    // -1 becomes -2 and the node stays mirrored.
    const std::vector<EndStateCase> cases = {
        {"scale to", [] { return ScaleTo::create(0.5f, 1.2f); }, [](Node*) {},
         [](const Node* n) { EXPECT_FLOAT_EQ(n->getScaleX(), 1.2f); EXPECT_FLOAT_EQ(n->getScaleY(), 1.2f); }},
        {"scale by keeps a mirror", [] { return ScaleBy::create(0.5f, 2.0f); }, [](Node* n) { n->setScaleX(-1); },
         [](const Node* n) { EXPECT_FLOAT_EQ(n->getScaleX(), -2.0f); EXPECT_FLOAT_EQ(n->getScaleY(), 2.0f); }},
        {"fade out", [] { return FadeOut::create(0.1f); }, [](Node*) {},
         [](const Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"fade in", [] { return FadeIn::create(0.5f); }, [](Node* n) { n->setOpacity(0); },
         [](const Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"tint by clamps instead of wrapping", [] { return TintBy::create(0.5f, -255, 0, -255); },
         [](Node* n) { n->setColor(Color3B(100, 50, 255)); },
         [](const Node* n) { EXPECT_EQ(n->getColor(), Color3B(0, 50, 0)); }},
        {"tint by reverse from a flashed colour",
         [] { return TintBy::create(0.5f, -255, 0, -255)->reverse(); },
         [](Node* n) { n->setColor(Color3B(255, 0, 0)); },
         [](const Node* n) { EXPECT_EQ(n->getColor(), Color3B(255, 0, 255)); }},
        {"zero-length tint is an instant colour set", [] { return TintTo::create(0, 255, 0, 0); }, [](Node*) {},
         [](const Node* n) { EXPECT_EQ(n->getColor(), Color3B(255, 0, 0)); }},
        {"blink puts the visibility back", [] { return Blink::create(0.5f, 4); }, [](Node*) {},
         [](const Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {"hide", [] { return Hide::create(); }, [](Node*) {}, [](const Node* n) { EXPECT_FALSE(n->isVisible()); }},
        {"jump to lands on its point", [] { return JumpTo::create(0.5f, Vec2(40, 0), 50, 1); },
         [](Node* n) { n->setPosition(10, 0); }, [](const Node* n) { EXPECT_EQ(n->getPosition(), Vec2(40, 0)); }},
        {"Bezier by ends at its relative end", [] {
             // All three points are relative to the start, so from (5, 5) the end (30, 0) lands on
             // (35, 5).
             return BezierBy::create(1.0f, BezierConfig{Vec2(30, 100), Vec2(30, 100), Vec2(30, 0)});
         },
         [](Node* n) { n->setPosition(5, 5); },
         [](const Node* n) { EXPECT_NEAR(n->getPositionX(), 35, 1e-3); EXPECT_NEAR(n->getPositionY(), 5, 1e-3); }},
        {"move by reverse comes back", [] {
             // The reverse of +20 is -20, which brings x back to 0.
             return Sequence::create(MoveBy::create(0.2f, Vec2(20, 0)), MoveBy::create(0.2f, Vec2(20, 0))->reverse());
         },
         [](Node*) {}, [](const Node* n) { EXPECT_NEAR(n->getPositionX(), 0, 1e-3); }},
        {"repeat runs its action that many times", [] { return Repeat::create(MoveBy::create(0.1f, Vec2(1, 0)), 3); },
         [](Node*) {}, [](const Node* n) { EXPECT_NEAR(n->getPositionX(), 3, 1e-3); }},
        {"spawn runs both to their ends", [] {
             // The two parts differ in length: the scale is done after 0.2 s and must hold its
             // value while the move runs on to 0.5 s.
             return Spawn::create(MoveBy::create(0.5f, Vec2(10, 0)), ScaleTo::create(0.2f, 0.8f));
         },
         [](Node*) {}, [](const Node* n) { EXPECT_NEAR(n->getPositionX(), 10, 1e-3); EXPECT_FLOAT_EQ(n->getScale(), 0.8f); }},
    };
    for (const EndStateCase& c : cases) {
        // Names the row in any failure message, since all rows share the same check lines.
        SCOPED_TRACE(c.what);
        Node* node = addNode();
        c.prepare(node);
        Action* action = c.make();
        ASSERT_NE(action, nullptr);
        node->runAction(action);
        // The longest row lasts 1 s and ends on frame 61, so 70 frames finish every one of them.
        frames(70);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        c.check(node);
    }
}

// Two blinks in one second hide the node for about half of the 60 frames, hence 30 with a
// tolerance of 2. The jump is at elapsed 0.5 s on frame 31, the top of its arc, and is back at
// exactly 0 on frame 61.
TEST_F(ActionKinds, BlinkTogglesWhileRunningAndJumpPeaksAtItsHeight)
{
    Node* blinking = addNode();
    blinking->runAction(Blink::create(1.0f, 2));
    int hiddenFrames = 0;
    Node* jumper = addNode();
    jumper->runAction(JumpBy::create(1.0f, Vec2(0, 0), 50, 1));
    float peak = 0;
    for (int i = 0; i < 61; ++i) {
        frame();
        // Sampled after each frame, because the end state alone would show neither the hidden
        // frames nor the peak.
        hiddenFrames += blinking->isVisible() ? 0 : 1;
        peak = std::max(peak, jumper->getPositionY());
    }
    EXPECT_NEAR(hiddenFrames, 30, 2);
    EXPECT_NEAR(peak, 50, 0.1);
    EXPECT_EQ(jumper->getPositionY(), 0);
}

TEST_F(ActionKinds, CallbacksGetTheRunningNodeAndTheirData)
{
    Node* node = addNode();
    int data = 41;
    Node* seenN = nullptr;
    Node* seenND = nullptr;
    void* seenData = nullptr;
    node->runAction(Sequence::create(CallFuncN::create([&](Node* n) { seenN = n; }),
                                     CallFuncND::create([&](Node* n, void* d) { seenND = n; seenData = d; }, &data)));
    // Call-backs take no time, so one frame runs both.
    frame();
    EXPECT_EQ(seenN, node);
    EXPECT_EQ(seenND, node);
    // The pointer itself must come through unchanged; the value behind it is not looked at.
    EXPECT_EQ(seenData, &data);
}

// A bare node with a percentage, so the progress actions can be tested through the PercentageNode
// interface without anything drawn.
class Gauge : public Node, public PercentageNode {
public:
    static Gauge* create()
    {
        // The pool owns the new object until a parent takes it, so a caller that wants to keep it
        // must add it to the tree.
        auto* g = new Gauge();
        g->init();
        g->autorelease();
        return g;
    }
    float getPercentage() const override { return _percentage; }
    void setPercentage(float p) override { _percentage = p; }

private:
    float _percentage = 0;
};

TEST_F(ActionKinds, ProgressActionsSetThePercentageAndTheLastSteppedWins)
{
    Gauge* gauge = Gauge::create();
    root->addChild(gauge);
    gauge->setPercentage(30);
    gauge->runAction(ProgressFromTo::create(0.2f, 30, 50));
    // Seven frames are 0.1 s of elapsed time, half of the action, so the value is between its
    // ends.
    frames(7);
    EXPECT_GT(gauge->getPercentage(), 30);
    EXPECT_LT(gauge->getPercentage(), 50);
    gauge->setPercentage(0);  // does not stop the running action
    // On frame 13 the action reaches 0.2 s and writes its own end value. It works from 30 and 50,
    // not from the current percentage, so the 0 set above leaves no trace.
    frames(6);
    EXPECT_FLOAT_EQ(gauge->getPercentage(), 50);

    gauge->runAction(ProgressTo::create(0.2f, 100));
    // Both actions write the same value each frame in the order they were started, so the second
    // one overwrites the first: 10 remains, not 100.
    gauge->runAction(ProgressFromTo::create(0.2f, 0, 10));
    frames(13);
    EXPECT_FLOAT_EQ(gauge->getPercentage(), 10);

    // On a node without a percentage it logs and does nothing.
    Node* plain = addNode();
    plain->runAction(ProgressTo::create(0.1f, 100));
    // There is nothing to compare here; the test passes by getting through these frames.
    frames(10);
}

// ---- frame animation ---------------------------------------------------------------

class FrameAnimation : public ActionKinds {
protected:
    // Cuts a 64 by 16 sheet into four 16 by 16 frames named f0 to f3. The sprite starts with an 8
    // by 8 picture, so a restored original can be told from a frame by size as well as by name.
    void SetUp() override
    {
        ActionKinds::SetUp();
        sheet = RefPtr<Texture2D>(Texture2D::createPlaceholder(64, 16, "sheet"));
        for (int i = 0; i < 4; ++i) {
            SpriteFrame* f = SpriteFrame::create(sheet.get(), Rect(16.0f * static_cast<float>(i), 0, 16, 16));
            f->setName("f" + std::to_string(i));
            framesOf.push_back(f);
        }
        sprite = Sprite::createWithTexture(Texture2D::createPlaceholder(8, 8, "still"));
        sprite->setPictureName("still.png");
        root->addChild(sprite);
    }

    // All four frames are used, each for the given delay. With restore set, the sprite gets its
    // earlier picture back when the animation ends.
    Animation* animation(float delay, bool restore)
    {
        Animation* a = Animation::createWithSpriteFrames(framesOf, delay);
        a->setRestoreOriginalFrame(restore);
        return a;
    }

    RefPtr<Texture2D> sheet;
    std::vector<SpriteFrame*> framesOf;  // kept alive by the pool until the test ends
    Sprite* sprite = nullptr;
};

TEST_F(FrameAnimation, FrameIShowsFromITimesTheDelayAndTheOriginalComesBack)
{
    Animate* animate = Animate::create(animation(0.1f, true));
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.4f);
    sprite->runAction(animate);
    std::vector<std::string> shown;
    // Entry i is taken at elapsed i/60 s. Entry 6 is at 0.1 s and shows f1, entry 18 at 0.3 s
    // shows f3, and entry 24 is at 0.4 s, the end, where the original returns.
    for (int i = 0; i < 26; ++i) {
        frame();
        shown.push_back(sprite->getPictureName());
    }
    // Frame 1 shows at elapsed 0; each picture holds 6 frames of 1/60 s.
    EXPECT_EQ(shown[0], "f0");
    EXPECT_EQ(shown[5], "f0");
    EXPECT_EQ(shown[6], "f1");
    EXPECT_EQ(shown[18], "f3");
    EXPECT_EQ(shown[24], "still.png") << "restored when it ends";
    // The frames are 16 by 16, so the size has to come back along with the picture.
    EXPECT_EQ(sprite->getContentSize(), Size(8, 8));
}

// A cycle is 4 × 0.1 s, or 24 frames, so new cycles begin at entries 24 and 48. If each restart
// cost a frame, the third cycle would begin at entry 50 and entry 48 would still show f3.
TEST_F(FrameAnimation, UnderRepeatForeverEachCycleRestartsAtTheFirstFrame)
{
    sprite->runAction(RepeatForever::create(Animate::create(animation(0.1f, false))));
    std::vector<std::string> shown;
    for (int i = 0; i < 50; ++i) {
        frame();
        shown.push_back(sprite->getPictureName());
    }
    EXPECT_EQ(shown[23], "f3");
    EXPECT_EQ(shown[24], "f0");
    EXPECT_EQ(shown[48], "f0");
    // Entry 49 is the last one, one frame into the third cycle, so the first frame is still up.
    EXPECT_TRUE(sprite->isFrameDisplayed(framesOf[0]));
}

} // namespace
