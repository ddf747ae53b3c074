#pragma once
// A frame animation's data: its frames in order, the seconds each one shows,
// and whether the sprite gets its starting frame back when the animation
// stops. Played by Animate.
#include "engine/base/Ref.h"

#include <string>
#include <vector>

namespace engine {

class SpriteFrame;

class Animation : public Ref {
public:
    static Animation* create();
    // Null entries are skipped with a log line.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit);
    ~Animation() override;

    void addSpriteFrame(SpriteFrame* frame);
    // The whole picture of a file loaded through the texture cache; false
    // (the cache logs the file) when it cannot be loaded.
    bool addSpriteFrameWithFileName(const std::string& file);

    const std::vector<SpriteFrame*>& getFrames() const { return _frames; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    void setDelayPerUnit(float seconds) { _delayPerUnit = seconds > 0 ? seconds : 0; }
    // Frames × seconds per frame.
    float getDuration() const { return _delayPerUnit * static_cast<float>(_frames.size()); }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }

    // A new animation with the same frames (shared) in reverse order.
    Animation* reversed() const;

protected:
    Animation() = default;

private:
    std::vector<SpriteFrame*> _frames;  // retained
    float _delayPerUnit = 0;
    bool _restoreOriginalFrame = false;
};

} // namespace engine
