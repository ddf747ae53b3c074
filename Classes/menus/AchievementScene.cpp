/*
 * Fills a scroll view with one row per achievement and handles the way back to the hub. The first
 * entry to the stage loads the layout, then builds the rows, in that order because the rows need
 * the list found in the layout. Home queues a sequence of callbacks that plays the closing
 * animation, waits, clears _moving and replaces the scene. _moving covers the closing animation,
 * while _leaving records that Home was accepted.
 */
#include "menus/AchievementScene.h"

#include "app/SoundManager.h"
#include "data/AchieveDataManager.h"
#include "data/GameTool.h"
#include "engine/actions/CallbackActions.h"
#include "engine/actions/TimingActions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/LayoutAnimation.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/UIReader.h"
#include "menus/ModuleChooseLayer.h"

namespace {

// The closing animation is cut off by the scene change after this long.
constexpr float kCloseWait = 0.62f;
constexpr float kRowGap = 10.0f;

// Takes a null root too, and reports a missing widget by logging and returning null, so callers
// test the result before using it.
engine::ui::Widget* lookUp(engine::ui::Widget* root, const char* path, const char* file)
{
    engine::ui::Widget* widget = root ? root->seekByPath(path) : nullptr;
    if (!widget) engine::logError("AchievementScene: %s has no widget %s", file, path);
    return widget;
}

} // namespace

engine::Scene* AchievementScene::scene()
{
    engine::Scene* scene = engine::Scene::create();
    AchievementScene* layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

bool AchievementScene::init()
{
    if (!engine::Layer::init()) return false;
    _moving = false;
    setKeypadEnabled(true);
    return true;
}

void AchievementScene::onEnter()
{
    engine::Layer::onEnter();
    if (_built) return;
    _built = true;
    initUIView();
    disAchievement();
}

void AchievementScene::initUIView()
{
    engine::ui::UILayer* ui = engine::ui::UILayer::createWithLayoutFile(kLayoutFile, &_root);
    if (!ui) return;
    addChild(ui);

    // dynamic_cast passes null through, so a missing widget and one of another type both leave
    // _list null, and disAchievement() then returns at once.
    _list = dynamic_cast<engine::ui::ScrollView*>(lookUp(_root, "background_1/DisplayArea/ScrollView", kLayoutFile));
    if (_list) _list->setBounceEnabled(true);
    _setButton = lookUp(_root, "SetButton", kLayoutFile);
    if (_setButton) _setButton->addTouchEventListener(this, &AchievementScene::onSetingButton);
    _homeButton = lookUp(_root, "HomeButton", kLayoutFile);
    if (_homeButton) _homeButton->addTouchEventListener(this, &AchievementScene::onReturnBackMenuButton);
}

void AchievementScene::disAchievement()
{
    if (!_list) return;
    engine::Array* achievements = AchieveDataManager::sharedAchieveDataManager()->getAchieveArray();
    int index = 0;
    for (engine::Ref* object : *achievements) {
        auto* achieve = static_cast<AchieveData*>(object);
        engine::ui::Widget* root = engine::ui::UIReader::shared().widgetFromFile(kRowLayoutFile);
        engine::ui::Widget* row = root ? root->seekByName("ImageView") : nullptr;
        engine::ui::Widget* description = row ? row->seekByName("instructions") : nullptr;
        engine::ui::Widget* name = row ? row->seekByName("completiontime") : nullptr;
        engine::ui::Widget* done = row ? row->seekByName("complete_1") : nullptr;
        engine::ui::Widget* notDone = row ? row->seekByName("unfinished") : nullptr;
        // The same layout file serves each row, so a widget missing from one would be missing from
        // the next as well; the loop stops instead of logging the same error per achievement.
        if (!description || !name || !done || !notDone) {
            engine::logError("AchievementScene: %s lacks ImageView with instructions, completiontime, complete_1 "
                             "and unfinished",
                             kRowLayoutFile);
            break;
        }
        const engine::Size size = root->getContentSize();
        const float pitch = size.height + kRowGap;
        // Rows stack upwards from y = 0: a row 90 high gives a pitch of 100, so indexes 0, 1 and 2
        // sit at 0, 100 and 200.
        root->setPosition(engine::Vec2(0, pitch * static_cast<float>(index)));
        description->setText(achieve->getDescription());
        name->setText(achieve->getAchieveName());
        // Only the value 1 counts as finished; anything else shows the unfinished mark.
        const bool finished = achieve->getWhetherFinish() == 1;
        done->setVisible(finished);
        notDone->setVisible(!finished);
        _list->addChild(root);
        // The scrollable area grows with each row: three rows with a pitch of 100 make it 300
        // high, including the gap above the top row.
        _list->setInnerContainerSize(engine::Size(size.width, pitch * static_cast<float>(index + 1)));
        ++index;
    }

    // Reached even when the loop broke off, so a faulty row layout does not cost the screen its
    // opening animation.
    if (engine::ui::LayoutAnimation* animation =
            engine::ui::ActionManagerEx::shared().getActionByName(kLayoutFile, "displayArea")) {
        SoundManager::sharedSoundManager()->playMyEffect(1);
        animation->play();
    }
}

void AchievementScene::onReturnBackMenuButton(engine::ui::Widget* /*sender*/, engine::ui::TouchEventType type)
{
    // _moving rises only once playAction() runs, and not at all without a "close" animation, so
    // _leaving is what keeps a second tap from queuing another sequence.
    if (type != engine::ui::TouchEventType::Ended || _moving || _leaving) return;
    _leaving = true;
    runAction(engine::Sequence::create(
        engine::CallFuncND::create([this](engine::Node* node, void* data) { playAction(node, data); }, nullptr),
        engine::DelayTime::create(kCloseWait),
        engine::CallFuncND::create([this](engine::Node* node, void* data) { setMoveFlag(node, data); }, nullptr),
        engine::CallFuncND::create([this](engine::Node* node, void* data) { goBack(node, data); }, nullptr)));
}

void AchievementScene::onSetingButton(engine::ui::Widget* /*sender*/, engine::ui::TouchEventType type)
{
    if (type == engine::ui::TouchEventType::Ended) engine::log("AchievementScene: SetButton tapped");
}

void AchievementScene::playAction(engine::Node* /*node*/, void* /*data*/)
{
    engine::ui::LayoutAnimation* animation = engine::ui::ActionManagerEx::shared().getActionByName(kLayoutFile, "close");
    // Without a "close" animation this step does nothing, yet the sequence still waits and goes on
    // to goBack().
    if (!animation) return;
    _moving = true;
    SoundManager::sharedSoundManager()->playMyEffect(4);
    animation->play();
}

void AchievementScene::setMoveFlag(engine::Node* /*node*/, void* /*data*/)
{
    _moving = false;
}

void AchievementScene::goBack(engine::Node* /*node*/, void* /*data*/)
{
    if (engine::Scene* hub = ModuleChooseLayer::scene()) {
        engine::Director::shared().replaceScene(hub);
    } else {
        engine::logError("AchievementScene: cannot build the mode selection");
    }
}

void AchievementScene::keyBackClicked()
{
    GameTool::sharedGameTool()->andriodCallBackFunction();
}
