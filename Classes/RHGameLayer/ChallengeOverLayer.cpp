/*
 * Shows how a challenge ended and waits for a touch to leave. The outcome must be set before the
 * layer enters its scene, because onEnter reads it to choose the layout and fill the labels. A
 * timed action then starts the rank on a victory and, one second later, opens the layer to
 * touches, which lead to the mode selection.
 */
#include "RHGameLayer/ChallengeOverLayer.h"

#include "RHGameLayer/ResultRank.h"
#include "data/GameData.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/Widget.h"
#include "menus/ModuleChooseLayer.h"

#include <cstdio>
#include <string>

namespace {

constexpr const char* kVictoryLayout = "challenge_2.json";
constexpr const char* kFailureLayout = "challengeFailure.json";

std::string format(const char* pattern, int value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

} // namespace

bool ChallengeOverLayer::init() { return engine::Layer::init(); }

void ChallengeOverLayer::onEnter()
{
    engine::Layer::onEnter();
    // Above the rest of the scene and swallowing, so nothing under the
    // result reacts to the touch that leaves it.
    engine::Director::shared().getTouchDispatcher().addTargetedDelegate(this, -1, true);
    // Entering again registers for touches again but must not add a second layout or replay the
    // rank.
    if (_built) return;
    _built = true;
    if (_victory) {
        buildVictory();
    } else if (engine::ui::UILayer* group = engine::ui::UILayer::createWithLayoutFile(kFailureLayout)) {
        addChild(group);
    }
    auto allowTouch = engine::CallFunc::create([this] { _canTouch = true; });
    if (_victory)
        runAction(engine::Sequence::create(engine::CallFunc::create([this] { playSAction(); }),
                                           engine::DelayTime::create(1.0f), allowTouch));
    else
        runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), allowTouch));
}

void ChallengeOverLayer::buildVictory()
{
    engine::ui::Widget* root = nullptr;
    engine::ui::UILayer* group = engine::ui::UILayer::createWithLayoutFile(kVictoryLayout, &root);
    // With no layout the labels are skipped, yet the action in onEnter still runs, so the screen
    // can be left.
    if (!group) return;
    group->setPosition(0, 0);
    addChild(group);
    // Challenge 2 is measured as a count, the others in seconds: 42 reads "42个" or "42秒".
    const char* resultPattern = GameData::sharedGameData()->getChallengeId() == 2 ? "%d个" : "%d秒";
    const struct {
        const char* name;
        std::string text;
    } labels[] = {{"text1", format(resultPattern, _hisTime)},
                  {"text2", format(resultPattern, _newTime)},
                  {"text3", format("%d", _reward)}};
    for (const auto& label : labels) {
        if (engine::ui::Widget* widget = group->getWidgetByName(label.name)) widget->setText(label.text);
    }
}

void ChallengeOverLayer::playSAction()
{
    const GameData* data = GameData::sharedGameData();
    // Outside challenge mode there is no band to work out, so _rank stays null.
    if (data->getSelectGameModel() != 3) return;
    _rank = ResultRank::showRank(this, ResultRank::bandForChallenge(data->getChallengeId(), _hisTime, _newTime));
}

// Refusing the touch during the first second also means no onTouchEnded follows, so an early tap
// cannot leave.
bool ChallengeOverLayer::onTouchBegan(engine::Touch*) { return _canTouch; }

void ChallengeOverLayer::onTouchEnded(engine::Touch*)
{
    // If the mode selection cannot be built, this screen stays up.
    if (engine::Scene* scene = ModuleChooseLayer::scene()) engine::Director::shared().replaceScene(scene);
}
