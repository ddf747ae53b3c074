/*
 * Runs layers inside the shared director to check their box, touch delivery, back key and colour
 * drawing. The fixture starts an empty scene; tests add layers to it and send input straight to
 * the dispatchers, whose handlers append to one log before the call returns. Most input tests
 * compare the whole log, so a missing, repeated or misplaced delivery fails. The director is a
 * singleton, so it is reset both before and after each test.
 */
#include "engine/nodes/Layer.h"

#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Logs each input call under its name and returns a fixed answer to a touch. It keeps a reference
// to the log, which must therefore outlive it; the fixture's log does, as it is destroyed only
// after TearDown. make() returns an autoreleased layer, so add it to the scene before the next
// main loop step if it is to stay.
class InputLayer : public Layer {
public:
    static InputLayer* make(std::string name, Log& log, bool claims = true)
    {
        auto* layer = new InputLayer(std::move(name), log, claims);
        layer->init();
        layer->autorelease();
        return layer;
    }
    bool onTouchBegan(Touch*) override
    {
        _log.push_back(_name + ":began");
        if (onBegan) onBegan();
        // Reads a member after the hook has run, so the layer must still be alive even if the hook
        // removed it from the tree.
        return _claims;
    }
    void onTouchEnded(Touch*) override { _log.push_back(_name + ":ended"); }
    void keyBackClicked() override
    {
        _log.push_back(_name + ":back");
        if (onBack) onBack();
    }
    std::function<void()> onBack;
    std::function<void()> onBegan;

private:
    InputLayer(std::string name, Log& log, bool claims) : _name(std::move(name)), _log(log), _claims(claims) {}
    std::string _name;
    Log& _log;
    bool _claims;
};

class LayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Director::shared().reset();
        scene = Scene::create();
        Director::shared().runWithScene(scene);
        // The tests expect the scene to be running already when they add layers to it.
        Director::shared().mainLoopStep(1.0f / 60);
    }
    void TearDown() override { Director::shared().reset(); }
    void tap(const Vec2& at = Vec2(10, 10))
    {
        Director::shared().getTouchDispatcher().touchesBegan(0, at);
        Director::shared().getTouchDispatcher().touchesEnded(0, at);
    }
    Scene* scene = nullptr;
    Log log;
};

} // namespace

TEST_F(LayerTest, PositionIsTheLowerLeftCornerAndAFlipKeepsTheBox)
{
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(800, 480));
    layer->setPosition(100, 50);
    EXPECT_EQ(layer->getBoundingBox(), Rect(100, 50, 800, 480));
    layer->setScaleX(-1);
    // The flip turns about the middle, x 500, so the edges at 100 and 900 trade places. About the
    // lower-left corner the box would run from −700 to 100.
    EXPECT_EQ(layer->getBoundingBox(), Rect(100, 50, 800, 480));
}

TEST_F(LayerTest, TouchSwitchRegistersOnlyWhileRunning)
{
    InputLayer* layer = InputLayer::make("layer", log);
    layer->setTouchEnabled(true);
    tap();
    EXPECT_TRUE(log.empty()) << "not on stage yet";

    scene->addChild(layer);
    tap();
    EXPECT_EQ(log, (Log{"layer:began", "layer:ended"}));

    log.clear();
    layer->setTouchEnabled(false);
    tap();
    // Switched on again so that the removal alone has to silence the second tap.
    layer->setTouchEnabled(true);
    layer->removeFromParent();
    tap();
    EXPECT_TRUE(log.empty());
}

TEST_F(LayerTest, SwitchPlusExplicitRegistrationDeliversOnceWithTheExplicitSettings)
{
    InputLayer* below = InputLayer::make("below", log);
    below->setTouchEnabled(true);
    scene->addChild(below);

    InputLayer* dialog = InputLayer::make("dialog", log);
    dialog->setTouchEnabled(true);
    // Registered at priority −1 with swallowing, before the layer enters the scene. Entering with
    // the touch switch on must neither add a second registration nor replace these settings.
    Director::shared().getTouchDispatcher().addTargetedDelegate(dialog, -1, true);
    scene->addChild(dialog);

    tap();
    // One delivery per phase, and the explicit swallowing at -1 kept the
    // touch from the layer below.
    EXPECT_EQ(log, (Log{"dialog:began", "dialog:ended"}));
}

TEST_F(LayerTest, EqualPriorityLayersAreAskedNewestFirstRegardlessOfVisibility)
{
    // Both decline the touch, so the dispatcher goes on to ask the next one and neither hears the
    // end.
    InputLayer* older = InputLayer::make("older", log, false);
    InputLayer* newer = InputLayer::make("newer", log, false);
    older->setTouchEnabled(true);
    newer->setTouchEnabled(true);
    newer->setVisible(false);
    // The z orders run against the expected result: the older layer is in front, yet the newer one
    // is asked first.
    scene->addChild(older, 10);
    scene->addChild(newer, -10);
    tap();
    EXPECT_EQ(log, (Log{"newer:began", "older:began"}));
}

