#pragma once
// A named animation of a layout file, bound to the most recently built tree
// of that file. play() starts one timed action per track on the widgets of
// that tree, so the animation steps with the scheduler and freezes while the
// director is paused.
#include "engine/base/Ref.h"
#include "engine/formats/layout/LayoutData.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Action;

namespace ui {

class LayoutAnimation : public Ref {
public:
    // Autoreleased. `animation` points into `document`, which it keeps.
    static LayoutAnimation* create(const std::string& file, std::shared_ptr<const layout::LayoutDocument> document,
                                   const layout::AnimationData* animation);
    ~LayoutAnimation() override;

    const std::string& getName() const { return _animation->name; }
    const std::string& getFile() const { return _file; }
    // From frame 0 to the last key frame, in seconds.
    float getDuration() const;

    // Runs once from the start; playing again restarts it. Logs and does
    // nothing when no tree of the file exists.
    void play();
    void stop();
    bool isPlaying() const;

private:
    LayoutAnimation() = default;

    std::string _file;
    std::shared_ptr<const layout::LayoutDocument> _document;
    const layout::AnimationData* _animation = nullptr;
    std::vector<RefPtr<Action>> _running;
};

} // namespace ui
} // namespace engine
