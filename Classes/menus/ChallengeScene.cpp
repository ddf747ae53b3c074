/*
 * Lists the challenges, remembers the picked one and starts it. init() loads the layout, finds its
 * widgets and plays the opening animation, while the rows are made on the first entry to the
 * stage. A row tap stores the map and stage in GameData and the id in _chalId; goNext() reads that
 * id and either starts the battle or opens weapon selection. Home plays the closing animation and
 * then shows character selection. While _moving is set, taps on rows, Next and Home are ignored.
 */
#include "menus/ChallengeScene.h"

#include "app/GameManager.h"
#include "app/SoundManager.h"
#include "data/ChallengeDataManager.h"
#include "data/GameData.h"
#include "data/PlayerDataManager.h"
#include "engine/actions/CallbackActions.h"
#include "engine/actions/TimingActions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutAnimation.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/UIReader.h"
#include "menus/GunChooseLayer.h"
#include "menus/ScreenNotice.h"
#include "menus/PeopleChooseLayer.h"

#include <string>

namespace {

// The closing animation is cut off by the scene change after this long.
constexpr float kCloseWait = 0.5f;
constexpr float kCellGap = 10.0f;

// Markers carried through the void* callback argument; playDong() compares the pointer and does
// not dereference it.
void* const kOpenAnimation = reinterpret_cast<void*>(0);
void* const kCloseAnimation = reinterpret_cast<void*>(1);

// Logs and returns null for a missing widget or a null root, so the result is tested before use.
engine::ui::Widget* lookUp(engine::ui::Widget* root, const char* path, const char* file)
{
    engine::ui::Widget* widget = root ? root->seekByPath(path) : nullptr;
    if (!widget) engine::logError("ChallengeScene: %s has no widget %s", file, path);
    return widget;
}

void setLabel(engine::ui::Widget* cell, const char* name, const std::string& text)
{
    if (engine::ui::Widget* label = cell->seekByName(name)) {
        label->setText(text);
    } else {
        engine::logError("ChallengeScene: %s has no label %s", ChallengeScene::kCellLayoutFile, name);
    }
}

void showGoldenFrame(engine::ui::Widget* cell, bool shown)
{
    // The first tap has no earlier selection to clear, so null is a normal argument here.
    if (!cell) return;
    if (engine::ui::Widget* frame = cell->getChildByName("goldenframe")) frame->setVisible(shown);
}

} // namespace