TEST_F(LayerTest, BackKeyReachesEveryRunningLayerThatEnabledIt)
{
    InputLayer* a = InputLayer::make("a", log);
    InputLayer* b = InputLayer::make("b", log);
    InputLayer* off = InputLayer::make("off", log);
    InputLayer* offStage = InputLayer::make("offStage", log);
    a->setKeypadEnabled(true);
    b->setKeypadEnabled(true);
    offStage->setKeypadEnabled(true);
    scene->addChild(a);
    scene->addChild(b);
    scene->addChild(off);

    Director::shared().pause();
    Director::shared().dispatchBackKey();
    EXPECT_EQ(log, (Log{"a:back", "b:back"})) << "also while paused";

    // A handler that removes the next layer: that layer is not called.
    log.clear();
    // Both layers are due when the key is dispatched, so b has to be checked again when its turn
    // comes.
    a->onBack = [&] { b->removeFromParent(); };
    Director::shared().dispatchBackKey();
    EXPECT_EQ(log, (Log{"a:back"}));
}

TEST_F(LayerTest, ColorLayerDrawsOneBlendedRectangleUnlessTransparent)
{
    RecordingRenderer renderer;
    Director::shared().setRenderer(&renderer);
    LayerColor* full = LayerColor::create(Color4B(10, 20, 30, 158));
    EXPECT_EQ(full->getContentSize(), Size(800, 480));
    LayerColor* box = LayerColor::create(Color4B(255, 0, 0, 32), 50, 60);
    box->setPosition(100, 200);
    LayerColor* clear = LayerColor::create(Color4B(128, 128, 128, 0), 135, 615);
    scene->addChild(full);
    scene->addChild(box, 1);
    scene->addChild(clear, 2);

    Director::shared().mainLoopStep(1.0f / 60);
    auto draws = renderer.draws();
    // Two for three layers: the one with alpha 0 draws nothing, though it keeps its size.
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0]->kind, "color");
    EXPECT_EQ(draws[0]->texture, nullptr);
    EXPECT_EQ(draws[0]->vertices[0].color, Color4B(10, 20, 30, 158));
    EXPECT_EQ(draws[0]->bounds(), Rect(0, 0, 800, 480));
    EXPECT_EQ(draws[1]->bounds(), Rect(100, 200, 50, 60));
    EXPECT_EQ(draws[1]->vertices[3].color, Color4B(255, 0, 0, 32));
    EXPECT_EQ(clear->getContentSize(), Size(135, 615));

    // Opacity changes later reach the drawn colour.
    box->setOpacity(0);
    full->setColor(Color3B(1, 2, 3));
    Director::shared().mainLoopStep(1.0f / 60);
    draws = renderer.draws();
    ASSERT_EQ(draws.size(), 1u);
    // setColor replaces red, green and blue only; alpha 158 remains from creation.
    EXPECT_EQ(draws[0]->vertices[0].color, Color4B(1, 2, 3, 158));
    // The director holds the address of a local, so it has to let go before the renderer is
    // destroyed.
    Director::shared().setRenderer(nullptr);
}

TEST_F(LayerTest, ColorLayerOnTopDoesNotBlockTouches)
{
    InputLayer* controls = InputLayer::make("controls", log);
    controls->setTouchEnabled(true);
    scene->addChild(controls);
    // Covers the whole screen in front of the controls, but its touch switch was never turned on.
    scene->addChild(LayerColor::create(Color4B(0, 0, 0, 170)), 100);
    tap();
    EXPECT_EQ(log, (Log{"controls:began", "controls:ended"}));
}

TEST_F(LayerTest, LayerRemovedInsideItsOwnTouchHandlerSurvivesAndHearsNoMore)
{
    InputLayer* dialog = InputLayer::make("dialog", log);
    InputLayer* below = InputLayer::make("below", log);
    below->setTouchEnabled(true);
    dialog->setTouchEnabled(true);
    scene->addChild(below);
    scene->addChild(dialog);
    Director::shared().mainLoopStep(1.0f / 60);  // only the tree holds the layers now
    // With the pool drained, removal drops the tree's hold while this very function, a member of
    // the layer, is still running; the isRunning() call after it needs the layer alive.
    dialog->onBegan = [&] {
        dialog->removeFromParent();
        log.push_back(std::string("running=") + (dialog->isRunning() ? "yes" : "no"));
    };
    tap();
    // The dialog returns true, yet its claim lapses with the removal: it gets no end, and the
    // layer below receives the full tap.
    EXPECT_EQ(log, (Log{"dialog:began", "running=no", "below:began", "below:ended"}));
    tap();
    EXPECT_EQ(log.back(), "below:ended");
    // Only the layer below is still registered.
    EXPECT_EQ(Director::shared().getTouchDispatcher().delegateCount(), 1u);
}
