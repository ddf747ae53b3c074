/*
 * Steps the shared Director by hand, one frame at a time, and checks scene switching, pausing,
 * frame times, coordinate conversion, shutdown and graphics rebuilds. Scene requests are queued
 * and carried out by the next frame, so tests look at the trace both before and after a call to
 * frame(). Tracing scenes write their life cycle into the fixture's log, which makes the order of
 * exit, cleanup, destruction and enter comparable as a plain list. The Director is reset around
 * each test because its state is process-wide.
 */
#include "engine/core/Director.h"

#include "engine/actions/Action.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/NotificationCenter.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/render/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Records enter, exit, cleanup and destruction as text. Enter and exit also note which scene the
// Director reports as running at that moment, so the log shows whether the switch has happened
// yet. The log is held by reference and must outlive the scene.
class TracingScene : public Scene {
public:
    static TracingScene* make(std::string name, Log& log)
    {
        auto* scene = new TracingScene(std::move(name), log);
        scene->init();
        // The pool owns the creating reference, so the scene's destruction is logged once both the
        // Director and the pool have let go.
        scene->autorelease();
        return scene;
    }
    ~TracingScene() override { _log.push_back(_name + ":destroyed"); }
    void onEnter() override
    {
        _log.push_back(_name + ":enter running=" + runningName());
        Scene::onEnter();
    }
    void onExit() override
    {
        _log.push_back(_name + ":exit running=" + runningName());
        Scene::onExit();
    }
    void cleanup() override
    {
        _log.push_back(_name + ":cleanup");
        Scene::cleanup();
    }

private:
    TracingScene(std::string name, Log& log) : _name(std::move(name)), _log(log) {}
    std::string runningName() const
    {
        // Gives null both when no scene runs and when the running scene is not a tracing one;
        // either reads as "none".
        auto* running = dynamic_cast<TracingScene*>(Director::shared().getRunningScene());
        return running ? running->_name : "none";
    }
    std::string _name;
    Log& _log;
};

// Counts its steps and never finishes.
class CountingAction : public Action {
public:
    static CountingAction* make(int& steps)
    {
        auto* action = new CountingAction(steps);
        action->autorelease();
        return action;
    }
    // A clone counts into the same variable as its source.
    Action* clone() const override { return make(_steps); }
    bool isDone() const override { return false; }
    void step(float) override { ++_steps; }

private:
    explicit CountingAction(int& steps) : _steps(steps) {}
    int& _steps;
};

// Counts touches and back keys that reach it. Claiming the touch by returning true does not matter
// to the count.
class TouchLayer : public Layer {
public:
    ENGINE_CREATE_FUNC(TouchLayer)
    bool onTouchBegan(Touch*) override { ++touches; return true; }
    void keyBackClicked() override { ++backKeys; }
    int touches = 0;
    int backKeys = 0;
};

class DirectorTest : public ::testing::Test {
protected:
    // Clears what an earlier test may have left in the singleton; TearDown does the same for the
    // next one.
    void SetUp() override { Director::shared().reset(); }
    void TearDown() override { Director::shared().reset(); }
    static void frame(float dt = 1.0f / 60) { Director::shared().mainLoopStep(dt); }
    Director& director = Director::shared();
    Log log;  // outlives TearDown, which tears the scenes down
};

} // namespace

TEST_F(DirectorTest, FirstSceneEntersOnTheFirstFrame)
{
    director.runWithScene(TracingScene::make("first", log));
    director.setDesignResolutionSize(800, 480);
    // Neither the request nor a change of resolution may enter the scene early.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(director.getRunningScene(), nullptr);
    frame();
    EXPECT_EQ(log, (Log{"first:enter running=first"}));
    EXPECT_EQ(director.getTotalFrames(), 1u);
}

