/*
 * Looks up layout animations by file and name, creating each on first request and handing out the
 * same object until releaseActions. Trees are kept apart from animations, one per file, as plain
 * pointers, so forgetTree has to be called before a bound root dies.
 */
#include "engine/ui/ActionManagerEx.h"

#include "engine/ui/LayoutAnimation.h"
#include "engine/ui/UIReader.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

ActionManagerEx& ActionManagerEx::shared()
{
    // Never destroyed: widgets may still be released during static teardown.
    static ActionManagerEx* instance = new ActionManagerEx();
    return *instance;
}

ActionManagerEx::~ActionManagerEx() { releaseActions(); }

LayoutAnimation* ActionManagerEx::getActionByName(const std::string& file, const std::string& name)
{
    const auto key = std::make_pair(file, name);
    if (auto it = _animations.find(key); it != _animations.end()) {
        return it->second;
    }
    auto document = UIReader::shared().documentForFile(file);
    if (!document) {
        // Failures are not remembered, so a later call looks again.
        return nullptr;
    }
    const layout::AnimationData* data = document->animationNamed(name);
    if (!data) {
        return nullptr;
    }
    LayoutAnimation* animation = LayoutAnimation::create(file, document, data);
    if (animation) {
        // This reference belongs to the map and is given up in releaseActions.
        animation->retain();
        _animations[key] = animation;
    }
    return animation;
}

LayoutAnimation* ActionManagerEx::playActionByName(const std::string& file, const std::string& name)
{
    LayoutAnimation* animation = getActionByName(file, name);
    if (animation) {
        animation->play();
    }
    return animation;
}

void ActionManagerEx::bindTree(const std::string& file, Widget* root)
{
    if (root) {
        root->markAsLayoutRoot();
        // A newer tree of the same file takes the place of the older one.
        _trees[file] = root;
    }
}

void ActionManagerEx::forgetTree(Widget* root)
{
    // Matches by pointer, so forgetting an old tree leaves a newer one bound to its file.
    for (auto it = _trees.begin(); it != _trees.end();) {
        it = it->second == root ? _trees.erase(it) : std::next(it);
    }
}

Widget* ActionManagerEx::treeForFile(const std::string& file) const
{
    auto it = _trees.find(file);
    return it == _trees.end() ? nullptr : it->second;
}

void ActionManagerEx::releaseActions()
{
    // The entries are moved out first, so a release that leads back into this class does not alter
    // the map being walked.
    auto animations = std::move(_animations);
    _animations.clear();
    for (auto& entry : animations) {
        entry.second->release();
    }
    _trees.clear();
}

} // namespace ui
} // namespace engine
