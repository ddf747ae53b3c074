/*
 * Shows a title, a note and one coloured rectangle that acts as the start button. A touch that
 * begins and ends on the rectangle writes a fixed stage choice to GameData, then creates
 * LoadingScene and switches to it. The choice comes first so that it is already in place when the
 * loading scene is built.
 */
#include "menus/PlaceholderHubLayer.h"

#include "app/LoadingScene.h"
#include "data/GameData.h"
#include "data/GameTool.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Scene.h"

engine::Scene* PlaceholderHubLayer::scene()
{
    engine::Scene* scene = engine::Scene::create();
    PlaceholderHubLayer* layer = PlaceholderHubLayer::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

bool PlaceholderHubLayer::init()
{
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::shared().getWinSize();
    addChild(engine::LayerColor::create(engine::Color4B(24, 30, 44, 255)), -1);

    if (engine::LabelTTF* title = engine::LabelTTF::create("模式选择", "", 40)) {
        title->setPosition(engine::Vec2(win.width * 0.5f, win.height - 80));
        addChild(title, 1);
    }
    if (engine::LabelTTF* note = engine::LabelTTF::create("（临时界面：只能开始第一关）", "", 20)) {
        note->setColor(engine::Color3B(170, 180, 200));
        note->setPosition(engine::Vec2(win.width * 0.5f, win.height - 130));
        addChild(note, 1);
    }

    _startButton = engine::LayerColor::create(engine::Color4B(190, 70, 40, 255), 240, 70);
    // Title and note may be missing, but without the button the layer leads nowhere, so init
    // fails.
    if (!_startButton) return false;
    _startButton->setPosition(engine::Vec2(win.width * 0.5f - 120, win.height * 0.5f - 80));
    addChild(_startButton, 1);
    if (engine::LabelTTF* label = engine::LabelTTF::create("剧情模式", "", 30)) {
        // Half of the button's 240 by 70, in the button's own coordinates.
        label->setPosition(engine::Vec2(120, 35));
        _startButton->addChild(label);
    }

    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

bool PlaceholderHubLayer::isOnStartButton(engine::Touch* touch) const
{
    return _startButton && _startButton->getBoundingBox().containsPoint(touch->getLocation());
}

// Returning false declines the touch, so onTouchEnded follows only for touches that began on the
// button.
bool PlaceholderHubLayer::onTouchBegan(engine::Touch* touch)
{
    return isOnStartButton(touch);
}

void PlaceholderHubLayer::onTouchEnded(engine::Touch* touch)
{
    if (!isOnStartButton(touch)) return;
    chooseFirstStoryStage();
    if (engine::Scene* loading = LoadingScene::scene()) engine::Director::shared().replaceScene(loading);
}

// GameData is shared, so all five values are written; one left out would keep an earlier choice.
void PlaceholderHubLayer::chooseFirstStoryStage()
{
    GameData* data = GameData::sharedGameData();
    data->setSelectGameModel(1);
    data->setChallengeId(-1);
    data->setMapId(100);
    data->setLayerId(101);
    data->setNpcId(1);
}

void PlaceholderHubLayer::keyBackClicked()
{
    GameTool::sharedGameTool()->andriodCallBackFunction();
}
