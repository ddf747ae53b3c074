/*
 * Pins down on which frame actions step, finish and hand over, and what happens when they are
 * stopped from inside a step. Each test starts actions on nodes under the fixture's root and
 * advances time by whole frames of 1/60 s. The first step has elapsed 0, so an action of n frames
 * finishes on frame n + 1. Call-backs write frame numbers or words into local variables, which the
 * tests then compare with the expected order.
 */
#include "../nodes/FrameFixture.h"

#include "engine/actions/Actions.h"

#include <gmock/gmock.h>

using namespace engine;
using enginetest::FrameFixture;
using enginetest::TracingNode;
using ::testing::ElementsAre;

namespace {

class ActionTiming : public FrameFixture {};

TEST_F(ActionTiming, AOneSecondMoveLandsExactlyOnItsTargetSixtyFramesAfterItsFirstStep)
{
    Node* node = Node::create();
    node->setPosition(10, 20);
    root->addChild(node);
    node->runAction(MoveTo::create(1.0f, Vec2(130, -40)));
    EXPECT_EQ(node->getPosition(), Vec2(10, 20)) << "nothing runs inside runAction";

    frame();  // first step: elapsed 0
    EXPECT_EQ(node->getPosition(), Vec2(10, 20));
    // After 60 frames only 59/60 s has elapsed, so the move must still be short of its target and
    // running.
    frames(59);
    EXPECT_NE(node->getPosition(), Vec2(130, -40));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frame();
    // Compared exactly: the last step has to land on the target itself, with no rounding left over
    // from the steps before.
    EXPECT_EQ(node->getPosition(), Vec2(130, -40));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, SequenceCallbackFiresOnTheFrameItsTimingImplies)
{
    // First step at elapsed 0, so a 0.5 s delay has run out on frame 31.
    Node* node = Node::create();
    root->addChild(node);
    int firedOn = 0;
    int frameNo = 0;
    // The call-back reads the loop's frame counter by reference, so it records the frame in which
    // it runs, not the one in which it was made.
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { firedOn = frameNo; })));
    // A leading call-back runs on the first step.
    int leadingOn = 0;
    node->runAction(Sequence::create(CallFunc::create([&] { leadingOn = frameNo; }), DelayTime::create(1)));
    for (frameNo = 1; frameNo <= 40; ++frameNo) {
        frame();
    }
    EXPECT_EQ(firedOn, 31);
    EXPECT_EQ(leadingOn, 1);
}

TEST_F(ActionTiming, CallbackBetweenTwoWaitsFiresOnTheFrameItsWaitRunsOut)
{
    // Frame sums fall just short of whole seconds (60 × 1/60.f < 1), so the
    // hand-over inside a sequence needs the same slack as an action's end;
    // finite repeats likewise.
    struct Case { float wait; int frame; };
    // The expected frame is wait × 60 + 1, for example 0.2 × 60 + 1 = 13. The long waits are there
    // because the rounding error of the summed frame times differs with the length.
    for (const Case c : {Case{0.2f, 13}, Case{1.0f, 61}, Case{2.0f, 121}, Case{4.0f, 241}}) {
        Node* node = Node::create();
        root->addChild(node);
        int frameNo = 0;
        int firedOn = 0;
        std::vector<int> repeatsOn;
        node->runAction(Sequence::create(DelayTime::create(c.wait), CallFunc::create([&] { firedOn = frameNo; }),
                                         DelayTime::create(0.5f)));
        // The second round starts on the frame the first one ends, so the opening step at elapsed
        // 0 is counted only once: for 0.2 s the call-backs come on frames 13 and 25, which is 2 ×
        // 13 - 1.
        node->runAction(Repeat::create(
            Sequence::create(DelayTime::create(c.wait), CallFunc::create([&] { repeatsOn.push_back(frameNo); })), 2));
        for (frameNo = 1; frameNo <= 2 * c.frame; ++frameNo) {
            frame();
        }
        EXPECT_EQ(firedOn, c.frame) << c.wait;
        EXPECT_THAT(repeatsOn, ElementsAre(c.frame, 2 * c.frame - 1)) << c.wait;
        // The trailing 0.5 s wait can still be running: with a 0.2 s wait the sequence needs 43
        // frames and the loop gives 26. The node leaves the tree before the local variables its
        // call-backs refer to go out of scope.
        node->removeFromParent();
    }
}

TEST_F(ActionTiming, AnActionStartedInAnUpdateActsNextFrameBeforeThatFramesUpdates)
{
    auto& log = trace;
    TracingNode* node = TracingNode::create("node", &log);
    root->addChild(node);
    node->scheduleUpdate();
    frame();
    node->runAction(Sequence::create(CallFunc::create([&] { log.push_back("step"); }), DelayTime::create(1)));
    // Drops what the first frame logged, so only the frame after runAction is compared.
    log.clear();
    frame();
    // The action's step comes before the node's update within the same frame.
    EXPECT_THAT(log, ElementsAre("step", "update node"));
}

