/*
 * Assembles a battle and links its parts. init builds the stage layer, publishes it through _sl,
 * then adds the talk, the HUD, the four buttons and the joystick under fixed tags. Afterwards the
 * class passes values to the HUD and settings to the controls, which it finds by tag and skips if
 * absent. gameOver swaps in the result scene, and onExit takes everything down and withdraws the
 * published pointer.
 */
#include "RHGameLayer/GameMainScene.h"

#include "RHGameControl/HButton.h"
#include "RHGameControl/HRocker.h"
#include "RHGameLayer/BattleHooks.h"
#include "RHGameLayer/MainUILayer.h"
#include "RHGameLayer/SceneLayer.h"
#include "RHGameLayer/TalkLayer.h"
#include "app/SoundManager.h"
#include "data/SaveFile.h"
#include "data/Character.h"
#include "data/GameData.h"
#include "data/GunDataManager.h"
#include "data/MapDataManager.h"
#include "data/PlayerDataManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/formats/UserDefaults.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

#include <cmath>

// Points to the stage layer of the current battle without owning it. It is null until init has
// built one and again once that battle has exited.
SceneLayer* _sl = nullptr;

namespace {
constexpr int kStartingPistolId = 1000;
}

engine::Scene* GameMainScene::scene()
{
    GameMainScene* layer = GameMainScene::create();
    if (!layer) {
        engine::logError("GameMainScene: the battle could not be built");
        return nullptr;
    }
    engine::Scene* scene = engine::Scene::create();
    if (scene) scene->addChild(layer);
    return scene;
}

GameMainScene::~GameMainScene()
{
    // A battle built but never shown must not leave its stage layer behind.
    if (_mySceneLayer && _sl == _mySceneLayer) _sl = nullptr;
}

SceneLayer* GameMainScene::getSceneLayer()
{
    return _sl;
}

bool GameMainScene::init()
{
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::shared().getWinSize();
    GameData* data = GameData::sharedGameData();

    // The HUD starts from what the player will carry: challenge 0 is fought
    // with the starting pistol and no throwable, every other battle with the
    // character's own slots (the player is built by the same rule).
    Character* character = PlayerDataManager::sharedPlayerDataManager()->getPlayerDataWithID(data->getNpcId());
    const bool startingPistolOnly = data->getSelectGameModel() == 3 && data->getChallengeId() == 0;
    GunData* weapon = nullptr;
    if (character) {
        // An empty main gun slot, id 0, falls back to the hand gun; the starting pistol overrides
        // both.
        int gunId = character->getGunId() != 0 ? character->getGunId() : character->getHandGunId();
        if (startingPistolOnly) gunId = kStartingPistolId;
        weapon = GunDataManager::sharedGunDataManager()->getGunDataWithID(gunId);
    }
    // The slots are 0 for life, 1 for throwables and 2 for ammunition, the same kinds updateUIData
    // takes.
    _uiValues[0] = character ? character->getLife() : 0;
    _uiValues[2] = weapon ? weapon->getAmmunition() : 0;
    _uiValues[1] =
        character && character->getCastWeaponId() != 0 && !startingPistolOnly ? character->getCastNumber() : 0;

    _mySceneLayer = SceneLayer::createSceneLayer(data->getMapId(), data->getLayerId(), data->getNpcId(), this);
    // Failing here makes scene() return null. Nothing has been published yet, so _sl is left as it
    // was.
    if (!_mySceneLayer) return false;
    // Only a battle that could be built has started.
    battleHooks().levelStarted(std::to_string(data->getLayerId()));
    // Must come before the buttons are created, since each one takes this pointer during its own
    // init and keeps it.
    _sl = _mySceneLayer;
    addChild(_mySceneLayer, 0, BattleTag::kSceneLayer);

    data->setPlayerGuide(false);
    engine::UserDefaults::shared().setBoolForKey("noPlayerGuide", true);
    engine::UserDefaults::shared().flush();

    if (data->getSelectGameModel() == 1) {
        if (TalkLayer* talk = TalkLayer::create()) {
            talk->setPosition(0, -50);
            talk->setMyStage(_mySceneLayer->getStageData());
            // Drawn at 100, above the HUD and the controls, which use 1 to 6.
            addChild(talk, 100);
        }
    }

    // The order here is life, ammunition, throwables, which is not the order of the slots.
    if (MainUILayer* hud = MainUILayer::createUILayer(_uiValues[0], _uiValues[2], _uiValues[1])) {
        hud->setMainScene(this);
        hud->setPosition(0, win.height - hud->getContentSize().height);
        addChild(hud, 1, BattleTag::kHud);
        _hud = hud;
    }

    HButton* fire = HButton::createContorlMenu(this, 1, true);
    HButton* jump = HButton::createContorlMenu(this, 0, true);
    HButton* skill = HButton::createContorlMenu(this, 2, true);
    HButton* cast = HButton::createContorlMenu(this, 3, true);
    // All four places are worked out from the size of the fire button. In a window 800 wide with
    // 100 by 100 buttons, fire stands at (695, 5), jump at (550, 5), skill at (585, 115) and cast
    // at (695, 150).
    const engine::Size button = fire ? fire->getContentSize() : engine::Size();
    const float w = button.width;
    const float h = button.height;
    if (fire) {
        fire->setPosition(std::trunc(win.width - w - 5), 5);
        addChild(fire, 3, BattleTag::kFireButton);
    }
    if (jump) {
        jump->setPosition(std::trunc(win.width - 2 * w - 50), 5);
        addChild(jump, 4, BattleTag::kJumpButton);
    }
    if (skill) {
        skill->setPosition(std::trunc(win.width - 2 * w - 15), std::trunc(h + 15));
        addChild(skill, 6, BattleTag::kSkillButton);
    }
    if (cast) {
        cast->setPosition(std::trunc(win.width - w - 5), std::trunc(h + 50));
        addChild(cast, 5, BattleTag::kCastButton);
    }

    engine::Sprite* thumb = engine::Sprite::create("dir_button.png");
    engine::Sprite* base = engine::Sprite::create("dir_bg.png");
    const float r = base ? base->getContentSize().width * 0.5f : 0;
    // The centre lies 5 beyond the radius on both axes, leaving a gap to the corner: a base 120
    // wide has radius 60, centre 65, and spans 5 to 125.
    if (HRocker* rocker = HRocker::HRockerWithCenter(_mySceneLayer, engine::Vec2(r + 5, r + 5), r, thumb, base,
                                                     false, true)) {
        addChild(rocker, 2, BattleTag::kRocker);
    }

    // Control commands count only in this state, so it is set once the controls exist.
    battleHooks().setPrevState(BattleGameState::kBattle);
    SoundManager::sharedSoundManager()->playGameBackSound();
    setKeypadEnabled(true);
    return true;
}

