/*
 * Runs the main menu and routes each button to its scene or overlay by the button's tag. init()
 * clears the previous battle choices, and the first onEnter() builds the layout, wires the
 * buttons, applies the guide lock and then offers the daily reward. The wired buttons are
 * collected in one array so that an overlay can switch them off together and back on when it
 * closes. The chosen mode travels to later screens through GameData.
 */
#include "menus/ModuleChooseLayer.h"

#include "app/SoundManager.h"
#include "data/GameData.h"
#include "data/GameTool.h"
#include "data/LoginRewardDataManager.h"
#include "data/UserDataManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/formats/UserDefaults.h"
#include "engine/nodes/Scene.h"
#include "engine/ui/UILayer.h"
#include "menus/AboutLayer.h"
#include "menus/AchievementScene.h"
#include "menus/ArrowEffect.h"
#include "menus/InterludeUIScene.h"
#include "menus/LoginRewardScene.h"
#include "menus/PeopleChooseLayer.h"
#include "menus/RegisterLayer.h"
#include "menus/SettingLayer.h"
#include "menus/ShopLayer.h"

namespace {

// The user name of a profile that has not registered for the ranking yet.
const char* const kUnregisteredName = "0";
// The last day of the calendar is index 6; past it every reward is taken.
constexpr int kLastRewardDay = 6;
const engine::Vec2 kArrowPosition(200, 100);

// A null scene is ignored, so a screen that could not be built leaves the current one running.
void showScene(engine::Scene* scene)
{
    if (scene) engine::Director::shared().replaceScene(scene);
}

// Passes a failed create() on as null, which showScene() then ignores.
engine::Scene* sceneWith(engine::Node* layer)
{
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    if (scene) scene->addChild(layer);
    return scene;
}

} // namespace

engine::Scene* ModuleChooseLayer::scene()
{
    return sceneWith(ModuleChooseLayer::create());
}

bool ModuleChooseLayer::init()
{
    if (!engine::Layer::init()) return false;
    _buttons = engine::Array::create();
    // Needed for the back key to reach keyBackClicked().
    setKeypadEnabled(true);

    GameData* data = GameData::sharedGameData();
    _guide = data->getPlayerGuide();
    // Whatever was chosen on the way to the last battle no longer applies.
    data->setNpcId(-1);
    data->setMapId(-1);
    data->setLayerId(-1);
    data->setChallengeId(-1);
    data->setSelectGameModel(-1);
    return true;
}

void ModuleChooseLayer::onEnter()
{
    engine::Layer::onEnter();
    // onEnter() can run more than once for the same node; a second build would stack another
    // layout and wire a second set of buttons.
    if (_built) return;
    buildAll();
    SoundManager::sharedSoundManager()->playUiBackSound();
}

void ModuleChooseLayer::buildAll()
{
    // Set before the layout is loaded, so a failed load is not tried again on the next entry.
    _built = true;
    engine::ui::Widget* root = nullptr;
    engine::ui::UILayer* ui = engine::ui::UILayer::createWithLayoutFile(kLayoutFile, &root);
    if (!ui) return;
    addChild(ui);

    // Either group may be null here. wireButton() accepts that and logs every button it cannot
    // find.
    engine::ui::Widget* down = engine::ui::Widget::seekByName(root, "down");
    engine::ui::Widget* up = engine::ui::Widget::seekByName(root, "up");
    wireButton(down, "down", "plotmode", kTagStory);
    wireButton(down, "down", "challengemode", kTagChallenge);
    wireButton(down, "down", "networkmode", kTagNetwork);
    wireButton(up, "up", "achievementbutton", kTagAchievements);
    wireButton(up, "up", "setbutton", kTagSettings);
    // The names are historical: "aboutbutton" opens the shop and
    // "sharebutton" the about screen. The tags decide.
    wireButton(up, "up", "aboutbutton", kTagShop);
    wireButton(up, "up", "sharebutton", kTagAbout);
    // Some layouts ship the network button switched off.
    if (engine::ui::Widget* network = down ? down->seekByName("networkmode") : nullptr) {
        network->setTouchEnabled(true);
    }

    if (_guide) {
        // Order matters: everything is switched off first, then the story button alone is switched
        // back on.
        setChEnbled(false);
        setModelEnable(true);
        addModArrow();
    }
    // Comes after the guide setup, because an opened panel must also lock the story button that
    // the guide has just enabled. Closing the panel restores whichever state applies.
    offerDailyReward();
}

void ModuleChooseLayer::wireButton(engine::ui::Widget* group, const char* groupName, const char* name, int tag)
{
    engine::ui::Widget* button = group ? group->seekByName(name) : nullptr;
    if (!button) {
        engine::logError("ModuleChooseLayer: %s has no button %s/%s", kLayoutFile, groupName, name);
        return;
    }
    button->setTag(tag);
    button->addTouchEventListener(this, &ModuleChooseLayer::changeScene);
    // Only buttons in this array are reached by setChEnbled(), so one left out would stay
    // touchable under an open panel.
    _buttons->addObject(button);
    if (tag == kTagStory) _storyButton = button;
}

