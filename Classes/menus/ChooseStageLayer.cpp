/*
 * Builds a stage popup from a layout file the first time it enters the scene and binds its panels
 * to the stage ids of the map that GameData holds. A panel's tag carries its stage id: buildAll
 * writes it, and setView and stageClicked read it back to find the stage data. A tap on an open
 * stage stores the id and replaces the scene, while the close button plays an animation, gives
 * touch back to the parent layer and removes the popup. Both ways out share _closing, so the first
 * one taken blocks the other.
 */
#include "menus/ChooseStageLayer.h"

#include "app/LoadingScene.h"
#include "app/SoundManager.h"
#include "data/GameData.h"
#include "data/MapDataManager.h"
#include "engine/actions/CallbackActions.h"
#include "engine/actions/TimingActions.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutAnimation.h"
#include "engine/ui/UILayer.h"
#include "menus/GunChooseIndicators.h"
#include "menus/GunChooseLayer.h"

#include <string>

namespace {

using engine::ui::TouchEventType;
using engine::ui::Widget;

const int kStageButtonCount = 4;

} // namespace

ChooseStageLayer::~ChooseStageLayer() = default;

bool ChooseStageLayer::init()
{
    if (!engine::Layer::init()) return false;
    _guide = GameData::sharedGameData()->getPlayerGuide();
    return true;
}

void ChooseStageLayer::onEnter()
{
    engine::Layer::onEnter();
    // A node can enter the scene more than once; _built keeps the layout and its listeners from
    // being added a second time.
    if (!_built) buildAll();
}

void ChooseStageLayer::buildAll()
{
    // Set before the steps that can fail, so a layout that does not load is not tried again on the
    // next enter.
    _built = true;
    Widget* root = nullptr;
    engine::ui::UILayer* ui = engine::ui::UILayer::createWithLayoutFile(kLayoutFile, &root);
    if (!ui) return;
    _root = root;
    addChild(ui);
    if (auto* animation = engine::ui::ActionManagerEx::shared().getActionByName(kLayoutFile, "stage")) {
        SoundManager::sharedSoundManager()->playMyEffect(2);
        animation->play();
    }

    _background = root->getChildByName("background");
    if (!_background) {
        engine::logError("ChooseStageLayer: %s has no widget background", kLayoutFile);
        return;
    }
    if (Widget* close = _background->getChildByName("setbutton")) {
        // In the guide the popup cannot be closed, which leaves the first stage as the way on.
        close->setTouchEnabled(!_guide);
        close->addTouchEventListener(this, &ChooseStageLayer::closeWindow);
    } else {
        engine::log("ChooseStageLayer: %s has no widget background/setbutton", kLayoutFile);
    }

    _mapId = GameData::sharedGameData()->getMapId();
    _stageIds.clear();
    if (engine::Array* ids = MapDataManager::shareMapDataManager()->getAllStageIdWithMapId(_mapId)) {
        for (engine::Ref* item : *ids) {
            if (auto* id = dynamic_cast<engine::Integer*>(item)) _stageIds.push_back(id->getValue());
        }
    }
    for (int i = 0; i < kStageButtonCount; ++i) {
        const std::string name = "stage" + std::to_string(i + 1);
        Widget* panel = _background->getChildByName(name);
        if (!panel) {
            engine::log("ChooseStageLayer: %s has no widget background/%s", kLayoutFile, name.c_str());
            continue;
        }
        // A map with fewer stages leaves the rest of the panels inert.
        const bool hasStage = i < static_cast<int>(_stageIds.size());
        // The tag is the link back to the data. With three stage ids, panels 0 to 2 carry those
        // ids and panel 3 gets -1.
        panel->setTag(hasStage ? _stageIds[static_cast<std::size_t>(i)] : -1);
        panel->setTouchEnabled(hasStage && !(_guide && i > 0));
        panel->addTouchEventListener(this, &ChooseStageLayer::stageClicked);
    }
    if (_guide) {
        engine::Node* arrow = weaponscreens::createGuideArrow();
        arrow->setPosition(300, 300);
        addChild(arrow, 10);
    }
    // Has to follow the loop above, because setView finds the panels by the tags set there.
    setView();
}

void ChooseStageLayer::setView()
{
    if (!_background) return;
    for (int stageId : _stageIds) {
        auto* panel = dynamic_cast<Widget*>(_background->getChildByTag(stageId));
        if (!panel) continue;
        StageData* stage = MapDataManager::shareMapDataManager()->getStageDataWithMapIdAndLayerId(_mapId, stageId);
        if (!stage) continue;
        const bool locked = stage->getIsLock() != 0;
        if (Widget* lock = panel->getChildByName("lock")) lock->setVisible(locked);
        if (auto* through = dynamic_cast<engine::ui::ImageView*>(panel->getChildByName("through"))) {
            // The same widget shows either state, so calling setView again after a lock has
            // changed is enough to refresh it.
            through->loadTexture(locked ? stage->getCloseIcon() : stage->getOpenIcon());
        }
    }
}

void ChooseStageLayer::stageClicked(Widget* sender, TouchEventType type)
{
    if (type != TouchEventType::Ended || _closing) return;
    StageData* stage = MapDataManager::shareMapDataManager()->getStageDataWithMapIdAndLayerId(_mapId, sender->getTag());
    // Locked panels stay touchable, so the lock is enforced here and not by the widget.
    if (!stage || stage->getIsLock() != 0) return;
    engine::Scene* loading = LoadingScene::scene();
    if (!loading) return;
    // The scene changes at the end of the frame; a second tap before then
    // must not start a second loading screen.
    _closing = true;
    // Stored only once a loading scene exists; if its creation fails, GameData keeps the earlier
    // choice and the popup still reacts.
    GameData::sharedGameData()->setLayerId(sender->getTag());
    engine::Director::shared().replaceScene(loading);
}

void ChooseStageLayer::closeWindow(Widget* /*sender*/, TouchEventType type)
{
    if (type != TouchEventType::Ended || _closing) return;
    _closing = true;
    // The sequence runs on this layer, so disAppear must be its last step: it removes the very
    // node that runs it.
    runAction(engine::Sequence::create(
        engine::CallFuncND::create([this](engine::Node* n, void* d) { playDong(n, d); }, nullptr),
        engine::DelayTime::create(0.51f),
        engine::CallFuncND::create([this](engine::Node* n, void* d) { disAppear(n, d); }, nullptr)));
}

void ChooseStageLayer::playDong(engine::Node* /*node*/, void* /*data*/)
{
    if (auto* animation = engine::ui::ActionManagerEx::shared().getActionByName(kLayoutFile, "back")) {
        SoundManager::sharedSoundManager()->playMyEffect(0);
        animation->play();
    }
}

void ChooseStageLayer::disAppear(engine::Node* /*node*/, void* /*data*/)
{
    if (auto* parent = dynamic_cast<GunChooseLayer*>(getParent())) {
        // GunChooseLayer turns its buttons off before it adds this popup. They are turned on again
        // before the removal below, since getParent() finds no parent afterwards.
        parent->setChildEnbled(true);
    } else {
        engine::logError("ChooseStageLayer: the stage popup is not on a GunChooseLayer");
    }
    removeFromParent();
}