TEST_F(DirectorTest, ReplacementExitsCleansAndReleasesTheOldSceneBeforeTheNewEnters)
{
    director.runWithScene(TracingScene::make("old", log));
    frame();
    log.clear();

    director.replaceScene(TracingScene::make("new", log));
    EXPECT_TRUE(log.empty()) << "the switch waits for the next frame";
    frame();
    EXPECT_EQ(log, (Log{"old:exit running=old", "old:cleanup", "old:destroyed", "new:enter running=new"}));
}

TEST_F(DirectorTest, SecondRequestBeforeTheSwitchReplacesThePendingScene)
{
    director.runWithScene(TracingScene::make("old", log));
    frame();
    log.clear();

    director.replaceScene(TracingScene::make("first", log));
    director.replaceScene(TracingScene::make("second", log));
    frame();
    // The displaced scene never entered, so it gets a cleanup but no exit, and that already at the
    // second request. Its destruction comes last because the autorelease pool holds it until the
    // end of the frame.
    EXPECT_EQ(log, (Log{"first:cleanup", "old:exit running=old", "old:cleanup", "old:destroyed",
                        "second:enter running=second", "first:destroyed"}));
}

TEST_F(DirectorTest, PauseFreezesTheTickButNotInputDrawingOrReplacement)
{
    TracingScene* scene = TracingScene::make("battle", log);
    TouchLayer* layer = TouchLayer::create();
    layer->setTouchEnabled(true);
    layer->setKeypadEnabled(true);
    scene->addChild(layer);
    LayerColor* veil = LayerColor::create(Color4B(0, 0, 0, 128));
    scene->addChild(veil);
    int timerCalls = 0;
    int actionSteps = 0;
    // No interval is given, so the timer fires on each unpaused frame.
    layer->schedule([&](float) { ++timerCalls; }, "timer");
    veil->runAction(CountingAction::make(actionSteps));
    RecordingRenderer renderer;
    director.setRenderer(&renderer);
    director.runWithScene(scene);
    frame();
    frame();
    // Baselines taken after two running frames; checking that they are above zero keeps the paused
    // comparison from passing on timers that never ran.
    const int timersBefore = timerCalls, stepsBefore = actionSteps;
    EXPECT_GT(timersBefore, 0);
    EXPECT_GT(stepsBefore, 0);

    director.pause();
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(timerCalls, timersBefore);
    EXPECT_EQ(actionSteps, stepsBefore);
    // Twelve frames have been stepped, yet one draw is expected: the recording covers a single
    // frame.
    EXPECT_EQ(renderer.draws("color").size(), 1u) << "drawing goes on while paused";

    director.getTouchDispatcher().touchesBegan(0, Vec2(10, 10));
    director.getTouchDispatcher().touchesEnded(0, Vec2(10, 10));
    director.dispatchBackKey();
    EXPECT_EQ(layer->touches, 1);
    EXPECT_EQ(layer->backKeys, 1);

    log.clear();
    director.replaceScene(TracingScene::make("menu", log));
    frame();
    EXPECT_EQ(log, (Log{"battle:exit running=battle", "battle:cleanup", "battle:destroyed",
                        "menu:enter running=menu"}));
    // Switching scenes does not lift the pause; that takes a call to resume().
    EXPECT_TRUE(director.isPaused());
}

TEST_F(DirectorTest, NoTimeStepSpikeAfterResumeOrStartAnimation)
{
    director.runWithScene(Scene::create());
    frame();
    std::vector<float> seen;
    director.getRunningScene()->schedule([&](float dt) { seen.push_back(dt); }, "every-frame");

    director.pause();
    // Adds nothing to the list, as timers do not run while paused.
    frame(30.0f);
    director.resume();
    frame(30.0f);  // what the clock says after half a minute paused
    director.stopAnimation();
    director.startAnimation();
    // After startAnimation() the 600 seconds are replaced by one frame interval, as the 30 seconds
    // were after resume(). The frame that follows passes its 0.02 through unchanged, which makes
    // three values in all.
    frame(600.0f);
    frame(0.02f);

    const float interval = 1.0f / 60;
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FLOAT_EQ(seen[0], interval);
    EXPECT_FLOAT_EQ(seen[1], interval);
    EXPECT_FLOAT_EQ(seen[2], 0.02f);
}

