/*
 * Runs the character selection screen between the hub and the next step of the chosen mode. The
 * first onEnter() wires the layout's buttons, slides in the wheel and shows the current character,
 * whose id is kept in GameData as the NPC id. Next reads that id back: a locked character opens
 * the purchase panel, an open one starts an exit sequence whose last step depends on the mode. Two
 * flags, _moving and _leaving, keep a second tap from starting another exit while one is running.
 */
#include "menus/PeopleChooseLayer.h"

#include "app/SoundManager.h"
#include "data/Character.h"
#include "data/GameData.h"
#include "data/GameTool.h"
#include "data/PlayerDataManager.h"
#include "data/SkillData.h"
#include "data/SkillDataManager.h"
#include "engine/actions/CallbackActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/TimingActions.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutAnimation.h"
#include "engine/ui/UILayer.h"
#include "menus/ArrowEffect.h"
#include "menus/ChallengeScene.h"
#include "menus/CircleLayer.h"
#include "menus/GunChooseLayer.h"
#include "menus/ModuleChooseLayer.h"
#include "menus/PurchaseLayer.h"
#include "menus/RangeLayer.h"
#include "menus/ScreenNotice.h"

#include <cstdio>

namespace {

using engine::ui::TouchEventType;
using engine::ui::Widget;

constexpr const char* kModelPicture = "background_1";
constexpr const char* kNextButton = "background/DisplayArea/nextbutton";
constexpr const char* kInfoBox = "background/DisplayArea/ImageView_150/";
constexpr const char* kBarBox = "background/DisplayArea/ImageView_147/";
const char* const kStarNames[5] = {"ImageView_12", "ImageView_11", "ImageView_10", "ImageView_9", "ImageView_8"};

constexpr float kWheelStartX = -130.0f;
constexpr float kWheelSlide = 130.0f;
constexpr float kWheelSlideTime = 0.5f;
constexpr float kWheelLeave = -220.0f;
// Slightly longer than the 0.5 second wheel slide, so the wheel has left before the scene changes.
constexpr float kNextWait = 0.52f;
constexpr float kHomeWait = 0.62f;
constexpr float kModelShiftOnLeave = 8.0f;

const engine::Color3B kLockedText(255, 0, 0);
const engine::Color3B kOpenText(255, 255, 255);
const engine::Color3B kNameColour(251, 200, 21);
const engine::Color3B kSkillTextColour(110, 212, 255);

// Plays a layout animation of this screen with its sound; false when the
// layout has no animation of that name.
bool playAnimation(const char* name, int sound)
{
    // Animations are looked up by layout file and name together, so the same name in another
    // layout is not picked up.
    engine::ui::LayoutAnimation* animation =
        engine::ui::ActionManagerEx::shared().getActionByName(PeopleChooseLayer::kLayoutFile, name);
    if (!animation) return false;
    animation->play();
    SoundManager::sharedSoundManager()->playMyEffect(sound);
    return true;
}

void replaceSceneWith(engine::Scene* scene, const char* what)
{
    // On failure the current screen stays up and the log names the scene that could not be built.
    if (!scene) {
        engine::logError("PeopleChooseLayer: cannot build the %s scene", what);
        return;
    }
    engine::Director::shared().replaceScene(scene);
}

// Lets callers pass a create() result straight in: a null layer yields a null scene, which
// replaceSceneWith() reports.
engine::Scene* sceneHolding(engine::Node* layer)
{
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    if (scene) scene->addChild(layer);
    return scene;
}

} // namespace

PeopleChooseLayer::~PeopleChooseLayer() = default;

engine::Scene* PeopleChooseLayer::scene()
{
    return sceneHolding(create());
}

