/*
 * Verifies when node timers, per-frame updates and actions run, by stepping frames and noting the
 * frame number or a count at each call. Timers belong to a node and are identified by a text key
 * or a member function, so scheduling the same key again changes the existing timer. They advance
 * only while their node is in the running tree, which is why most tests first add the node to the
 * fixture's root.
 */
#include "../nodes/FrameFixture.h"

#include "engine/actions/Actions.h"

#include <gmock/gmock.h>

using namespace engine;
using enginetest::FrameFixture;
using enginetest::kFrame;
using enginetest::TracingNode;
using ::testing::ElementsAre;

namespace {

class SchedulerTest : public FrameFixture {};

TEST_F(SchedulerTest, OneSecondIntervalFiresTenTimesInSixHundredFramesAndOnceInALongFrame)
{
    Node* node = Node::create();
    root->addChild(node);
    std::vector<int> fireFrames;
    std::vector<float> received;
    int frameNo = 0;
    node->schedule(
        [&](float elapsed) {
            // The frame number is captured by reference, so it holds the loop's current value when
            // the timer fires.
            fireFrames.push_back(frameNo);
            received.push_back(elapsed);
        },
        "clock", 1.0f);
    for (frameNo = 1; frameNo <= 600; ++frameNo) {
        frame();
    }
    // At 60 frames to the second a one-second timer fires on each sixtieth frame, with no drift
    // over ten seconds.
    EXPECT_THAT(fireFrames, ElementsAre(60, 120, 180, 240, 300, 360, 420, 480, 540, 600));
    EXPECT_NEAR(received.front(), 1.0f, 1e-3);

    // A 3.5 s frame: one call with the whole time, no catch-up, no carry.
    fireFrames.clear();
    received.clear();
    frame(3.5f);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_FLOAT_EQ(received[0], 3.5f);
    // Had the half second left over from 3.5 been carried on, the timer would have fired after
    // about 30 of these frames.
    frames(59);
    EXPECT_EQ(received.size(), 1u) << "the remainder was dropped";
    frame();
    EXPECT_EQ(received.size(), 2u);
}

TEST_F(SchedulerTest, ReschedulingUpdatesTheIntervalKeepsTheTimeAndNeverDuplicates)
{
    Node* node = Node::create();
    root->addChild(node);
    int fired = 0;
    auto tick = [&](float) { ++fired; };
    node->schedule(tick, "jump", 1.0f);
    frames(30);
    // Restarting the clock here would put the next call 60 frames away, and the check after 30
    // more frames would see none.
    node->schedule(tick, "jump", 1.0f);  // half-way: keeps its 0.5 s
    node->schedule(tick, "jump", 1.0f);
    EXPECT_EQ(Scheduler::shared().timerCount(), 1u);
    frames(30);
    EXPECT_EQ(fired, 1);

    node->schedule(tick, "jump", 0);  // now every frame, once per frame
    frames(3);
    // One earlier call plus one for each of the three frames.
    EXPECT_EQ(fired, 4);
}

TEST_F(SchedulerTest, RepeatAndDelayAndUnscheduleFromInsideTheCallback)
{
    Node* node = Node::create();
    root->addChild(node);
    std::vector<int> at;
    int frameNo = 0;
    // Fires after 0.5 s, then every 0.25 s, 1 + 2 times in all.
    node->schedule([&](float) { at.push_back(frameNo); }, "limited", 0.25f, 2, 0.5f);
    int selfStopping = 0;
    node->schedule(
        [&](float) {
            if (++selfStopping == 3) {
                // The timer removes itself while its own callback is running; the scheduler must
                // finish the tick and not call it again.
                node->unschedule("self");
            }
        },
        "self");
    for (frameNo = 1; frameNo <= 120; ++frameNo) {
        frame();
    }
    EXPECT_THAT(at, ElementsAre(30, 45, 60));
    EXPECT_EQ(selfStopping, 3);
    EXPECT_EQ(Scheduler::shared().timerCount(), 0u);
    node->unschedule("never scheduled");  // no-op
}

TEST_F(SchedulerTest, ActionsRunBeforeUpdatesWhichRunBeforeTimers)
{
    auto& log = trace;
    TracingNode* node = TracingNode::create("node", &log);
    root->addChild(node);
    // Drops what was traced while the node joined the tree, so only the order within the frame is
    // compared.
    log.clear();
    node->schedule([&](float) { log.push_back("timer"); }, "t");
    node->scheduleUpdate();
    node->runAction(CallFunc::create([&] { log.push_back("action"); }));
    frame();
    EXPECT_THAT(log, ElementsAre("action", "update node", "timer"));
}

TEST_F(SchedulerTest, WhatIsScheduledDuringATickFirstRunsOnTheNext)
{
    Node* node = Node::create();
    root->addChild(node);
    int late = 0;
    // The repeat count of 0 means a single call, so the inner timer is not scheduled again on the
    // second frame.
    node->schedule(
        [&](float) {
            node->schedule([&](float) { ++late; }, "late");
        },
        "first", 0, 0);  // once
    frame();
    EXPECT_EQ(late, 0);
    frame();
    EXPECT_EQ(late, 1);
}

TEST_F(SchedulerTest, TimersWaitForEnterPauseOnExitAndGoOnCleanup)
{
    Node* node = Node::create();
    // The node has no parent yet, so the test's own reference must keep it alive through the
    // frames before it joins.
    node->retain();
    int fired = 0;
    node->schedule([&](float) { ++fired; }, "t");  // scheduled before joining the tree
    frames(3);
    EXPECT_EQ(fired, 0);
    root->addChild(node);
    frames(2);
    EXPECT_EQ(fired, 2);
    node->onExit();
    frames(2);
    EXPECT_EQ(fired, 2);
    node->onEnter();
    // The node is entered again but its timers are gone, so the unchanged count comes from cleanup
    // and not from the exit.
    node->cleanup();
    frames(2);
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(node->isScheduled("t"));
    root->removeChild(node);
    node->release();
}

// Has two methods with the same signature, so timers can be told apart only by which method they
// name.
class Player : public Node {
public:
    static Player* create()
    {
        auto* p = new Player();
        p->init();
        p->autorelease();
        return p;
    }
    void jumpUpdate(float) { ++jumps; }
    void hurtUpdate(float) { ++hurts; }
    int jumps = 0;
    int hurts = 0;
};

TEST_F(SchedulerTest, MemberFunctionTimersAreKeyedByTheMethod)
{
    Player* player = Player::create();
    root->addChild(player);
    player->schedule(&Player::jumpUpdate);
    player->schedule(&Player::jumpUpdate);  // no duplicate
    // 0.1 s is six frames, so this timer fires once while the per-frame one fires six times.
    player->schedule(&Player::hurtUpdate, 0.1f);
    frames(6);
    EXPECT_EQ(player->jumps, 6);
    EXPECT_EQ(player->hurts, 1);
    EXPECT_TRUE(player->isScheduled(&Player::jumpUpdate));
    // Stops just the one method's timer; the other must stay scheduled.
    player->unschedule(&Player::jumpUpdate);
    frames(1);
    EXPECT_EQ(player->jumps, 6);
    EXPECT_TRUE(player->isScheduled(&Player::hurtUpdate));
}

} // namespace
