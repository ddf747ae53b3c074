/*
 * Shows switches for music and sound effects and writes a change to the user defaults as soon as
 * it is made. init reads the stored values, the first onEnter builds the widgets and has
 * checkState match them to those values, and the click handlers then keep flag, stored key and
 * visible button in step. _myTag decides how the panel opens and closes and which track the music
 * switch brings back; init resets it, so it has to be set between creation and onEnter.
 */
#include "menus/SettingLayer.h"

#include "app/SoundManager.h"
#include "data/GameData.h"
#include "engine/actions/CallbackActions.h"
#include "engine/actions/TimingActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/formats/UserDefaults.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/LayoutAnimation.h"
#include "engine/ui/UILayer.h"
#include "menus/ModuleChooseLayer.h"

// The pause menu is part of the battle and lands on its own schedule; until
// it does, a panel opened with myTag 1 has nobody to hand the buttons back to.
#include "RHGameLayer/PauseLayer.h"

namespace {

constexpr int kOpenedFromPause = 1;
constexpr int kPanelInEffect = 2;
constexpr int kBackEffect = 0;

// Logs a widget that is absent and returns null for it, also when the group itself is null, so
// callers have to test the result.
engine::ui::Widget* findIn(engine::ui::Widget* group, const char* name)
{
    engine::ui::Widget* widget = group ? group->seekByName(name) : nullptr;
    if (!widget) engine::logError("SettingLayer: %s has no widget background_4/%s", SettingLayer::kLayoutFile, name);
    return widget;
}

void show(engine::ui::Widget* widget, bool shown)
{
    if (widget) widget->setVisible(shown);
}

// The stored value is the reverse of the switch: true means off. Flushing here means the choice
// does not wait for some later write of the defaults.
void storeSwitchedOff(const char* key, bool off)
{
    engine::UserDefaults& defaults = engine::UserDefaults::shared();
    defaults.setBoolForKey(key, off);
    defaults.flush();
}

} // namespace

bool SettingLayer::init()
{
    if (!engine::Layer::init()) return false;
    _myTag = 0;
    _myFlag = -1;
    engine::UserDefaults& defaults = engine::UserDefaults::shared();
    // The keys record "closed", hence the negation; with nothing stored, the default false makes
    // the switch start as on.
    _musicOn = !defaults.getBoolForKey(UserDefaultKey::kMusicClosed, false);
    _soundOn = !defaults.getBoolForKey(UserDefaultKey::kSoundClosed, false);
    _vibrationOn = !defaults.getBoolForKey(UserDefaultKey::kVibrationClosed, false);
    return true;
}

void SettingLayer::onEnter()
{
    engine::Layer::onEnter();
    if (_built) return;
    // checkState has to follow buildAll, which fetches the buttons and hides the off buttons
    // whatever the settings say. With music stored as closed, checkState then hides music_on and
    // shows music_off.
    buildAll();
    checkState();
}

void SettingLayer::buildAll()
{
    _built = true;
    engine::ui::Widget* root = nullptr;
    engine::ui::UILayer* ui = engine::ui::UILayer::createWithLayoutFile(kLayoutFile, &root);
    if (!ui) return;
    addChild(ui);

    // Over the paused battle the panel appears at once.
    if (_myTag != kOpenedFromPause) {
        if (engine::ui::LayoutAnimation* window =
                engine::ui::ActionManagerEx::shared().getActionByName(kLayoutFile, "window")) {
            SoundManager::sharedSoundManager()->playMyEffect(kPanelInEffect);
            window->play();
        }
    }

    engine::ui::Widget* group = root->seekByName("background_4");
    if (!group) engine::logError("SettingLayer: %s has no background_4", kLayoutFile);
    if (engine::ui::Widget* close = findIn(group, "shutdown")) {
        close->addTouchEventListener(this, &SettingLayer::shutDown);
    }
    _musicOnButton = findIn(group, "music_on");
    _musicOffButton = findIn(group, "music_off");
    _soundOnButton = findIn(group, "sound_on");
    _soundOffButton = findIn(group, "sound_off");
    _vibrationOnButton = findIn(group, "vibration_on");
    _vibrationOffButton = findIn(group, "vibration_off");
    // Both buttons of a pair share one handler, which goes by the flag and not by the sender,
    // since only one of the two is visible at a time.
    for (engine::ui::Widget* button : {_musicOnButton, _musicOffButton}) {
        if (button) button->addTouchEventListener(this, &SettingLayer::setMuClicked);
    }
    for (engine::ui::Widget* button : {_soundOnButton, _soundOffButton}) {
        if (button) button->addTouchEventListener(this, &SettingLayer::setSuClicked);
    }
    show(_musicOffButton, false);
    show(_soundOffButton, false);
    // Vibration is kept in the panel but not offered.
    for (engine::ui::Widget* button : {_vibrationOnButton, _vibrationOffButton}) {
        if (!button) continue;
        button->addTouchEventListener(this, &SettingLayer::setVbClicked);
        button->setVisible(false);
        button->setTouchEnabled(false);
    }
    show(findIn(group, "ImageView_248"), false);
    show(findIn(group, "ImageView_245"), false);
}

