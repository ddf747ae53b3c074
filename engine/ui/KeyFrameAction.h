#pragma once
// One track of a layout animation as a timed action: it holds the widget as
// it is until the first key frame, then jumps to the first value and moves
// linearly from key to key (visibility switches at its frames), keeping the
// last value at the end.
#include "engine/actions/Action.h"
#include "engine/formats/layout/LayoutData.h"

namespace engine {
namespace ui {

class KeyFrameAction : public ActionInterval {
public:
    // Autoreleased; null for a track without keys.
    static KeyFrameAction* create(const layout::AnimationTrack& track);

    KeyFrameAction* clone() const override;
    void update(float time) override;

    const layout::AnimationTrack& getTrack() const { return _track; }

protected:
    KeyFrameAction() = default;

private:
    bool initWithTrack(const layout::AnimationTrack& track);
    void apply(const float value[3]);

    layout::AnimationTrack _track;
    int _lastFrame = 0;
};

} // namespace ui
} // namespace engine
