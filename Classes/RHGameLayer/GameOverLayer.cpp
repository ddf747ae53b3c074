/*
 * Plays out the result of a finished battle as one timed sequence. scene() fills a layer with the
 * outcome and the ids, and its first onEnter calls showView, which stacks picture, veil and
 * verdict layout and then queues the steps: progress is saved, the rank and the tallies follow
 * half a second later, and touches open a second after that. The skulls run on a timer of their
 * own behind the tallies. The steps share _state, _mapId, _stageId and _killCount, so these must
 * be set before the layer enters a running scene.
 */
#include "RHGameLayer/GameOverLayer.h"

#include "RHGameLayer/Number.h"
#include "RHGameLayer/ResultRank.h"
#include "app/GameManager.h"
#include "app/MyColorLayer.h"
#include "data/Character.h"
#include "data/GameData.h"
#include "data/MapData.h"
#include "data/MapDataManager.h"
#include "data/PlayerDataManager.h"
#include "data/StageData.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Armature.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Analytics.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/UIReader.h"

#include <cstdlib>
#include <string>

namespace {

constexpr const char* kWonLayout = "taskComplete.json";
constexpr const char* kLostLayout = "taskFailure.json";
// Seconds from the start of one tally to the start of the next. At 0.1 seconds a frame, a tally's
// five frames take 0.5 seconds and overlap the next tally by 0.1, while a skull's three frames end
// just as the next skull begins.
constexpr float kTallyStep = 0.4f;
constexpr float kSkullStep = 0.3f;

// A sprite that plays its frames once after a delay and then keeps the last.
void playFramesOnce(engine::Sprite* sprite, const std::string& prefix, int frameCount, float delay)
{
    engine::Animation* animation = engine::Animation::create();
    for (int i = 0; i < frameCount; ++i) animation->addSpriteFrameWithFileName(prefix + std::to_string(i) + ".png");
    animation->setDelayPerUnit(0.1f);
    // Animate puts back the picture the sprite had before it started, so the callback behind it
    // has to set the last frame's texture. The file name is captured by value because the callback
    // runs after this function has returned.
    animation->setRestoreOriginalFrame(true);
    const std::string last = prefix + std::to_string(frameCount - 1) + ".png";
    sprite->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::Animate::create(animation),
        engine::CallFuncN::create([last](engine::Node* node) {
            if (engine::Texture2D* texture = engine::TextureCache::shared().addImage(last))
                static_cast<engine::Sprite*>(node)->setTexture(texture);
        })));
}

std::string stageText(int stageId) { return std::to_string(stageId); }

// The tally block lies between the kill caption's row and the skull row of
// the result layout; rows of six run downwards from the caption. A count
// that would need more rows than fit is spread over longer, tighter rows.
constexpr float kTallyLeft = 270;
constexpr float kTallyTop = 283;
constexpr float kTallyPitch = 30;
constexpr int kTallyColumns = 6;
constexpr int kTallyRows = 3;
constexpr float kTallyRowWidth = kTallyColumns * kTallyPitch;
constexpr float kSkullLeft = 270;
constexpr float kSkullY = 180;
constexpr float kSkullPitch = 50;

} // namespace

engine::Scene* GameOverLayer::scene(int state, int mapId, int stageId, int killCount)
{
    engine::Scene* scene = engine::Scene::create();
    GameOverLayer* layer = GameOverLayer::create();
    if (!scene || !layer) return scene;
    // initView overwrites the map and stage ids with those in GameData, so it has to run before
    // the setters; after them it would discard the ids passed in.
    layer->initView(state);
    layer->setMapId(mapId);
    layer->setStageId(stageId);
    layer->setkillCount(killCount);
    scene->addChild(layer);
    return scene;
}

bool GameOverLayer::init()
{
    const engine::Size win = engine::Director::shared().getWinSize();
    return initWithColor(engine::Color4B(0, 0, 0, 0), win.width, win.height);
}

void GameOverLayer::initView(int state)
{
    _state = state;
    _tallies.reset(engine::Array::create());
    const GameData* data = GameData::sharedGameData();
    _mapId = data->getMapId();
    _stageId = data->getLayerId();
}

void GameOverLayer::onEnter()
{
    engine::LayerColor::onEnter();
    // Entering again (a scene pushed over and popped) must not settle twice.
    if (_shown) return;
    _shown = true;
    showView(_state);
}

