/*
 * Starts and stops a layout file's animation by running one action per track on the widgets the
 * tracks name. The tree is looked up in play(), not when the object is created, so a replay uses
 * whichever tree is registered at that moment. _running holds the started actions and is what
 * stop() and isPlaying() work from.
 */
#include "engine/ui/LayoutAnimation.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/KeyFrameAction.h"
#include "engine/ui/Widget.h"

#include <new>

namespace engine {
namespace ui {

LayoutAnimation* LayoutAnimation::create(const std::string& file,
                                         std::shared_ptr<const layout::LayoutDocument> document,
                                         const layout::AnimationData* animation)
{
    if (!document || !animation) {
        return nullptr;
    }
    auto* object = new (std::nothrow) LayoutAnimation();
    if (!object) {
        return nullptr;
    }
    object->_file = file;
    object->_document = std::move(document);
    object->_animation = animation;
    object->autorelease();
    return object;
}

// Releasing the last reference ends the animation, so the owner must keep this object while it
// plays.
LayoutAnimation::~LayoutAnimation() { stop(); }

float LayoutAnimation::getDuration() const
{
    return static_cast<float>(_animation->lengthFrames) / layout::AnimationData::kFramesPerSecond;
}

void LayoutAnimation::play()
{
    stop();
    Widget* root = ActionManagerEx::shared().treeForFile(_file);
    if (!root) {
        logError("layout animation \"%s\" of %s: no tree of that file is loaded", _animation->name.c_str(),
                 _file.c_str());
        return;
    }
    for (const layout::AnimationTrack& track : _animation->tracks) {
        Widget* widget = root->seekByName(track.widgetName);
        if (!widget) {
            // The game may have removed the widget since the tree was built.
            continue;
        }
        if (KeyFrameAction* action = KeyFrameAction::create(track)) {
            widget->runAction(action);
            _running.emplace_back(action);
        }
    }
}

void LayoutAnimation::stop()
{
    std::vector<RefPtr<Action>> running;
    // The member is emptied before any action is stopped, while the local list keeps the actions
    // alive for the loop.
    running.swap(_running);
    for (const RefPtr<Action>& action : running) {
        if (Node* target = action->getTarget(); target && !action->isDone()) {
            target->stopAction(action.get());
        }
    }
}

bool LayoutAnimation::isPlaying() const
{
    for (const RefPtr<Action>& action : _running) {
        // Each track ends at its own last key, so this stays true until the longest running one is
        // done.
        if (action->getTarget() && !action->isDone()) {
            return true;
        }
    }
    return false;
}

} // namespace ui
} // namespace engine