TEST_F(DirectorTest, EndFromAnotherThreadTearsDownOnTheNextFrame)
{
    director.runWithScene(TracingScene::make("only", log));
    frame();
    log.clear();

    // Joining first makes sure end() has returned, so the empty log shows that it only left a
    // request for the main thread.
    std::thread([] { Director::shared().end(); }).join();
    EXPECT_TRUE(log.empty()) << "nothing happens off the main thread";
    frame();
    EXPECT_EQ(log, (Log{"only:exit running=only", "only:cleanup", "only:destroyed"}));
    EXPECT_TRUE(director.hasEnded());
    EXPECT_EQ(director.getRunningScene(), nullptr);
}

TEST_F(DirectorTest, ExactFitScalesEachAxisAndFlipsY)
{
    director.setFrameSize(1600, 720);
    director.setDesignResolutionSize(800, 480);
    EXPECT_EQ(director.getWinSize(), Size(800, 480));
    EXPECT_EQ(director.getVisibleSize(), Size(800, 480));
    // Each axis has its own factor: 1600 / 800 is 2 and 720 / 480 is 1.5.
    EXPECT_FLOAT_EQ(director.getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(director.getScaleY(), 1.5f);

    // Pixels count down from the top and design points up from the bottom: pixel (100, 600) gives
    // x = 100 / 2 = 50 and y = 480 - 600 / 1.5 = 80.
    const struct {
        Vec2 pixel;
        Vec2 design;
    } cases[] = {{{0, 0}, {0, 480}}, {{1600, 720}, {800, 0}}, {{800, 360}, {400, 240}}, {{100, 600}, {50, 80}}};
    for (const auto& c : cases) {
        EXPECT_TRUE(director.convertToDesign(c.pixel).fuzzyEquals(c.design, 1e-4f))
            << c.pixel.x << "," << c.pixel.y;
    }
    EXPECT_EQ(director.convertDesignRectToPixels(Rect(0, 0, 400, 480)), Rect(0, 0, 800, 720));

    // Touches from the platform arrive in pixels and reach handlers in design points.
    struct Where : TouchDelegate {
        Vec2 at;
        // The position is noted even though the touch is then declined.
        bool onTouchBegan(Touch* t) override { at = t->getLocation(); return false; }
    } where;
    director.getTouchDispatcher().addTargetedDelegate(&where, 0, false);
    director.touchesBeganInPixels(0, Vec2(100, 600));
    director.touchesEndedInPixels(0, Vec2(100, 600));
    EXPECT_TRUE(where.at.fuzzyEquals(Vec2(50, 80), 1e-4f));
    // The delegate is a local object, so the dispatcher must forget it before the test returns.
    director.getTouchDispatcher().removeDelegate(&where);
}

TEST_F(DirectorTest, FrameDrainsTheAutoreleasePool)
{
    director.runWithScene(Scene::create());
    // The result is dropped on purpose: the node exists only as something for the pool to hold.
    Node::create();
    EXPECT_GT(AutoreleasePool::current().size(), 0u);
    frame();
    EXPECT_EQ(AutoreleasePool::current().size(), 0u);
}

TEST_F(DirectorTest, GraphicsContextRebuildPostsComingToForeground)
{
    int posted = 0;
    NotificationCenter::shared().addObserver(this, "event_come_to_foreground", [&](Ref*) { ++posted; });
    director.recreateGraphicsContext();
    // The callback refers to the local counter, so it has to go before the test ends.
    NotificationCenter::shared().removeAllObservers(this);
    EXPECT_EQ(posted, 1);
}