// Each action adds its change since the last step instead of writing an absolute position, so
// moves from several sources add up. X gets 60 from one action and 1 from each of 61 frames, 121
// in all; y keeps 30, because the jump ends where it began.
TEST_F(ActionTiming, PositionActionsStackWithEachOtherAndWithDirectMoves)
{
    Node* node = Node::create();
    root->addChild(node);
    node->runAction(MoveBy::create(1, Vec2(60, 0)));
    node->runAction(MoveBy::create(1, Vec2(0, 30)));
    node->runAction(JumpBy::create(1, Vec2(0, 0), 50, 2));
    for (int i = 0; i < 61; ++i) {
        frame();
        node->setPositionX(node->getPositionX() + 1);  // game code moving it each frame
    }
    EXPECT_NEAR(node->getPositionX(), 60 + 61, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 30, 1e-3);

    // A "to" action takes its change from where it starts.
    node->setPosition(0, 0);
    // The change is fixed at the start as (100, 0), so the MoveBy running beside it can still add
    // its 10 to y.
    node->runAction(MoveTo::create(0.5f, Vec2(100, 0)));
    node->runAction(MoveBy::create(0.5f, Vec2(0, 10)));
    frames(31);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 10, 1e-3);
}

TEST_F(ActionTiming, ActionStoppedInsideItsOwnStepFinishesThatStep)
{
    // The missile: move, a call-back that removes the node with cleanup, then
    // the end call-back, which must still run.
    Node* missile = Node::create();
    root->addChild(missile);
    std::vector<std::string> log;
    missile->runAction(Sequence::create(MoveBy::create(0.2f, Vec2(100, 0)), CallFuncN::create([&](Node* n) {
                                            log.push_back("remove");
                                            n->removeFromParentAndCleanup(true);
                                        }),
                                        CallFunc::create([&] { log.push_back("end"); })));
    // A second sequence on the same node is stopped by that cleanup.
    missile->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { log.push_back("late"); })));
    // Runs well past frame 31, where "late" would have been logged had the second sequence
    // survived the cleanup.
    frames(60);
    EXPECT_THAT(log, ElementsAre("remove", "end"));

    // A repeating effect that removes itself at the end of a cycle finishes
    // that cycle but starts no other: its leading call-back does not run again.
    Node* effect = Node::create();
    root->addChild(effect);
    log.clear();
    effect->runAction(RepeatForever::create(Sequence::create(
        CallFunc::create([&] { log.push_back("cycle"); }), DelayTime::create(0.1f), CallFuncN::create([&](Node* n) {
            log.push_back("remove");
            n->removeFromParentAndCleanup(true);
        }))));
    // Enough for several cycles of 0.1 s, so a restarted effect would show up as a second "cycle".
    frames(30);
    EXPECT_THAT(log, ElementsAre("cycle", "remove"));
}

// The waits are 0, 0.1 and 0.2 s, so the first sequence removes the box on frame 1. The cleanup
// must reach down to the child that runs the actions, or the other two would fire on frames 7 and
// 13 and the count would be 3.
TEST_F(ActionTiming, FirstSequenceRemovingTheParentStopsTheOthersOnTheChild)
{
    Node* box = Node::create();
    Node* picture = Node::create();
    box->addChild(picture);
    root->addChild(box);
    int removals = 0;
    for (int i = 0; i < 3; ++i) {
        picture->runAction(Sequence::create(DelayTime::create(0.1f * static_cast<float>(i)),
                                            CallFuncN::create([&](Node* n) {
                                                ++removals;
                                                n->getParent()->removeFromParentAndCleanup(true);
                                            })));
    }
    frames(30);
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

TEST_F(ActionTiming, StoppingByNodeTagAndActionLeavesOtherNodesAlone)
{
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    root->addChild(parent);
    Action* aura = parent->runAction(RepeatForever::create(DelayTime::create(1)));
    Action* tagged = parent->runAction(DelayTime::create(1));
    // Set after the action was started, so the lookup has to go by the tag it has now.
    tagged->setTag(7);
    child->runAction(DelayTime::create(1));
    EXPECT_EQ(parent->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(parent->getActionByTag(7), tagged);
    EXPECT_EQ(parent->getActionByTag(8), nullptr);

    parent->stopActionByTag(7);
    EXPECT_EQ(parent->getNumberOfRunningActions(), 1u);
    parent->stopAction(aura);
    // Gives stopAllActions something to stop, since the two earlier actions are already gone.
    parent->runAction(DelayTime::create(1));
    parent->stopAllActions();
    EXPECT_EQ(parent->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(child->getNumberOfRunningActions(), 1u) << "children keep theirs";
}

TEST_F(ActionTiming, ManyIdenticalSequencesRunSideBySideInStartOrder)
{
    Node* grenade = Node::create();
    root->addChild(grenade);
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) {
        // Every sequence runs out on frame 7, so only the order in which they were started decides
        // the order of the call-backs. The index is captured by value to tell them apart.
        grenade->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&order, i] { order.push_back(i); })));
    }
    frames(7);
    EXPECT_THAT(order, ElementsAre(0, 1, 2, 3, 4));
}

TEST_F(ActionTiming, ActionsOfANodeOutsideTheTreeWaitUntilItEnters)
{
    Node* node = Node::create();
    // Outside the tree no parent holds the node, so the test keeps a reference of its own while
    // frames pass and gives it back at the end.
    node->retain();
    // A move of zero length is complete on its first step, so one frame in the tree is enough to
    // show it.
    node->runAction(MoveBy::create(0, Vec2(5, 0)));
    frames(3);
    EXPECT_EQ(node->getPositionX(), 0);
    root->addChild(node);
    frame();
    EXPECT_EQ(node->getPositionX(), 5);
    root->removeChild(node);
    node->release();
}

} // namespace
