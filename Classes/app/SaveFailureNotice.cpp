/*
 * Sends failures of the save files and of the user defaults to one on-screen message. Both
 * listeners call show(), which hangs a tagged label on the scene and lets an action sequence
 * remove it after its time.
 */
#include "app/SaveFailureNotice.h"

#include "data/SaveFile.h"
#include "engine/actions/CallbackActions.h"
#include "engine/actions/TimingActions.h"
#include "engine/core/Director.h"
#include "engine/formats/UserDefaults.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Scene.h"

namespace {
constexpr int kMessageZOrder = 10000;
constexpr float kFontSize = 24;
} // namespace

void SaveFailureNotice::install()
{
    savefile::setFailureListener([](const std::string&) { show(); });
    engine::UserDefaults::shared().setFlushFailureListener([] { show(); });
}

void SaveFailureNotice::show()
{
    engine::Director& director = engine::Director::shared();
    // During a scene change the running scene is about to leave and would take the message with
    // it.
    engine::Scene* scene = director.getNextScene() ? director.getNextScene() : director.getRunningScene();
    // The tag marks a message still on show, so a burst of failures gives one label and does not
    // prolong it.
    if (!scene || scene->getChildByTag(kMessageTag)) return;
    engine::LabelTTF* message = engine::LabelTTF::create(kMessageText, "Arial", kFontSize);
    if (!message) return;
    const engine::Size win = director.getWinSize();
    message->setPosition(win.width * 0.5f, win.height * 0.85f);
    scene->addChild(message, kMessageZOrder, kMessageTag);
    message->runAction(engine::Sequence::create(
        engine::DelayTime::create(kShownSeconds),
        engine::CallFuncN::create([](engine::Node* node) { node->removeFromParent(); })));
}
