/*
 * Loads the game data, shows the title layout and waits for a tap on its background. The tap
 * starts one action sequence on the layer: playDong() starts the animation, two seconds pass,
 * setPlayFlag() clears the playing flag, and goNext() swaps in the hub scene. While _playing is
 * set, further taps are ignored.
 */
#include "menus/WelcomeLayer.h"

#include "app/SoundManager.h"
#include "data/GameLoader.h"
#include "data/GameTool.h"
#include "engine/actions/CallbackActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/TimingActions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/LayoutAnimation.h"
#include "engine/ui/UILayer.h"
#include "menus/ModuleChooseLayer.h"

namespace {

// The mode buttons the title shows as a preview; they only come alive on the
// mode-selection screen.
const char* const kUpButtons[] = {"aboutbutton", "sharebutton", "achievementbutton", "setbutton"};
const char* const kDownButtons[] = {"plotmode", "challengemode", "networkmode"};

// A missing group and a missing button end in the same log line, and the title carries on without
// them.
void makeUntouchable(engine::ui::Widget* group, const char* groupName, const char* name)
{
    engine::ui::Widget* button = group ? engine::ui::Widget::seekByName(group, name) : nullptr;
    if (!button) {
        engine::log("WelcomeLayer: %s has no widget %s/%s", WelcomeLayer::kLayoutFile, groupName, name);
        return;
    }
    button->setTouchEnabled(false);
}

} // namespace

bool WelcomeLayer::init()
{
    if (!engine::Layer::init()) return false;
    _playing = false;
    // Turns on key events for this layer, which keyBackClicked() relies on.
    setKeypadEnabled(true);
    return true;
}

void WelcomeLayer::onEnter()
{
    engine::Layer::onEnter();
    if (!_built) buildAll();
}

void WelcomeLayer::buildAll()
{
    // Set first, so entering the scene again neither reloads the data nor stacks a second layout.
    _built = true;
    GameLoader::shareGameLoader()->loadingPlist();

    engine::ui::Widget* root = nullptr;
    engine::ui::UILayer* ui = engine::ui::UILayer::createWithLayoutFile(kLayoutFile, &root);
    if (!ui) return;
    addChild(ui);

    engine::ui::Widget* up = engine::ui::Widget::seekByName(root, "up");
    for (const char* name : kUpButtons) makeUntouchable(up, "up", name);
    engine::ui::Widget* down = engine::ui::Widget::seekByName(root, "down");
    for (const char* name : kDownButtons) makeUntouchable(down, "down", name);

    engine::ui::Widget* background = engine::ui::Widget::seekByName(root, "background");
    if (!background) {
        engine::logError("WelcomeLayer: %s has no widget background to tap", kLayoutFile);
        return;
    }
    // The background takes the tap for the whole screen; the mode buttons were made untouchable
    // above so that they do not react themselves.
    background->setTouchEnabled(true);
    background->addTouchEventListener(this, &WelcomeLayer::changeScene);
}

void WelcomeLayer::changeScene(engine::ui::Widget* /*sender*/, engine::ui::TouchEventType type)
{
    if (type != engine::ui::TouchEventType::Ended || _playing) return;
    // MoveBy with a zero offset moves nothing and serves as a two-second delay. The flag is
    // cleared before goNext(), so if the hub cannot be created the title stays up and can be
    // tapped again.
    runAction(engine::Sequence::create(
        engine::CallFuncND::create([this](engine::Node* node, void* data) { playDong(node, data); }, nullptr),
        engine::MoveBy::create(2.0f, engine::Vec2(0, 0)),
        engine::CallFuncND::create([this](engine::Node* node, void* data) { setPlayFlag(node, data); }, nullptr),
        engine::CallFuncND::create([this](engine::Node* node, void* data) { goNext(node, data); }, nullptr)));
}

void WelcomeLayer::playDong(engine::Node* /*node*/, void* /*data*/)
{
    engine::ui::LayoutAnimation* animation =
        engine::ui::ActionManagerEx::shared().getActionByName(kLayoutFile, kAnimationName);
    // Without the animation there is no sound and the flag stays clear, but the sequence that
    // called this still goes on to the hub.
    if (!animation) return;
    SoundManager::sharedSoundManager()->playMyEffect(1);
    _playing = true;
    animation->play();
}

void WelcomeLayer::setPlayFlag(engine::Node* /*node*/, void* /*data*/)
{
    _playing = false;
}

void WelcomeLayer::goNext(engine::Node* /*node*/, void* /*data*/)
{
    // Empties the cache before the hub is built, so that the textures the hub loads are not thrown
    // out with the title's.
    engine::TextureCache::shared().removeAllTextures();
    if (engine::Scene* hub = ModuleChooseLayer::scene()) {
        engine::Director::shared().replaceScene(hub);
    }
}

void WelcomeLayer::keyBackClicked()
{
    GameTool::sharedGameTool()->andriodCallBackFunction();
}