void GameMainScene::onExit()
{
    engine::Layer::onExit();
    removeAllChildrenWithCleanup(true);
    unscheduleAllCallbacks();
    unscheduleUpdate();
    stopAllActions();
    // The children are gone by now, so the pointer is dropped to keep updateUIData from reaching a
    // removed HUD.
    _hud = nullptr;
    // The next battle may already have been built and published its own stage layer before this
    // one exits; that pointer must survive.
    if (_sl == _mySceneLayer) _sl = nullptr;
    _mySceneLayer = nullptr;
}

void GameMainScene::keyBackClicked()
{
    battleHooks().backKey();
}

void GameMainScene::updateUIData(int value, int kind)
{
    // Without a parent the values from init stay. That covers updates sent while init is still
    // building the stage layer.
    if (kind < 0 || kind > 2 || !getParent()) return;
    // Stored before the HUD is checked, so getUIValue is right even without one.
    _uiValues[kind] = value;
    if (!_hud) return;
    switch (kind) {
    case 0: _hud->updateLife(value); break;
    case 1: _hud->updatecastNum(value); break;
    default: _hud->updatebulletNum(value); break;
    }
}

int GameMainScene::getUIValue(int kind) const
{
    return kind >= 0 && kind <= 2 ? _uiValues[kind] : -1;
}

HRocker* GameMainScene::getRocker() const
{
    return dynamic_cast<HRocker*>(getChildByTag(BattleTag::kRocker));
}

HButton* GameMainScene::getButton(int tag) const
{
    return dynamic_cast<HButton*>(getChildByTag(tag));
}

void GameMainScene::setMyControlEnble(bool enable)
{
    // The flag is read only when a touch begins, so a control already held carries on until it is
    // released.
    if (HRocker* rocker = getRocker()) rocker->setActiveTouch(enable ? 1 : 0);
    for (int tag : {BattleTag::kFireButton, BattleTag::kJumpButton, BattleTag::kCastButton, BattleTag::kSkillButton}) {
        if (HButton* button = getButton(tag)) button->setActiveTouch(enable);
    }
}

void GameMainScene::resetskillProgress()
{
    if (HButton* skill = getButton(BattleTag::kSkillButton)) skill->resetEnergy();
}

void GameMainScene::setSkillButtonTouch(bool touch)
{
    // Locking a skill whose gauge is full lasts only until the button's next update, which unlocks
    // it again.
    if (HButton* skill = getButton(BattleTag::kSkillButton)) skill->setButtonTouch(touch);
}

void GameMainScene::setSkillProgressPersent(int percent)
{
    // The value is added to the gauge, not set: 30 on top of a target of 20 makes 50.
    if (HButton* skill = getButton(BattleTag::kSkillButton)) skill->setProgressPercent(percent);
}

void GameMainScene::gameOver(int state)
{
    GameData* data = GameData::sharedGameData();
    StageData* stage = MapDataManager::shareMapDataManager()->getStageDataWithMapIdAndLayerId(data->getMapId(),
                                                                                             data->getLayerId());
    // The count comes from the stage data, or is 0 when the stage is not found.
    engine::Scene* result =
        battleHooks().makeResultScene(state, data->getMapId(), data->getLayerId(), stage ? stage->getEnemyNum() : 0);
    // With no result scene the battle stays on screen, but the pending save is still written.
    if (result) engine::Director::shared().replaceScene(result);
    // The end of a battle is a safe point for a save that failed during it;
    // a message about it then shows on the result screen.
    savefile::writePending();
}
