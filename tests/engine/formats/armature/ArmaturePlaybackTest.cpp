/*
 * Drives a playback object through time steps and compares both the pose and the events it
 * reports. The fixture parses one small armature, hands it to the playback and turns each step's
 * events into a single string, so their order and number are checked together. Steps are given in
 * seconds at 60 frames per second, which makes 0.25 equal to 15 frames. Starting a movement
 * changes nothing visible until the next step, even one of zero length.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/formats/armature/ArmatureParser.h"
#include "engine/formats/armature/ArmaturePlayback.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// One bone moving x from 0 to 60 over 60 frames; movement 0 plays once with
// an event at its start and one at frame 30, movement 1 loops with a blend-in.
const char* kDescription = R"({"frameRate": 60, "armatures": [{"name": "probe",
  "bones": [{"name": "b", "x": 100, "displays": ["a.png", "b.png"]}],
  "movements": [
    {"name": "once", "duration": 60, "bones": {"b": [{"frame": 0, "display": 1}, {"frame": 60, "x": 60}]},
     "events": [{"frame": 30, "name": "101"}, {"frame": 0, "name": "100"}]},
    {"name": "cycle", "duration": 20, "loop": true, "blendIn": 10,
     "bones": {"b": [{"frame": 0, "x": -20}, {"frame": 20, "x": -20}]}, "events": [{"frame": 5, "name": "tick"}]}
  ]}]})";

// Writes each event as its kind, a colon, the movement name and a space, so a start followed by a
// frame event reads "start:once frame 100:once ". No events give an empty string.
std::string describe(const std::vector<ArmatureEvent>& events)
{
    std::string out;
    for (const ArmatureEvent& e : events) {
        switch (e.kind) {
        case ArmatureEvent::Kind::Start: out += "start:"; break;
        case ArmatureEvent::Kind::Complete: out += "complete:"; break;
        case ArmatureEvent::Kind::LoopComplete: out += "loop:"; break;
        case ArmatureEvent::Kind::Frame: out += "frame " + e.frameEventName + ":"; break;
        }
        out += e.movementName + " ";
    }
    return out;
}

class ArmaturePlaybackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<RefPtr<ArmatureData>> parsed;
        // A fatal failure here makes the test framework skip the test body, so the tests can rely
        // on the data being set.
        ASSERT_TRUE(armature::parseDescription(kDescription, "probe.ExportJson", parsed));
        data = parsed[0];
        // The playback is given a bare pointer; the fixture's own reference keeps the armature
        // alive.
        playback.setData(data.get());
    }
    void TearDown() override { AutoreleasePool::current().drain(); }

    std::string step(float seconds)
    {
        std::vector<ArmatureEvent> events;
        playback.advance(seconds, events);
        return describe(events);
    }

    // Declared before the playback so that it is destroyed after it.
    RefPtr<ArmatureData> data;
    ArmaturePlayback playback;
};

} // namespace

TEST_F(ArmaturePlaybackTest, ShowsTheSetupPoseUntilPlayedAndTheNewPoseAfterAZeroStep)
{
    EXPECT_FLOAT_EQ(playback.getPose()[0].transform.x, 100);
    EXPECT_EQ(playback.getPose()[0].displayIndex, 0);
    EXPECT_EQ(playback.getCurrentMovementIndex(), -1);
    // With no movement chosen, time passes without any event.
    EXPECT_EQ(step(1), "");

    ASSERT_TRUE(playback.play(0));
    EXPECT_EQ(playback.getPose()[0].displayIndex, 0);  // nothing changes before an advance
    // A zero step is enough to report the start and the event on frame 0.
    EXPECT_EQ(step(0), "start:once frame 100:once ");
    EXPECT_EQ(playback.getPose()[0].displayIndex, 1);
    EXPECT_EQ(playback.getCurrentMovementName(), "once");
}

TEST_F(ArmaturePlaybackTest, ReportsEventsInOrderAndHoldsTheLastFrame)
{
    ASSERT_TRUE(playback.play(0));
    EXPECT_EQ(step(0), "start:once frame 100:once ");
    EXPECT_EQ(step(0.25f), "");
    // 15 frames into a 60-unit move over 60 frames, on top of the rest x of 100.
    EXPECT_NEAR(playback.getPose()[0].transform.x, 115, 1e-3);
    // Lands exactly on frame 30, which counts as reaching its event.
    EXPECT_EQ(step(0.25f), "frame 101:once ");
    // Goes 15 frames past the end: the movement completes once, and x stays at 100 + 60.
    EXPECT_EQ(step(0.75f), "complete:once ");
    EXPECT_TRUE(playback.isComplete());
    EXPECT_NEAR(playback.getPose()[0].transform.x, 160, 1e-3);
    EXPECT_EQ(step(1), "");
}

TEST_F(ArmaturePlaybackTest, StartsAfterTheBlendInAndReportsEachWrapOnce)
{
    ASSERT_TRUE(playback.play(0));
    step(0.5f);  // x at 130
    ASSERT_TRUE(playback.play(1));
    // The interrupted movement reports no completion, and the new one holds back its start until
    // the blend-in is over.
    EXPECT_EQ(step(0), "");
    EXPECT_NEAR(playback.getPose()[0].transform.x, 130, 1e-3);
    EXPECT_EQ(step(5 / 60.0f), "");
    // The target is the rest x of 100 plus the key's -20, that is 80.
    EXPECT_NEAR(playback.getPose()[0].transform.x, 105, 1e-3);  // halfway from 130 to 80
    EXPECT_EQ(step(5 / 60.0f), "start:cycle ");
    EXPECT_NEAR(playback.getPose()[0].transform.x, 80, 1e-3);
    EXPECT_EQ(step(10 / 60.0f), "frame tick:cycle ");
    // From frame 10, 12 more frames reach 22, which wraps to frame 2, short of the event on frame
    // 5.
    EXPECT_EQ(step(12 / 60.0f), "loop:cycle ");
    // A long stall wraps many times but reports it once.
    EXPECT_EQ(step(100), "frame tick:cycle loop:cycle ");
    EXPECT_TRUE(playback.isPlaying());
}

// Blend-in, duration and loop are replaced one by one, and -1 keeps the movement's own value.
TEST_F(ArmaturePlaybackTest, OverridesComeFromTheCallUnlessMinusOne)
{
    struct Case {
        const char* what;
        int blendIn, duration, loop;
        float firstStep;
        const char* firstEvents;
        float secondStep;
        const char* secondEvents;
    };
    // Doubling the duration stretches the events too: frame 5 of 20 becomes frame 10 of 40, so 9
    // frames miss it and 2 more cross it.
    const Case cases[] = {
        {"no blend-in for the loop", 0, -1, -1, 0, "start:cycle ", 20 / 60.0f, "frame tick:cycle loop:cycle "},
        {"doubled duration", 0, 40, -1, 9 / 60.0f, "start:cycle ", 2 / 60.0f, "frame tick:cycle "},
        {"played once", 0, -1, 0, 0, "start:cycle ", 25 / 60.0f, "frame tick:cycle complete:cycle "},
        {"longer blend-in", 30, -1, -1, 29 / 60.0f, "", 1 / 60.0f, "start:cycle "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Playing again replaces whatever the previous case left running.
        ASSERT_TRUE(playback.play(1, c.blendIn, c.duration, c.loop));
        EXPECT_EQ(step(c.firstStep), c.firstEvents);
        EXPECT_EQ(step(c.secondStep), c.secondEvents);
    }
    ASSERT_TRUE(playback.play(0, 0, -1, 1));
    step(0);
    // One step reaches frame 30, wraps at 60 and reports the frame 0 event of the new pass, in
    // that order.
    EXPECT_EQ(step(1), "frame 101:once loop:once frame 100:once ");
}

TEST_F(ArmaturePlaybackTest, AppliesAnEasingOverride)
{
    ASSERT_TRUE(playback.play(0, 0, -1, -1, static_cast<int>(ArmatureEasing::QuadIn)));
    step(0);
    step(0.5f);
    // 0.5 squared is 0.25, and a quarter of 60 is 15.
    EXPECT_NEAR(playback.getPose()[0].transform.x, 115, 1e-3);  // a quarter of the way at half time
    ASSERT_TRUE(playback.play(0, 0, -1, -1, kMovementOwnEasing));
    step(0);
    step(0.5f);
    EXPECT_NEAR(playback.getPose()[0].transform.x, 130, 1e-3);
}

TEST_F(ArmaturePlaybackTest, RefusesAMovementIndexOutOfRange)
{
    std::vector<std::string> lines;
    // The sink refers to a local vector, so it must be put back before the test ends. The checks
    // in between do not return early.
    LogSink previous = setLogSink([&](const std::string& line) { lines.push_back(line); });
    // There are two movements, so 2 is the first index past the end.
    EXPECT_FALSE(playback.play(2));
    EXPECT_FALSE(playback.play(-1));
    setLogSink(previous);
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(step(1), "");
}