engine::Scene* ChallengeScene::scene()
{
    engine::Scene* scene = engine::Scene::create();
    ChallengeScene* layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

bool ChallengeScene::init()
{
    if (!engine::Layer::init()) return false;
    // -1 means nothing is picked yet; 0 could not serve, being a real challenge id.
    setchalId(-1);
    _selectedCell = nullptr;
    _moving = false;

    engine::ui::UILayer* ui = engine::ui::UILayer::createWithLayoutFile(kLayoutFile, &_root);
    if (!ui) return true;  // an empty screen rather than none: the back key still works
    addChild(ui);

    _homeButton = lookUp(_root, "HomeButton", kLayoutFile);
    _nextButton = lookUp(_root, "background/DisplayArea/next", kLayoutFile);
    if (_nextButton) {
        _nextButton->setTouchEnabled(true);
        // Nothing to start until a challenge is picked; it looks so.
        _nextButton->setBright(false);
        // The dimmed button keeps its listener so that a tap before any pick reaches goNext(),
        // which answers with a notice.
        _nextButton->addTouchEventListener(this, &ChallengeScene::goNext);
    }
    _list = dynamic_cast<engine::ui::ScrollView*>(lookUp(_root, "background/DisplayArea/ScrollView", kLayoutFile));
    if (_list) _list->setDirection(engine::ui::ScrollDirection::Vertical);
    _player = lookUp(_root, "background/player", kLayoutFile);
    // Comes last because it uses _player and _homeButton, which the lookups above fill in.
    showView();
    return true;
}

void ChallengeScene::onEnter()
{
    engine::Layer::onEnter();
    if (!_filled) {
        _filled = true;
        fillContent();
    }
}

void ChallengeScene::showView()
{
    Character* character = PlayerDataManager::sharedPlayerDataManager()->getPlayerDataWithID(
        GameData::sharedGameData()->getNpcId());
    auto* picture = dynamic_cast<engine::ui::ImageView*>(_player);
    if (character && picture) {
        picture->loadTexture(character->getModelIcon());
    } else if (!character) {
        engine::log("ChallengeScene: no character %d to show", GameData::sharedGameData()->getNpcId());
    }
    playDong(this, kOpenAnimation);
    if (_homeButton) _homeButton->addTouchEventListener(this, &ChallengeScene::goHome);
}

void ChallengeScene::fillContent()
{
    if (!_list) return;
    engine::Array* challenges = ChallengeDataManager::sharedChallengeDataManager()->getChalArray();
    int index = 0;
    for (engine::Ref* object : *challenges) {
        auto* challenge = static_cast<ChallengeData*>(object);
        engine::ui::Widget* root = engine::ui::UIReader::shared().widgetFromFile(kCellLayoutFile);
        engine::ui::Widget* cell = root ? root->seekByName("challenge") : nullptr;
        if (!cell) {
            engine::logError("ChallengeScene: %s has no widget challenge", kCellLayoutFile);
            return;
        }
        // The tag carries the challenge id, by which buttonClicked() finds the challenge again.
        cell->setTag(challenge->getChallengeId());
        cell->setTouchEnabled(true);
        cell->addTouchEventListener(this, &ChallengeScene::buttonClicked);

        setLabel(cell, "name", challenge->getChalName());
        // A result of -1 shows as "无"; any other value, 0 included, is printed as a number.
        setLabel(cell, "record", challenge->getResult() == -1 ? std::string("无")
                                                              : std::to_string(challenge->getResult()));
        setLabel(cell, "description", challenge->getChalDes());
        showGoldenFrame(cell, false);

        const engine::Size size = root->getContentSize();
        const float pitch = size.height + kCellGap;
        // Rows stack upwards from y = 0: a cell 140 high gives a pitch of 150, so index 2 sits at
        // 300 and the container becomes 450 high.
        root->setPosition(engine::Vec2(0, pitch * static_cast<float>(index)));
        _list->addChild(root);
        _list->setInnerContainerSize(engine::Size(size.width, pitch * static_cast<float>(index + 1)));
        ++index;
    }
}

void ChallengeScene::buttonClicked(engine::ui::Widget* sender, engine::ui::TouchEventType type)
{
    if (type != engine::ui::TouchEventType::Ended || _moving || !sender) return;
    ChallengeData* challenge = ChallengeDataManager::sharedChallengeDataManager()->getChallengeDataWithId(sender->getTag());
    // Checked before anything changes, so an unknown id leaves the earlier selection and GameData
    // as they were.
    if (!challenge) {
        engine::logError("ChallengeScene: the list shows challenge %d, which the catalogue lacks", sender->getTag());
        return;
    }
    // The old frame is hidden before the new one is shown; in the reverse order, a second tap on
    // the same row would leave it without its frame.
    showGoldenFrame(_selectedCell, false);
    showGoldenFrame(sender, true);
    _selectedCell = sender;

    engine::log("STAGE ID IS %d", challenge->getStageId());
    GameData* data = GameData::sharedGameData();
    data->setMapId(challenge->getMapId());
    data->setLayerId(challenge->getStageId());
    setchalId(challenge->getChallengeId());
    if (_nextButton) _nextButton->setBright(true);
}

void ChallengeScene::goNext(engine::ui::Widget* /*sender*/, engine::ui::TouchEventType type)
{
    if (type != engine::ui::TouchEventType::Ended || _moving) return;
    engine::log("CHAN ID IS %d", _chalId);
    if (_chalId == -1) {
        ScreenNotice::show(this, kPickAChallenge);
        return;
    }
    // The challenge id goes to GameData only here, so tapping through the rows changes just the
    // map and stage there.
    if (_chalId == 0) {
        GameData::sharedGameData()->setChallengeId(0);
        GameManager::sharedManager()->changeGameState(GAME_STATE_BATTLE);
    } else if (_chalId == 1 || _chalId == 2) {
        GameData::sharedGameData()->setChallengeId(_chalId);
        engine::Scene* scene = engine::Scene::create();
        GunChooseLayer* weapons = GunChooseLayer::create();
        if (!scene || !weapons) {
            engine::logError("ChallengeScene: cannot build the weapon selection");
            return;
        }
        scene->addChild(weapons);
        engine::Director::shared().replaceScene(scene);
    }
}

void ChallengeScene::goHome(engine::ui::Widget* /*sender*/, engine::ui::TouchEventType type)
{
    // _moving rises only once playDong() runs, and not at all without a "close" animation, so
    // _leaving is what stops a second tap from queuing another sequence.
    if (type != engine::ui::TouchEventType::Ended || _moving || _leaving) return;
    _leaving = true;
    // The wait is a fixed 0.5 s, not tied to the animation's length, and the flag is cleared
    // before the scene changes.
    runAction(engine::Sequence::create(
        engine::CallFuncND::create([this](engine::Node* node, void* data) { playDong(node, data); }, kCloseAnimation),
        engine::DelayTime::create(kCloseWait),
        engine::CallFuncND::create([this](engine::Node* node, void* data) { setMoveFlag(node, data); }, nullptr),
        engine::CallFuncND::create([this](engine::Node* node, void* data) { changeScene(node, data); }, nullptr)));
}

void ChallengeScene::playDong(engine::Node* /*node*/, void* data)
{
    const bool closing = data == kCloseAnimation;
    engine::ui::LayoutAnimation* animation =
        engine::ui::ActionManagerEx::shared().getActionByName(kLayoutFile, closing ? "close" : "open");
    if (!animation) return;
    // Only the closing run raises _moving, because only goHome() queues the setMoveFlag() that
    // lowers it. Raised for the opening, it would leave the screen ignoring taps.
    if (closing) {
        _moving = true;
        SoundManager::sharedSoundManager()->playMyEffect(0);
    } else {
        SoundManager::sharedSoundManager()->playMyEffect(2);
    }
    animation->play();
}

void ChallengeScene::setMoveFlag(engine::Node* /*node*/, void* /*data*/)
{
    _moving = false;
}

void ChallengeScene::changeScene(engine::Node* /*node*/, void* /*data*/)
{
    // The cache is emptied before the next layer is created; done afterwards, it would also drop
    // pictures that layer had just loaded.
    engine::TextureCache::shared().removeAllTextures();
    engine::Scene* scene = engine::Scene::create();
    PeopleChooseLayer* people = PeopleChooseLayer::create();
    if (!scene || !people) {
        engine::logError("ChallengeScene: cannot build the character selection");
        return;
    }
    // Both settings are made before replaceScene(), so they are in place when the layer enters the
    // stage.
    people->setMyFlag(1);
    people->setModelTex(false);
    scene->addChild(people);
    engine::Director::shared().replaceScene(scene);
}
