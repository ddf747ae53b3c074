/*
 * These tests run the demo application without a window through HeadlessHost and read the outcome
 * from the shared Director and the host's renderer. The host is launched first, then driven by a
 * frame count or a script, and finally shut down. Because the Director is shared state, the
 * fixture resets it before and after each test.
 */
#include "engine/host/HeadlessHost.h"

#include "engine/core/Director.h"
#include "engine/host/DemoApplication.h"
#include "engine/nodes/Scene.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace engine;

namespace {

class HeadlessHostTest : public ::testing::Test {
protected:
    void SetUp() override { Director::shared().reset(); }
    void TearDown() override { Director::shared().reset(); }
};

} // namespace

TEST_F(HeadlessHostTest, RunsTheDemoAndDrawsIt)
{
    DemoApplication app;
    std::ostringstream out;
    HeadlessHost host(app, out);
    ASSERT_TRUE(host.launch());
    host.runFrames(30);
    // Exactly 30, so launching must not count any frames of its own.
    EXPECT_EQ(Director::shared().getTotalFrames(), 30u);
    ASSERT_NE(Director::shared().getRunningScene(), nullptr);
    EXPECT_FALSE(host.renderer().draws("color").empty());
    host.shutdown();
    EXPECT_TRUE(Director::shared().hasEnded());
}

TEST_F(HeadlessHostTest, BackgroundStopsSteppingAndBackKeyEndsTheScript)
{
    DemoApplication app;
    std::ostringstream out, errors;
    HeadlessHost host(app, out);
    ASSERT_TRUE(host.launch());
    ScriptDriver driver;
    std::istringstream script(
        "frames 5\n"
        "background\n"
        "frames 100\n"
        "foreground\n"
        "frames 5\n"
        "key back\n"
        "frames 1\n"
        "this line is never read\n");
    // Reading the last line would be a script error, so the good status also proves that the run
    // stopped there.
    EXPECT_EQ(host.runScript(script, driver, errors), ScriptDriver::kExitOk) << errors.str();
    // 10 frames stepped; the 100 in the background were not; the demo ends on back.
    EXPECT_EQ(Director::shared().getTotalFrames(), 10u);
    EXPECT_TRUE(Director::shared().isEndRequested());
    host.shutdown();
    EXPECT_EQ(Director::shared().getRunningScene(), nullptr);
}