bool PeopleChooseLayer::init()
{
    if (!engine::Layer::init()) return false;
    _moving = false;
    _stars = engine::Array::create();
    Widget* root = nullptr;
    // A missing layout does not fail init(). _root then stays null, and the methods that look up
    // widgets skip their work.
    if (engine::ui::UILayer* ui = engine::ui::UILayer::createWithLayoutFile(kLayoutFile, &root)) {
        _root = root;
        addChild(ui);
    }
    setKeypadEnabled(true);
    _guide = GameData::sharedGameData()->getPlayerGuide();
    return true;
}

void PeopleChooseLayer::onEnter()
{
    engine::Layer::onEnter();
    // Building waits until entry because callers set flags after create(), as the hub does with
    // setMySecondFlag(1), and buildAll() reads them.
    if (!_built) buildAll();
}

void PeopleChooseLayer::onExit()
{
    // Drops whatever observers are registered for this layer, so no notification is delivered to
    // it after it has left the scene.
    engine::NotificationCenter::shared().removeAllObservers(this);
    engine::Layer::onExit();
}

Widget* PeopleChooseLayer::widgetAt(const char* path) const
{
    if (!_root) return nullptr;
    // A plain name such as "HomeButton" is searched for by name, while text with a slash such as
    // "background/DisplayArea/nextbutton" is followed as a path. A failed lookup is logged here,
    // so callers only test for null.
    Widget* widget = std::string(path).find('/') == std::string::npos ? _root->seekByName(path) : _root->seekByPath(path);
    if (!widget) engine::logError("PeopleChooseLayer: %s has no widget %s", kLayoutFile, path);
    return widget;
}

void PeopleChooseLayer::buildAll()
{
    // Set first, so entering again never adds a second wheel or wires the buttons twice.
    _built = true;
    if (_root) {
        if (Widget* next = widgetAt(kNextButton)) {
            next->setTouchEnabled(true);
            next->addTouchEventListener(this, &PeopleChooseLayer::goNextScene);
        }
        if (Widget* home = widgetAt("HomeButton")) {
            // The guide closes the way back, leaving the player to go on with Next.
            home->setTouchEnabled(!_guide);
            home->addTouchEventListener(this, &PeopleChooseLayer::goBack);
        }
        if (Widget* ranking = widgetAt("SetButton")) {
            // The button stays touchable in every mode even when it looks off, because goRange()
            // answers a tap outside network mode with a notice.
            ranking->setTouchEnabled(true);
            // The ranking belongs to network mode; elsewhere it looks off.
            ranking->setBright(GameData::sharedGameData()->getSelectGameModel() == kNetworkMode);
            ranking->addTouchEventListener(this, &PeopleChooseLayer::goRange);
        }
        // The stars are stored in the order of kStarNames, and setStarOn() relies on that order to
        // decide which ones to hide.
        for (const char* name : kStarNames) {
            if (Widget* star = widgetAt((std::string(kBarBox) + name).c_str())) _stars->addObject(star);
        }
    }

    CircleLayer* wheel = CircleLayer::create();
    if (!wheel) return;
    // The wheel starts at x = -130 and the MoveBy below adds 130, so it comes to rest at 0.
    wheel->setPosition(kWheelStartX, 0);
    addChild(wheel, 0, kWheelTag);
    if (_guide) {
        // With the wheel locked, the guide goes on with the character the wheel starts on.
        wheel->setCanTouch(false);
        if (ArrowEffect* arrow = ArrowEffect::create()) {
            arrow->setPosition(500, 50);
            addChild(arrow, 10, kArrowTag);
        }
    }

    // The two flags are tested separately, and each has its own opening animation and sound. The
    // hub sets the second one for network and challenge mode.
    if (getMyFlag() == 1) playAnimation("back", 1);
    if (getMySecondFlag() == 1) playAnimation("model_back", 3);

    const int current = wheel->getMyCurTag();
    // Fills in the details at once, while the wheel is still sliding; the model picture is made
    // visible only when the slide ends.
    setCurText(current);
    wheel->runAction(engine::Sequence::create(engine::MoveBy::create(kWheelSlideTime, engine::Vec2(kWheelSlide, 0)),
                                              engine::CallFunc::create([this] { showModelTex(); })));
    // goNextScene() reads the choice from GameData rather than from the wheel, so the starting
    // character has to be stored even if the player never turns it.
    GameData::sharedGameData()->setNpcId(current);
}