// Stage 304 splits into position 4 and map 3, and with map id 300 it gives "stage3_4.jpg". The
// range check takes the map from the stage id but the name takes it from mapId, so the two
// arguments must belong together.
std::string GameOverLayer::backgroundFileFor(int mapId, int stageId)
{
    const int position = stageId % 100;
    const int map = stageId / 100;
    if (position < 1 || position > 4 || map < 1 || map > 5) return {};
    return "stage" + std::to_string(mapId / 100) + "_" + std::to_string(position) + ".jpg";
}

void GameOverLayer::showView(int state)
{
    if (!_tallies) _tallies.reset(engine::Array::create());
    const std::string picture = backgroundFileFor(_mapId, _stageId);
    if (picture.empty()) {
        engine::logError("GameOverLayer: stage %d has no result picture (stages x01 to x04 of maps 1 to 5)", _stageId);
    } else if ((_background = engine::Sprite::create(picture))) {
        _background->setAnchorPoint(engine::Vec2(0, 0));
        _background->setPosition(0, 0);
        addChild(_background);
    }
    if (MyColorLayer* veil = MyColorLayer::create()) {
        veil->setPosition(0, 0);
        addChild(veil);
    }
    const bool won = state == GAME_STATE_VICTORY;
    const char* layoutFile = won ? kWonLayout : kLostLayout;
    if (won)
        engine::Analytics::levelFinish(stageText(_stageId));
    else
        engine::Analytics::levelFail(stageText(_stageId));
    if (engine::ui::UILayer* group = engine::ui::UILayer::create()) {
        group->addWidget(engine::ui::UIReader::shared().widgetFromFile(layoutFile));
        addChild(group);
    }

    const std::string file = layoutFile;
    // Progress is saved before touches open, so leaving the screen cannot skip it. The last delay
    // counts from showBandK and not from the end of the tallies: with three kills the last tally
    // ends after 1.3 seconds, but touches open after 1.0.
    runAction(engine::Sequence::create(
        engine::CallFunc::create([file] { engine::ui::ActionManagerEx::shared().playActionByName(file, "gameOver"); }),
        engine::CallFunc::create([this] { playdataAction(); }), engine::DelayTime::create(0.5f),
        engine::CallFunc::create([this] { playSAction(); }), engine::CallFunc::create([this] { showBandK(); }),
        engine::DelayTime::create(1.0f), engine::CallFunc::create([this] { acceptTouches(); })));
}

void GameOverLayer::playdataAction()
{
    MapDataManager* maps = MapDataManager::shareMapDataManager();
    GameData* data = GameData::sharedGameData();
    StageData* stage = maps->getStageDataWithMapIdAndLayerId(_mapId, _stageId);
    if (_state == GAME_STATE_VICTORY) {
        // A win's coins are paid with its clear, and first: a kill between
        // the saves leaves a stage that can be won again, never a won stage
        // that paid nothing. The rank shows the amount a moment later.
        const RankBand band = ResultRank::bandForStoryScore(ResultRank::storyScore());
        if (band.coins > 0) data->addCoin(band.coins);
    }
    // Mode 2 puts the record back after a win and a loss alike, and saves no clear state; the
    // coins of a win have already been added above.
    if (data->getSelectGameModel() == 2) {
        // The network battle borrowed the stage record; give it back.
        if (stage) {
            stage->setEnemyIdStr(data->getPreEnemyStr());
            stage->setReFreshType(data->getpreFreshType());
            stage->setBatchNum(data->getPreBatchNumber());
        }
    } else if (_state == GAME_STATE_VICTORY) {
        // A stage without a record counts as one without a successor: its clear is still saved,
        // but nothing opens.
        const int next = stage ? stage->getNextStage() : 0;
        if (next != 0) openNextStage(next);
        maps->saveStageClearState(_mapId, _stageId, 1);
        maps->resetEnemyInStage(_mapId, _stageId);
        if (next == 0) {
            // The last stage of all: nothing opens, so no hint; touches still
            // wait for the end of the sequence like on every other stage.
            return;
        }
    }
    if (engine::LabelTTF* hint = engine::LabelTTF::create("触摸屏幕继续", "Arial", 30)) {
        hint->setFontSize(24);
        hint->setPosition(engine::Director::shared().getWinSize().width * 0.5f, 50);
        addChild(hint);
    }
}

