/*
 * Shows an animated "Loading" label and then asks GameManager for the battle. init() schedules
 * __timeUpdate, which adds up the tick interval and redraws the dots through setText() until the
 * delay is over, then calls changeScene().
 */
#include "app/LoadingScene.h"

#include "app/GameManager.h"
#include "engine/core/Director.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

#include <cstdio>
#include <cstring>

engine::Scene* LoadingScene::scene()
{
    engine::Scene* scene = engine::Scene::create();
    LoadingScene* layer = LoadingScene::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

bool LoadingScene::init()
{
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::shared().getWinSize();

    if (engine::Sprite* background = engine::Sprite::create("operationNode.jpg")) {
        background->setScale(1.2f);
        background->setPosition(engine::Vec2(win.width * 0.5f, win.height * 0.5f));
        addChild(background, 0);
    }

    _label = engine::LabelTTF::create("", "", 24);
    if (!_label) return false;
    // Anchored at its left edge, so the word stays put while the dots grow.
    _label->setAnchorPoint(engine::Vec2(0, 0.5f));
    _label->setPosition(engine::Vec2(win.width * 0.5f - 50, 40));
    _label->setHorizontalAlignment(engine::TextHAlignment::Left);
    addChild(_label, 1);

    _dotSource = "......";
    schedule(&LoadingScene::__timeUpdate, _tickInterval);
    return true;
}

void LoadingScene::__timeUpdate(float /*dt*/)
{
    // Single-precision on purpose: 30 additions of 0.1f stay just below 3.0,
    // which is what makes the 32nd tick the one that leaves.
    if (_elapsed > 3.0) {
        // Stopped before the request: if the battle cannot be built and this scene stays, later
        // ticks must not ask again.
        unschedule(&LoadingScene::__timeUpdate);
        changeScene();
        return;
    }
    _elapsed += _tickInterval;
    setText();
}

void LoadingScene::setText()
{
    char dots[8] = {};
    // The count runs from 1 to 6 and the source holds six dots, so the zeroed buffer of 8 keeps
    // its terminator.
    std::memcpy(dots, _dotSource.data(), static_cast<std::size_t>(_dotCount));
    char text[32];
    std::snprintf(text, sizeof text, "Loading%s", dots);
    if (_label) _label->setString(text);
    // Six dots are followed by one again: tick 6 shows "Loading......" and tick 7 "Loading.".
    _dotCount = _dotCount < 6 ? _dotCount + 1 : 1;
}

void LoadingScene::changeScene()
{
    GameManager::sharedManager()->changeGameState(GAME_STATE_BATTLE, -1);
}