// Fills the panel in an order that tolerates gaps: an unknown character changes nothing, a missing
// widget is skipped, and a missing skill stops only the skill part at the end.
void PeopleChooseLayer::setCurText(int characterId)
{
    Character* character = PlayerDataManager::sharedPlayerDataManager()->getPlayerDataWithID(characterId);
    if (!character) {
        engine::logError("PeopleChooseLayer: no character %d in playerList.plist", characterId);
        return;
    }
    if (!_root) return;
    // Only an ImageView can take a texture, so a widget of another type is passed over.
    if (auto* model = dynamic_cast<engine::ui::ImageView*>(widgetAt(kModelPicture))) {
        model->loadTexture(character->getModelIcon());
    }
    const std::string info = kInfoBox;
    if (Widget* unlock = widgetAt((info + "des").c_str())) {
        unlock->setText(character->getOpenDes());
        // The value 1 marks a character that is still locked and turns the unlock text red.
        unlock->setColor(character->getWhetherOpen() == 1 ? kLockedText : kOpenText);
    }
    const std::string bars = kBarBox;
    if (Widget* bar = widgetAt((bars + "progress1_front").c_str())) {
        // The value is treated as a percentage of the full bar: a power of 75 scales it to 0.75.
        bar->setScaleX(static_cast<float>(character->getPower()) / 100.0f);
    }
    // The spelling "progerss2_front" must match the widget name in the layout, so correcting it
    // only here would lose the bar.
    if (Widget* bar = widgetAt((bars + "progerss2_front").c_str())) {
        bar->setScaleX(static_cast<float>(character->getControlTime()) / 100.0f);
    }
    setStarOn(character->getDifficulty());

    SkillData* skill = SkillDataManager::sharedSkillDataManager()->getSkillDataWithId(character->getSkillId());
    if (Widget* name = widgetAt((info + "Label_157").c_str())) {
        char text[96];
        // Names too long for the 96 byte buffer are cut off, not written past its end.
        std::snprintf(text, sizeof text, "%s:", character->getName().c_str());
        name->setText(text);
        name->setColor(kNameColour);
    }
    // The picture, bars, stars and name are already updated by now; only the skill's name,
    // description and icon are skipped.
    if (!skill) {
        engine::logError("PeopleChooseLayer: character %d names skill %d, which skillList.plist lacks", characterId,
                         character->getSkillId());
        return;
    }
    if (Widget* skillName = widgetAt((info + "Label").c_str())) skillName->setText(skill->getSkillName());
    if (Widget* description = widgetAt((info + "Label_158").c_str())) {
        if (auto* label = dynamic_cast<engine::ui::Label*>(description)) label->setFontSize(18);
        description->setText(skill->getSkillDescription());
        description->setColor(kSkillTextColour);
    }
    if (auto* icon = dynamic_cast<engine::ui::ImageView*>(widgetAt("background/DisplayArea/ImageView_151"))) {
        icon->loadTexture(skill->getSkillIcon());
    }
}

void PeopleChooseLayer::setStarOn(int count)
{
    // Every star is shown first, because the previous character may have hidden some.
    for (engine::Ref* star : *_stars) static_cast<engine::Node*>(star)->setVisible(true);
    // A count of 3 keeps indices 0 to 2 and hides 3 and 4. A count of 5, or one outside the range,
    // leaves all the stars visible.
    if (count < 1 || count > 4) return;
    for (std::size_t i = static_cast<std::size_t>(count); i < _stars->count(); ++i) {
        static_cast<engine::Node*>(_stars->objectAtIndex(i))->setVisible(false);
    }
}