void ModuleChooseLayer::offerDailyReward()
{
    engine::UserDefaults& defaults = engine::UserDefaults::shared();
    // Despite its name, the key holds true once the first visit has happened; a missing key reads
    // as false and means a new player.
    if (!defaults.getBoolForKey(UserDefaultKey::kIsNewGame, false)) {
        // The very first visit always offers day one.
        openRewardPanel(0);
        defaults.setIntegerForKey(UserDefaultKey::kGetRewardTimes, 0);
        defaults.setBoolForKey(UserDefaultKey::kIsNewGame, true);
        defaults.flush();
        return;
    }
    // The count of claimed days is also the next index to offer. With 3 taken, index 2 was the
    // last claim: if its receive time equals today's value nothing opens, otherwise index 3 is
    // offered. With 0 taken, index 0 is both checked and offered.
    const int taken = defaults.getIntegerForKey(UserDefaultKey::kGetRewardTimes, 0);
    // A stored -1 also turns the offer off.
    if (taken > kLastRewardDay || taken == -1) return;
    // The last claimed day tells whether today's reward is still open.
    LoginRewardData* lastClaimed =
        LoginRewardDataManager::sharedLoginRewardDataManager()->getLoginRewardDataWithId(taken == 0 ? 0 : taken - 1);
    if (!lastClaimed) return;
    if (GameTool::sharedGameTool()->get_data_now() == lastClaimed->getReceiveTime()) return;
    openRewardPanel(taken);
}

void ModuleChooseLayer::openRewardPanel(int dayIndex)
{
    LoginRewardScene* panel = LoginRewardScene::create();
    if (!panel) {
        engine::logError("ModuleChooseLayer: the daily reward panel could not be built");
        return;
    }
    addChild(panel, 10);
    // The hub stays locked until the panel's disAppear() enables it again.
    setChEnbled(false);
    // The index must be set before the cells are built, because setLoginRewardView() uses it to
    // pick the framed day.
    panel->setNowDate(dayIndex);
    panel->setLoginRewardView();
}

void ModuleChooseLayer::changeScene(engine::ui::Widget* sender, engine::ui::TouchEventType type)
{
    if (type != engine::ui::TouchEventType::Ended || !sender) return;
    GameData* data = GameData::sharedGameData();
    switch (sender->getTag()) {
    case kTagStory:
        // The mode number, 1 for story, 2 for network and 3 for challenge, is stored before the
        // scene changes because PeopleChooseLayer reads it to choose where its Next button leads.
        data->setSelectGameModel(1);
        if (_guide) removeChildByTag(kArrowTag);
        showScene(InterludeUIScene::scene());
        break;
    case kTagNetwork: {
        data->setSelectGameModel(2);
        UserData* user = UserDataManager::sharedUserManager()->getUserDataWithId(1);
        if (!user) engine::logError("ModuleChooseLayer: there is no profile 1; asking for a name");
        // Without a registered name, network mode stops at the name entry, which opens over the
        // locked hub instead of changing the scene.
        if (!user || user->getUserName() == kUnregisteredName) {
            if (RegisterLayer* nameEntry = RegisterLayer::create()) {
                addChild(nameEntry, 10);
                setChEnbled(false);
            }
            break;
        }
        if (PeopleChooseLayer* people = PeopleChooseLayer::create()) {
            // Set between create() and the scene change: the screen reads the flag when it is
            // entered, to choose its opening animation.
            people->setMySecondFlag(1);
            showScene(sceneWith(people));
        }
        break;
    }
    case kTagChallenge:
        data->setSelectGameModel(3);
        if (PeopleChooseLayer* people = PeopleChooseLayer::create()) {
            people->setMySecondFlag(1);
            showScene(sceneWith(people));
        }
        break;
    case kTagAchievements:
        showScene(AchievementScene::scene());
        break;
    case kTagSettings:
        if (SettingLayer* settings = SettingLayer::create()) {
            // Settings open on top of the hub rather than replacing it, so the buttons beneath
            // must be locked.
            addChild(settings, 10);
            setChEnbled(false);
        }
        break;
    case kTagShop:
        showScene(ShopLayer::scene());
        break;
    case kTagAbout:
        showScene(AboutLayer::scene());
        break;
    default:
        break;
    }
}

// Works on whatever has been wired so far; before buildAll() the array is empty and the call
// changes nothing.
void ModuleChooseLayer::setChEnbled(bool enabled)
{
    for (std::size_t i = 0; i < _buttons->count(); ++i) {
        if (auto* button = dynamic_cast<engine::ui::Widget*>(_buttons->objectAtIndex(i))) {
            button->setTouchEnabled(enabled);
            // A button that does nothing now looks it (the guide, an open panel).
            button->setBright(enabled);
        }
    }
}

void ModuleChooseLayer::setModelEnable(bool enabled)
{
    // Null when the layout had no story button, in which case there is nothing to switch.
    if (_storyButton) {
        _storyButton->setTouchEnabled(enabled);
        _storyButton->setBright(enabled);
    }
}

void ModuleChooseLayer::addModArrow()
{
    // The tag check keeps a repeated call from adding a second arrow.
    if (getChildByTag(kArrowTag)) return;
    ArrowEffect* arrow = ArrowEffect::create();
    if (!arrow) return;
    arrow->setPosition(kArrowPosition);
    addChild(arrow, 5, kArrowTag);
}

void ModuleChooseLayer::keyBackClicked()
{
    GameTool::sharedGameTool()->andriodCallBackFunction();
}
