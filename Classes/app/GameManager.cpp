/*
 * Turns a change of game state into a change of scene. changeGameState records the state, looks up
 * its builder in the factory map and hands the built scene to the director. The constructor fills
 * the map with defaults, which setSceneFactory can replace or erase. A builder that yields null
 * rolls the state back, and a failed battle also goes through returnFromFailedBattle, which picks
 * the screen to stay on and puts a notice there.
 */
#include "app/GameManager.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "RHGameLayer/GameMainScene.h"
#include "app/LoadingScene.h"
#include "menus/ScreenNotice.h"
#include "menus/GunChooseLayer.h"
#include "menus/ModuleChooseLayer.h"
#include "menus/PeopleChooseLayer.h"

GameManager* GameManager::sharedManager()
{
    // Built on first use and not deleted, so the pointer holds until the process ends.
    static GameManager* instance = new GameManager();
    return instance;
}

GameManager::GameManager()
{
    installDefaultFactories();
}

void GameManager::installDefaultFactories()
{
    _factories[GAME_STATE_MODE_SELECT] = [] { return ModuleChooseLayer::scene(); };
    _factories[GAME_STATE_ROLE_SELECT] = [] { return PeopleChooseLayer::scene(); };
    _factories[GAME_STATE_WEAPON_SELECT] = []() -> engine::Scene* {
        engine::Scene* scene = engine::Scene::create();
        GunChooseLayer* layer = GunChooseLayer::create();
        if (!scene || !layer) {
            return nullptr;
        }
        scene->addChild(layer);
        return scene;
    };
    _factories[GAME_STATE_BATTLE] = [] { return GameMainScene::scene(); };
}

void GameManager::resetForTesting()
{
    _state = GAME_STATE_LAUNCH;
    _gameSoundType = 0;
    _gameSoundEffectType = 0;
    _gameShockType = 0;
    // Installing the defaults overwrites just their own four keys; clearing first also drops
    // builders registered for other states.
    _factories.clear();
    installDefaultFactories();
}

void GameManager::setSceneFactory(GameState state, SceneFactory factory)
{
    if (factory) {
        _factories[state] = std::move(factory);
    } else {
        _factories.erase(state);
    }
}

bool GameManager::hasSceneFactory(GameState state) const
{
    return _factories.count(state) != 0;
}

bool GameManager::changeGameState(GameState state, int /*unused*/)
{
    const GameState previous = _state;
    // Set before the builder runs, so a screen that asks for the state while it is being built
    // sees the new one.
    _state = state;
    switch (state) {
    case GAME_STATE_MODE_SELECT:
    case GAME_STATE_ROLE_SELECT:
    case GAME_STATE_WEAPON_SELECT:
    case GAME_STATE_BATTLE:
        break;
    default:
        // The remaining states succeed here without a lookup, even if a factory was registered for
        // them.
        return true;
    }
    auto factory = _factories.find(state);
    if (factory == _factories.end()) {
        engine::log("GameManager: state %d has no screen yet; staying on the current scene", static_cast<int>(state));
        return true;
    }
    engine::Scene* scene = factory->second();
    if (!scene) {
        engine::logError("GameManager: the screen of state %d could not be built; staying on the current scene",
                         static_cast<int>(state));
        _state = previous;
        if (state == GAME_STATE_BATTLE) returnFromFailedBattle();
        return false;
    }
    engine::Director& director = engine::Director::shared();
    // Without a running scene there is nothing to replace, so the first one is started instead.
    if (director.getRunningScene()) {
        director.replaceScene(scene);
    } else {
        director.runWithScene(scene);
    }
    return true;
}

void GameManager::returnFromFailedBattle()
{
    engine::Director& director = engine::Director::shared();
    engine::Scene* here = director.getRunningScene();
    // LoadingScene::scene() puts the loading layer in as the scene's first child, which is how
    // that screen is recognised.
    const bool fromLoading =
        here && !here->getChildren().empty() && dynamic_cast<LoadingScene*>(here->getChildren().front());
    // The loading screen has nothing left to do; the stage was picked on
    // weapon selection, so that is where the player goes back to.
    if (fromLoading) {
        auto weapons = _factories.find(GAME_STATE_WEAPON_SELECT);
        engine::Scene* back = weapons != _factories.end() ? weapons->second() : nullptr;
        if (back) {
            // Recorded once the scene exists; if it cannot be built, the rolled-back state stands
            // and the notice goes on the loading screen.
            _state = GAME_STATE_WEAPON_SELECT;
            director.replaceScene(back);
            // The notice belongs on the incoming scene, as the replaced one is about to go.
            here = back;
        }
    }
    ScreenNotice::show(here, kBattleNotBuilt);
}
