/*
 * Plays a timed text and then replaces the running scene with character selection. init() loads
 * the layout and the text, starts the typewriter sound and schedules rollText(), which shows a
 * longer prefix on each tick. Once the text is used up, rollText() stops itself and the sound,
 * then waits before calling changeScene(); the skip button takes the same exit at once. Both
 * routes meet in changeScene(), where _left lets only the first one through.
 */
#include "menus/InterludeUIScene.h"

#include "app/SoundManager.h"
#include "data/GameTool.h"
#include "engine/actions/CallbackActions.h"
#include "engine/actions/TimingActions.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/ui/Label.h"
#include "engine/ui/UILayer.h"
#include "menus/PeopleChooseLayer.h"

namespace {

// One Chinese character is three bytes in UTF-8, so each tick adds one
// character of a Chinese text.
constexpr int kBytesPerStep = 3;
constexpr int kTypewriterEffect = 41;
constexpr float kFontSize = 24;
constexpr float kPauseAfterText = 1.0f;

// The longest prefix of at most `limit` bytes that does not end inside a
// UTF-8 character.
std::string cutAtCharacter(const std::string& text, std::size_t limit)
{
    if (text.size() <= limit) return text;
    // text[end] is the first byte left out. If it is a continuation byte (10xxxxxx), the cut would
    // split a character, so end moves back to that character's lead byte. With two three-byte
    // characters and a limit of 4, end goes from 4 to 3 and one whole character remains.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

} // namespace

engine::Scene* InterludeUIScene::scene()
{
    InterludeUIScene* layer = InterludeUIScene::create();
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    if (scene) scene->addChild(layer);
    return scene;
}

// A missing layout, label, button or text does not make this fail: the timer is scheduled
// regardless, so the prologue still moves on by itself.
bool InterludeUIScene::init()
{
    if (!engine::Layer::init()) return false;

    engine::ui::Widget* root = nullptr;
    if (engine::ui::UILayer* ui = engine::ui::UILayer::createWithLayoutFile(kLayoutFile, &root)) {
        addChild(ui);
        _textLabel = dynamic_cast<engine::ui::Label*>(root->seekByName("plotArea"));
        if (_textLabel) {
            _textLabel->setFontSize(kFontSize);
        } else {
            engine::logError("InterludeUIScene: %s has no label plotArea", kLayoutFile);
        }
        _skipButton = root->seekByName("tiaoguo");
        if (_skipButton) {
            _skipButton->addTouchEventListener(this, &InterludeUIScene::buttonClicked);
        } else {
            engine::logError("InterludeUIScene: %s has no button tiaoguo", kLayoutFile);
        }
    }

    engine::RefPtr<engine::Dictionary> content = GameTool::sharedGameTool()->getDataWithPlist(kTextFile);
    if (content) {
        const engine::String* text = content->valueForKey(kTextKey);
        _text = text ? text->getCString() : "";
        if (_text.empty()) engine::logError("InterludeUIScene: %s has no text under %s", kTextFile, kTextKey);
    }
    // The cap also bounds the running time: 1023 bytes at 3 per tick take 341 ticks, about 34
    // seconds.
    if (_text.size() > kMaxTextBytes) {
        engine::logError("InterludeUIScene: the text of %s is %zu bytes; only the first %zu are shown", kTextFile,
                         _text.size(), kMaxTextBytes);
        _text = cutAtCharacter(_text, kMaxTextBytes);
    }

    SoundManager::sharedSoundManager()->playMyEffect(kTypewriterEffect);
    schedule(&InterludeUIScene::rollText, kTickSeconds);
    return true;
}

void InterludeUIScene::onExit()
{
    // Drops a pause still pending from rollText(), whose callback captures this layer.
    stopAllActions();
    engine::Layer::onExit();
}

void InterludeUIScene::rollText(float /*dt*/)
{
    // _step starts at 1, so the first tick already shows text. A 7-byte text shows 3 and then 6
    // bytes; the third tick computes 9, falls past the check and completes it. An empty text
    // finishes on the first tick.
    const std::size_t shown = static_cast<std::size_t>(kBytesPerStep) * static_cast<std::size_t>(_step);
    if (shown <= _text.size()) {
        if (_textLabel) _textLabel->setText(_text.substr(0, shown));
        ++_step;
        return;
    }
    // A text that is not a whole number of steps long would otherwise lose
    // its last bytes.
    if (_textLabel && _textLabel->getStringValue() != _text) _textLabel->setText(_text);
    // Ticking on through the pause would start the pause over and over.
    unschedule(&InterludeUIScene::rollText);
    SoundManager::sharedSoundManager()->stopMyEffect(kTypewriterEffect);
    _finishing = true;
    runAction(engine::Sequence::create(engine::DelayTime::create(kPauseAfterText),
                                       engine::CallFunc::create([this] { changeScene(); })));
}

void InterludeUIScene::buttonClicked(engine::ui::Widget* /*sender*/, engine::ui::TouchEventType type)
{
    if (type != engine::ui::TouchEventType::Ended) return;
    unschedule(&InterludeUIScene::rollText);
    SoundManager::sharedSoundManager()->stopMyEffect(kTypewriterEffect);
    changeScene();
}

void InterludeUIScene::changeScene()
{
    // Repeats what both callers here have done, because this method is public and can be called
    // directly.
    unschedule(&InterludeUIScene::rollText);
    // The skip button and the end of the pause may both arrive; one scene
    // change is enough.
    if (_left) return;
    _left = true;
    PeopleChooseLayer* people = PeopleChooseLayer::create();
    if (!people) {
        engine::logError("InterludeUIScene: character selection could not be built");
        return;
    }
    people->setMyFlag(1);
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return;
    scene->addChild(people);
    engine::Director::shared().replaceScene(scene);
}
