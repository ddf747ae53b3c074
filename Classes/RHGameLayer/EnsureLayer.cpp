/*
 * Asks whether to quit the battle and carries out the answer. init covers the window with a
 * half-transparent grey layer, loads the view and ties both buttons to one listener, which tells
 * them apart by tag. The first completed press decides; later ones are ignored.
 */
#include "RHGameLayer/EnsureLayer.h"

#include "RHGameLayer/PauseLayer.h"
#include "data/GameData.h"
#include "data/MapDataManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/Widget.h"
#include "menus/ModuleChooseLayer.h"

#include <tuple>

namespace {
constexpr const char* kLayoutFile = "pause_1.json";
}

bool EnsureLayer::init()
{
    const engine::Size win = engine::Director::shared().getWinSize();
    if (!initWithColor(engine::Color4B(128, 128, 128, 128), win.width, win.height)) return false;
    engine::ui::Widget* root = nullptr;
    if (engine::ui::UILayer* group = engine::ui::UILayer::createWithLayoutFile(kLayoutFile, &root)) {
        addChild(group);
        _ok = engine::ui::Widget::seekByName(root, "Button_ok");
        _cancel = engine::ui::Widget::seekByName(root, "Button_cancel");
        for (auto [button, tag, name] : {std::tuple(_ok, kOkTag, "Button_ok"), std::tuple(_cancel, kCancelTag, "Button_cancel")}) {
            if (!button) {
                engine::logError("EnsureLayer: %s has no button %s", kLayoutFile, name);
                continue;
            }
            // buttonClicked relies on this tag, not on the widget's name or pointer.
            button->setTag(tag);
            button->addTouchEventListener(this, &EnsureLayer::buttonClicked);
        }
    }
    return true;
}

void EnsureLayer::buttonClicked(engine::ui::Widget* sender, engine::ui::TouchEventType type)
{
    if (type != engine::ui::TouchEventType::Ended || !sender || _answered) return;
    if (sender->getTag() == kOkTag) {
        _answered = true;
        GameData* data = GameData::sharedGameData();
        // Resets the enemies of the map and stage being left, before the battle scene is replaced.
        MapDataManager::shareMapDataManager()->resetEnemyInStage(data->getMapId(), data->getLayerId());
        engine::Scene* scene = engine::Scene::create();
        if (ModuleChooseLayer* modes = ModuleChooseLayer::create()) scene->addChild(modes);
        engine::Director::shared().replaceScene(scene);
        // Lets the new scene run if the director was paused when the question came up.
        engine::Director::shared().resume();
    } else if (sender->getTag() == kCancelTag) {
        _answered = true;
        if (_pauseLayer) _pauseLayer->setButtonEnable(true);
        // Comes last because leaving the parent may release this layer, so no member may be used
        // afterwards.
        removeFromParent();
    }
}
