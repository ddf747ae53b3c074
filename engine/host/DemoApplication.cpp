/*
 * Supplies a small application: a scene with one layer that animates a square and reacts to
 * touches and the back key. applicationDidFinishLaunching sets up the shared Director, builds the
 * scene and runs it; after that the repeating actions and the input callbacks do the work. The
 * background and foreground callbacks stop and restart the director's animation.
 */
#include "engine/host/DemoApplication.h"

#include "engine/actions/MoveActions.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/TimingActions.h"
#include "engine/core/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"

namespace engine {

namespace {

// Differs from tags 1 to 3, which init gives the backdrop, the ground and the veil.
constexpr int kMoverTag = 10;

// Slides a small square back and forth across the screen and flashes it when
// touched, so a script can see both time and input at work.
class DemoLayer : public Layer {
public:
    ENGINE_CREATE_FUNC(DemoLayer)

    bool init() override
    {
        if (!Layer::init()) return false;
        const Size win = Director::shared().getWinSize();
        addChild(LayerColor::create(Color4B(30, 40, 60, 255)), -1, 1);
        LayerColor* ground = LayerColor::create(Color4B(70, 110, 60, 255), win.width, 80);
        addChild(ground, 0, 2);
        LayerColor* veil = LayerColor::create(Color4B(0, 0, 0, 0), win.width, win.height);
        addChild(veil, 5, 3);

        _mover = LayerColor::create(Color4B(220, 180, 40, 255), 40, 40);
        _mover->setPosition(Vec2(0, 80));
        addChild(_mover, 1, kMoverTag);
        // The distance that takes the square's right edge to the screen's: 800 - 40 = 760 on a
        // screen 800 wide. The two moves are relative and cancel out, so each round of 9 seconds
        // starts at the left edge again.
        const float span = win.width - _mover->getContentSize().width;
        _mover->runAction(RepeatForever::create(Sequence::create(
            MoveBy::create(4.0f, Vec2(span, 0)), DelayTime::create(0.5f), MoveBy::create(4.0f, Vec2(-span, 0)),
            DelayTime::create(0.5f))));
        // A second action beside the movement: the height goes from 40 to 50 and back once a
        // second.
        _mover->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.5f, 1.0f, 1.25f), ScaleTo::create(0.5f, 1.0f, 1.0f))));

        setTouchEnabled(true);
        setKeypadEnabled(true);
        return true;
    }

    // The touch's position is not looked at, so a touch anywhere colours the square until it ends.
    bool onTouchBegan(Touch*) override
    {
        _mover->setColor(Color3B(255, 60, 60));
        return true;
    }

    void onTouchEnded(Touch*) override { _mover->setColor(Color3B(220, 180, 40)); }

    void keyBackClicked() override { Director::shared().end(); }

private:
    LayerColor* _mover = nullptr;  // a child: the layer keeps it
};

} // namespace

Scene* DemoApplication::createDemoScene()
{
    Scene* scene = Scene::create();
    if (scene) scene->addChild(DemoLayer::create());
    return scene;
}

bool DemoApplication::applicationDidFinishLaunching()
{
    Director& director = Director::shared();
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
    Scene* scene = createDemoScene();
    if (!scene) return false;
    director.runWithScene(scene);
    director.setDesignResolutionSize(800, 480);
    return true;
}

void DemoApplication::applicationDidEnterBackground()
{
    Director::shared().stopAnimation();
}

void DemoApplication::applicationWillEnterForeground()
{
    Director::shared().startAnimation();
}

} // namespace engine
