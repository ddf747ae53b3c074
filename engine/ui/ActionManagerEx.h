#pragma once
// Finds the animations of layout files by (file, name), and remembers which
// tree of each file was built last: that is the tree the animations move.
#include <map>
#include <string>
#include <utility>

namespace engine {
namespace ui {

class LayoutAnimation;
class Widget;

class ActionManagerEx {
public:
    static ActionManagerEx& shared();

    // The animation, or null when the file (read through UIReader's cache)
    // has no animation of that name or cannot be read. Not an error: screens
    // play an animation "if it exists". The same object on every call.
    LayoutAnimation* getActionByName(const std::string& file, const std::string& name);
    // Looks up and plays in one go; the animation or null.
    LayoutAnimation* playActionByName(const std::string& file, const std::string& name);

    // The reader reports each tree it builds; a tree that is destroyed is
    // forgotten.
    void bindTree(const std::string& file, Widget* root);
    void forgetTree(Widget* root);
    // Null when no live tree of the file exists.
    Widget* treeForFile(const std::string& file) const;

    // Drops every animation object and binding (tests; after a content reload).
    void releaseActions();

    ActionManagerEx(const ActionManagerEx&) = delete;
    ActionManagerEx& operator=(const ActionManagerEx&) = delete;

private:
    ActionManagerEx() = default;
    ~ActionManagerEx();

    std::map<std::pair<std::string, std::string>, LayoutAnimation*> _animations;  // retained
    std::map<std::string, Widget*> _trees;                                         // not retained
};

} // namespace ui
} // namespace engine