void GameOverLayer::openNextStage(int nextStage)
{
    MapDataManager* maps = MapDataManager::shareMapDataManager();
    // Tells a stage of this map from the first one of the next. After stage 104 the limit is 200,
    // so 201 belongs to the next map; after 103 the limit is 199, so 104 stays in this one.
    if (nextStage <= GameData::sharedGameData()->getLayerId() + 96) {
        maps->saveStageOpenState(_mapId, nextStage, 0);
        return;
    }
    // The next stage opens the next map, and with it the map's characters.
    maps->saveStageOpenState(_mapId + 100, nextStage, 0);
    maps->saveMapOpenState(_mapId + 100, 0);
    // The characters to open are listed on the map just finished, not on the one being opened. A
    // role without a Character record still gets its open state set through the manager.
    MapData* map = maps->getMapDataWithMapId(_mapId);
    if (!map) return;
    PlayerDataManager* players = PlayerDataManager::sharedPlayerDataManager();
    for (const std::string& text : map->getOpenVec()) {
        const int roleId = std::atoi(text.c_str());
        if (Character* role = players->getPlayerDataWithID(roleId)) role->setWhetherOpen(0);
        players->setRoleOpen(roleId, 0);
    }
}

// Works out the band with the same calls as playdataAction, so the amount shown matches the coins
// added as long as the score does not change in between.
void GameOverLayer::playSAction()
{
    if (_state != GAME_STATE_VICTORY) return;
    const RankBand band = ResultRank::bandForStoryScore(ResultRank::storyScore());
    _rank = ResultRank::showRank(this, band);
    if (Number* coins = Number::create()) {
        // The key and the offset come before the value: Number ignores a value until its strip is
        // loaded, and lays the digits out with the offset it has at that moment.
        coins->setKeyName("number");
        coins->setOffsetX(0.1f);
        coins->setNumber(band.coins);
        coins->setPosition(250, 105);
        addChild(coins);
    }
}

void GameOverLayer::showBandK()
{
    if (_state != GAME_STATE_VICTORY) return;
    for (int i = 0; i < _killCount; ++i) {
        engine::Sprite* tally = engine::Sprite::create("bazi_00.png");
        if (!tally) break;
        tally->setPosition(tallyPosition(i, _killCount));
        tally->setScale(tallyScale(_killCount));
        _tallies->addObject(tally);
        addChild(tally);
        playFramesOnce(tally, "bazi_0", 5, i * kTallyStep);
    }
    // With five kills the skulls start after 2.0 seconds, when the last tally, begun at 1.6, has a
    // tenth of a second left to play. With no kills the delay is zero.
    runAction(engine::Sequence::create(engine::DelayTime::create(_killCount * kTallyStep),
                                       engine::CallFunc::create([this] { showSkulls(); })));
}

void GameOverLayer::showSkulls()
{
    const int deaths = GameData::sharedGameData()->getDeathTime();
    for (int i = 0; i < deaths; ++i) {
        engine::Sprite* skull = engine::Sprite::create("kulou_00.png");
        if (!skull) break;
        skull->setPosition(skullPosition(i));
        addChild(skull);
        playFramesOnce(skull, "kulou_0", 3, i * kSkullStep);
    }
}

void GameOverLayer::acceptTouches() { setTouchEnabled(true); }

namespace {

// Rounds up so that three rows are enough: 18 kills keep six columns, 19 give (19 + 2) / 3 = 7 and
// 22 give 8. Scale and position both use this result, which keeps the tallies' size in step with
// their spacing.
int tallyColumns(int killCount)
{
    if (killCount <= kTallyColumns * kTallyRows) return kTallyColumns;
    return (killCount + kTallyRows - 1) / kTallyRows;
}

} // namespace

float GameOverLayer::tallyScale(int killCount)
{
    return static_cast<float>(kTallyColumns) / static_cast<float>(tallyColumns(killCount));
}

// With 18 kills, index 7 falls in column 1 of row 1, at (300, 253). Only the pitch across depends
// on the count; the rows stay 30 apart, so the third lies at 223, above the skulls at 180.
engine::Vec2 GameOverLayer::tallyPosition(int index, int killCount)
{
    const int columns = tallyColumns(killCount);
    const float pitch = kTallyRowWidth / static_cast<float>(columns);
    return engine::Vec2(kTallyLeft + static_cast<float>(index % columns) * pitch,
                        kTallyTop - static_cast<float>(index / columns) * kTallyPitch);
}

engine::Vec2 GameOverLayer::skullPosition(int index)
{
    return engine::Vec2(kSkullLeft + static_cast<float>(index) * kSkullPitch, kSkullY);
}

bool GameOverLayer::onTouchBegan(engine::Touch*) { return true; }

void GameOverLayer::onTouchEnded(engine::Touch*)
{
    GameManager::sharedManager()->changeGameState(GAME_STATE_WEAPON_SELECT, -1);
}
