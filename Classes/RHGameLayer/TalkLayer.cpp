/*
 * Plays a stage's dialogue and then sets the battle going. onEnter calls buildView, which loads
 * the line ids and shows the first, then slides the layer up and opens it to touches. From there
 * each finished tap moves _lineIndex on until the ids run out, and finishDialogue hands over to
 * the battle's SceneLayer and removes this layer. setMyStage has to be called before the layer
 * enters, because the stage's lines are read only once, in buildView.
 */
#include "RHGameLayer/TalkLayer.h"

#include "RHGameLayer/GameMainScene.h"
#include "RHGameLayer/SceneLayer.h"
#include "data/Character.h"
#include "data/GameData.h"
#include "data/MapDataManager.h"
#include "data/PlayerDataManager.h"
#include "data/StageData.h"
#include "data/TalkDataManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/Widget.h"

#include <cstdlib>

bool TalkLayer::init()
{
    return engine::Layer::init();
}

void TalkLayer::onEnter()
{
    engine::Layer::onEnter();
    engine::Director::shared().getTouchDispatcher().addTargetedDelegate(this, -1, true);
    // Entering again must register for touches again, since onExit dropped them, but must not
    // rebuild the view or slide a second time.
    if (_started) return;
    _started = true;
    buildView();
    if (_talkIds.empty()) {
        // Nothing to say: the fight starts on the first frame.
        runAction(engine::CallFuncN::create([](engine::Node* node) { static_cast<TalkLayer*>(node)->finishDialogue(); }));
        return;
    }
    // Touches open only after the 0.5 s slide of 80 upwards; until then onTouchBegan returns
    // false.
    runAction(engine::Sequence::create(
        engine::MoveBy::create(kSlideSeconds, engine::Vec2(0, 80)),
        engine::CallFuncN::create([](engine::Node* node) { static_cast<TalkLayer*>(node)->_acceptTouches = true; })));
}

void TalkLayer::onExit()
{
    engine::Director::shared().getTouchDispatcher().removeDelegate(this);
    engine::Layer::onExit();
}

void TalkLayer::buildView()
{
    engine::ui::Widget* root = nullptr;
    if (engine::ui::UILayer* group = engine::ui::UILayer::createWithLayoutFile("talk.json", &root)) {
        addChild(group);
        // The dialogue takes its touches itself; the view must not swallow
        // the touches that pass through to the controls during the slide.
        engine::Director::shared().getTouchDispatcher().removeDelegate(group);
        engine::ui::Widget* background = engine::ui::Widget::seekByName(root, "background");
        // Without a background widget the two lookups start from the root instead.
        engine::Node* searchRoot = background ? static_cast<engine::Node*>(background) : root;
        _text = dynamic_cast<engine::ui::Label*>(engine::ui::Widget::seekByName(searchRoot, "talktxt"));
        _speaker = dynamic_cast<engine::ui::ImageView*>(engine::ui::Widget::seekByName(searchRoot, "leftplayer"));
        if (_speaker) {
            _speaker->setScale(1.2f);
            _speaker->setPosition(_speaker->getPosition() - engine::Vec2(0, 100));
        }
        if (!_text) engine::logError("TalkLayer: talk.json has no label talktxt");
    }
    engine::log("STAGE ID IS %d", _stage ? _stage->getLayerId() : 0);
    // Filled even when the layout failed to load, so taps still step through the lines. No stage
    // gives an empty list, which makes onEnter end the dialogue.
    _talkIds = _stage ? _stage->getTalkVec() : std::vector<std::string>();
    if (!_talkIds.empty()) showLine(0);
}

void TalkLayer::showLine(std::size_t index)
{
    if (index >= _talkIds.size()) return;
    TalkData* line = TalkDataManager::sharedTalkDataManager()->getTalkDataWithId(std::atoi(_talkIds[index].c_str()));
    // A missing line blanks the text but does not end the dialogue; the next tap goes on.
    if (!line) {
        engine::logError("TalkLayer: no dialogue line %s", _talkIds[index].c_str());
        _shownText.clear();
        _shownPicture.clear();
    } else {
        _shownText = line->getContent();
        Character* speaker = PlayerDataManager::sharedPlayerDataManager()->getPlayerDataWithID(line->getPlayerId());
        _shownPicture = speaker ? speaker->getModelIcon() : std::string();
    }
    if (_text) {
        _text->setText(_shownText);
        _text->setFontSize(20);
    }
    // An empty path is skipped, so the previous speaker's picture stays up.
    if (_speaker && !_shownPicture.empty()) _speaker->loadTexture(_shownPicture);
}

bool TalkLayer::onTouchBegan(engine::Touch*)
{
    // While the battle is paused the taps belong to the pause overlay and
    // its dialogs, which lie below the dialogue.
    if (engine::Director::shared().isPaused()) return false;
    return _acceptTouches && !_finished;
}

void TalkLayer::visit(engine::Renderer& renderer, const engine::AffineTransform& parentToWorld)
{
    // The pause overlay would be half hidden under the dialogue box.
    if (engine::Director::shared().isPaused()) return;
    engine::Layer::visit(renderer, parentToWorld);
}

void TalkLayer::onTouchEnded(engine::Touch*)
{
    if (_finished) return;
    _lineIndex += 1;
    // With two ids, buildView has shown index 0, the first tap shows 1, and the second makes it 2,
    // which ends the dialogue.
    if (static_cast<std::size_t>(_lineIndex) < _talkIds.size()) {
        showLine(static_cast<std::size_t>(_lineIndex));
        return;
    }
    finishDialogue();
}

void TalkLayer::onTouchCancelled(engine::Touch*) {}

void TalkLayer::finishDialogue()
{
    if (_finished) return;
    _finished = true;
    GameData* data = GameData::sharedGameData();
    MapDataManager::shareMapDataManager()->resetEnemyInStage(data->getMapId(), data->getLayerId());
    auto* battle = dynamic_cast<GameMainScene*>(getParent());
    if (SceneLayer* stage = battle ? battle->getMySceneLayer() : nullptr) {
        // The player goes in before the wave, as SceneLayer's path finding does nothing without
        // one; the updates start last, once both calls are done.
        stage->addPlayerIntoMap(stage->getMyPoint(), stage->getMyCharacter());
        stage->addEnemyIntoMap();
        stage->setTalkOver(true);
        stage->startBattleUpdates(true);
    }
    // Last, because leaving the parent can release this layer.
    removeFromParent();
}