// Switches the Next button and the wheel together, so the choice cannot be turned while Next is
// blocked.
void PeopleChooseLayer::setNextEnble(bool enabled)
{
    if (Widget* next = widgetAt(kNextButton)) next->setTouchEnabled(enabled);
    if (CircleLayer* wheel = getWheel()) wheel->setCanTouch(enabled);
}

void PeopleChooseLayer::setModelTex(bool visible)
{
    // The wish is recorded even without a layout, so _modelVisible holds the last value asked for.
    _modelVisible = visible;
    if (_root) {
        if (Widget* model = widgetAt(kModelPicture)) model->setVisible(visible);
    }
}

void PeopleChooseLayer::showModelTex()
{
    setModelTex(true);
}

CircleLayer* PeopleChooseLayer::getWheel() const
{
    // The wheel is found by its tag on each call instead of being kept as a member; callers must
    // expect null when it could not be created.
    return dynamic_cast<CircleLayer*>(getChildByTag(kWheelTag));
}

void PeopleChooseLayer::goNextScene(Widget* /*sender*/, TouchEventType type)
{
    if (type != TouchEventType::Ended) return;
    GameData* game = GameData::sharedGameData();
    // The id comes from GameData, where buildAll() stored the starting character.
    const int id = game->getNpcId();
    Character* character = PlayerDataManager::sharedPlayerDataManager()->getPlayerDataWithID(id);
    if (!character) {
        engine::logError("PeopleChooseLayer: Next with no character %d in playerList.plist", id);
        return;
    }
    // Any value other than 0 counts as locked here and leads to the purchase panel instead of the
    // next scene.
    if (character->getWhetherOpen() != 0) {
        // Two fingers lifted in one frame must not open a second panel.
        if (getChildByTag(kPanelTag)) return;
        setNextEnble(false);
        PurchaseLayer* panel = PurchaseLayer::create();
        if (!panel) return;
        // The panel gets its origin and the character id before it is added, so both are in place
        // when it enters the scene.
        panel->setMyFlag(PurchaseLayer::kFromPeopleChoose);
        panel->fillPeopleTex(id);
        panel->setPlayerId(id);
        addChild(panel, 20, kPanelTag);
        return;
    }
    // Story and network mode both go on to weapon selection, challenge mode to the challenge list.
    // Any other value, such as the -1 the hub resets to, does nothing.
    switch (game->getSelectGameModel()) {
    case 1:
        // The guide arrow is a child of this layer and does not move with the wheel, so it is
        // taken away before the slide out.
        if (_guide) removeChildByTag(kArrowTag);
        runExitSequence(&PeopleChooseLayer::changeScene);
        break;
    case 2:
        runExitSequence(&PeopleChooseLayer::changeScene);
        break;
    case 3:
        runExitSequence(&PeopleChooseLayer::gotoChallenge);
        break;
    default:
        break;
    }
}

// Shared by the modes: the member function passed in becomes the last step, after the animation,
// the wait and the clearing of _moving. Story mode passes changeScene(), for example, and
// challenge mode gotoChallenge().
void PeopleChooseLayer::runExitSequence(void (PeopleChooseLayer::*last)(engine::Node*, void*))
{
    // One exit only: without the layout animation the moving flag never
    // goes up, and a second tap would start a second scene change.
    if (_moving || _leaving) return;
    _leaving = true;
    runAction(engine::Sequence::create(
        engine::CallFuncND::create([this](engine::Node* node, void* data) { playDong(node, data); }, nullptr),
        engine::DelayTime::create(kNextWait),
        engine::CallFuncND::create([this](engine::Node* node, void* data) { setMoveFlag(node, data); }, nullptr),
        engine::CallFuncND::create([this, last](engine::Node* node, void* data) { (this->*last)(node, data); },
                                   nullptr)));
}