// The vibration buttons are left alone here, so they stay hidden as buildAll set them.
void SettingLayer::checkState()
{
    show(_musicOnButton, _musicOn);
    show(_musicOffButton, !_musicOn);
    show(_soundOnButton, _soundOn);
    show(_soundOffButton, !_soundOn);
}

void SettingLayer::setMuClicked(engine::ui::Widget* /*sender*/, engine::ui::TouchEventType type)
{
    if (type != engine::ui::TouchEventType::Ended) return;
    // _musicOn still holds the state before the tap and flips after the branches. A tap with music
    // on pauses the track and stores true; the next one stores false and sees to the track again.
    if (_musicOn) {
        engine::AudioEngine::shared().pauseBackgroundMusic();
        storeSwitchedOff(UserDefaultKey::kMusicClosed, true);
    } else {
        storeSwitchedOff(UserDefaultKey::kMusicClosed, false);
        if (getMyTag() == kOpenedFromPause) {
            // Back in a paused battle: its own track, held with the game
            // and resumed with it. A track already paused there stays.
            engine::AudioEngine& audio = engine::AudioEngine::shared();
            if (audio.getBackgroundMusicFile() != SoundManager::kBattleMusic) {
                SoundManager::sharedSoundManager()->playGameBackSound();
                audio.pauseBackgroundMusic();
            }
        } else {
            SoundManager::sharedSoundManager()->playUiBackSound();
        }
    }
    _musicOn = !_musicOn;
    show(_musicOnButton, _musicOn);
    show(_musicOffButton, !_musicOn);
}

void SettingLayer::setSuClicked(engine::ui::Widget* /*sender*/, engine::ui::TouchEventType type)
{
    if (type != engine::ui::TouchEventType::Ended) return;
    // Flips first, unlike the music handler, so the stored value is the negated new state: going
    // from on to off stores true.
    _soundOn = !_soundOn;
    storeSwitchedOff(UserDefaultKey::kSoundClosed, !_soundOn);
    show(_soundOnButton, _soundOn);
    show(_soundOffButton, !_soundOn);
}

void SettingLayer::setVbClicked(engine::ui::Widget* /*sender*/, engine::ui::TouchEventType type)
{
    if (type != engine::ui::TouchEventType::Ended) return;
    _vibrationOn = !_vibrationOn;
    storeSwitchedOff(UserDefaultKey::kVibrationClosed, !_vibrationOn);
    show(_vibrationOnButton, _vibrationOn);
    show(_vibrationOffButton, !_vibrationOn);
}

void SettingLayer::shutDown(engine::ui::Widget* /*sender*/, engine::ui::TouchEventType type)
{
    // _closing stays set after the first tap, so another tap during the closing delay cannot start
    // a second sequence.
    if (type != engine::ui::TouchEventType::Ended || _closing) return;
    _closing = true;
    if (_myTag == kOpenedFromPause) {
        if (_pauseLayer) _pauseLayer->setButtonEnable(true);
        removeFromParent();
        return;
    }
    // playDong starts the closing animation, the delay keeps the panel on screen for 0.31 seconds,
    // and changeScene then removes it; removing it sooner would cut the animation off.
    runAction(engine::Sequence::create(
        engine::CallFuncND::create([this](engine::Node* node, void* data) { playDong(node, data); }, nullptr),
        engine::DelayTime::create(kCloseDelay),
        engine::CallFuncND::create([this](engine::Node* node, void* data) { changeScene(node, data); }, nullptr)));
}

void SettingLayer::playDong(engine::Node* /*node*/, void* /*data*/)
{
    engine::ui::LayoutAnimation* back = engine::ui::ActionManagerEx::shared().getActionByName(kLayoutFile, "back");
    // Without a "back" action there is neither sound nor animation, but the sequence goes on and
    // still closes the panel.
    if (!back) return;
    SoundManager::sharedSoundManager()->playMyEffect(kBackEffect);
    back->play();
}

void SettingLayer::changeScene(engine::Node* /*node*/, void* /*data*/)
{
    // The hub is reached through getParent(), so its buttons are switched on before the removal
    // detaches the panel.
    if (auto* hub = dynamic_cast<ModuleChooseLayer*>(getParent())) hub->setChEnbled(true);
    removeFromParent();
}