void PeopleChooseLayer::goBack(Widget* /*sender*/, TouchEventType type)
{
    // Tests the same two flags as runExitSequence(), so Home and Next cannot both start an exit.
    if (type != TouchEventType::Ended || _moving || _leaving) return;
    _leaving = true;
    // On the way back the wheel disappears at once; only the way forward slides it out.
    if (CircleLayer* wheel = getWheel()) wheel->setVisible(false);
    runAction(engine::Sequence::create(
        engine::CallFuncND::create([this](engine::Node* node, void* data) { moveBack(node, data); }, nullptr),
        engine::DelayTime::create(kHomeWait),
        engine::CallFuncND::create([this](engine::Node* node, void* data) { setMoveFlag(node, data); }, nullptr),
        engine::CallFuncND::create([this](engine::Node* node, void* data) { goLastScene(node, data); }, nullptr)));
}

void PeopleChooseLayer::goRange(Widget* /*sender*/, TouchEventType type)
{
    if (type != TouchEventType::Ended) return;
    // Checked at the moment of the tap, so the notice appears over this screen and no scene change
    // is started.
    if (GameData::sharedGameData()->getSelectGameModel() != kNetworkMode) {
        ScreenNotice::show(this, kRankingOnlyInNetworkMode);
        return;
    }
    replaceSceneWith(RangeLayer::scene(), "ranking");
}

void PeopleChooseLayer::playDong(engine::Node* /*node*/, void* /*data*/)
{
    // The wheel slides out before the animation is looked up, so it leaves even if the layout has
    // no "next_up".
    if (CircleLayer* wheel = getWheel()) {
        wheel->runAction(engine::MoveBy::create(kWheelSlideTime, engine::Vec2(kWheelLeave, 0)));
    }
    engine::ui::LayoutAnimation* animation =
        engine::ui::ActionManagerEx::shared().getActionByName(kLayoutFile, "next_up");
    if (!animation) return;
    if (Widget* model = widgetAt(kModelPicture)) {
        // Moves the model picture 8 units to the right of where it stands, just before the
        // animation starts.
        model->setPositionX(model->getPositionX() + kModelShiftOnLeave);
    }
    // Raised only when an animation really plays; without one, _leaving alone blocks further taps.
    _moving = true;
    animation->play();
    SoundManager::sharedSoundManager()->playMyEffect(3);
}

void PeopleChooseLayer::moveBack(engine::Node* /*node*/, void* /*data*/)
{
    engine::ui::LayoutAnimation* animation = engine::ui::ActionManagerEx::shared().getActionByName(kLayoutFile, "close");
    // Without a "close" animation the sequence still runs on: the wait passes and goLastScene()
    // follows.
    if (!animation) return;
    _moving = true;
    animation->play();
    SoundManager::sharedSoundManager()->playMyEffect(4);
}

void PeopleChooseLayer::setMoveFlag(engine::Node* /*node*/, void* /*data*/)
{
    // Runs after the wait and just before the scene change; _leaving stays up, so taps remain
    // blocked in between.
    _moving = false;
}

void PeopleChooseLayer::changeScene(engine::Node* /*node*/, void* /*data*/)
{
    // The cache is emptied before GunChooseLayer is created, because doing it afterwards would
    // also drop the entries the new screen had just loaded.
    engine::TextureCache::shared().removeAllTextures();
    replaceSceneWith(sceneHolding(GunChooseLayer::create()), "weapon selection");
}

void PeopleChooseLayer::gotoChallenge(engine::Node* /*node*/, void* /*data*/)
{
    replaceSceneWith(ChallengeScene::scene(), "challenge list");
}

void PeopleChooseLayer::goLastScene(engine::Node* /*node*/, void* /*data*/)
{
    // Builds a fresh hub instead of returning to an old one, so its init() clears the chosen
    // character and mode again.
    replaceSceneWith(ModuleChooseLayer::scene(), "mode selection");
}

void PeopleChooseLayer::keyBackClicked()
{
    // Hands the back key to the same GameTool call the hub uses, so it does not act as the Home
    // button here.
    GameTool::sharedGameTool()->andriodCallBackFunction();
}
