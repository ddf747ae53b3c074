#pragma once
// One bone of an armature node: its displays (sprites, usually made from
// sprite frames), which one is shown, and where the animation put it.
// Bones are owned by their armature and live as long as it does.
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/formats/armature/ArmatureData.h"

#include <string>
#include <vector>

namespace engine {

class Armature;
class Sprite;
class SpriteFrame;

class Bone : public Ref {
public:
    static Bone* create(Armature* armature, Bone* parent, const BoneData& data);

    const std::string& getName() const { return _name; }
    Armature* getArmature() const { return _armature; }
    Bone* getParentBone() const { return _parent; }
    int getZOrder() const { return _zOrder; }

    // Shows display `index`; −1 hides the bone. An index without a display
    // shows nothing until one is added there. `force` is accepted for
    // callers that pass it; switching is always immediate.
    void changeDisplayByIndex(int index, bool force = false);
    int getDisplayIndex() const { return _displayIndex; }

    // Puts the display at `index`, replacing what was there (empty slots
    // fill up to it); the shown index does not change. Null is refused.
    void addDisplay(Sprite* display, int index);
    void addDisplay(SpriteFrame* frame, int index);
    Sprite* getDisplay(int index) const;
    // Null when hidden or the slot is empty.
    Sprite* getCurrentDisplay() const { return getDisplay(_displayIndex); }
    std::size_t getDisplayCount() const { return _displays.size(); }
    // Where the display at `index` sits in the bone's space.
    BoneTransform getDisplayOffset(int index) const;
    // The same as a transform, worked out once: every frame draws with it.
    const AffineTransform& getDisplayOffsetTransform(int index) const;

    // The bone's space → the armature's (origin at the armature's own
    // origin); tx, ty are the bone's position in the armature.
    const AffineTransform& getNodeToArmatureTransform() const { return _toArmature; }
    // The animated tint and opacity of this bone's displays.
    const Color4B& getTweenColor() const { return _tweenColor; }

    // Set by the armature as the animation runs.
    void setAnimatedState(const AffineTransform& toArmature, const Color4B& color);
    int getLastAnimatedDisplay() const { return _lastAnimatedDisplay; }
    void setLastAnimatedDisplay(int index) { _lastAnimatedDisplay = index; }

private:
    Bone() = default;
    Armature* _armature = nullptr;  // owner, not retained
    Bone* _parent = nullptr;        // a sibling owned by the same armature
    std::string _name;
    int _zOrder = 0;
    std::vector<RefPtr<Sprite>> _displays;
    std::vector<BoneTransform> _offsets;
    std::vector<AffineTransform> _offsetTransforms;  // one per offset
    int _displayIndex = -1;
    int _lastAnimatedDisplay = -1;
    AffineTransform _toArmature;
    Color4B _tweenColor{255, 255, 255, 255};
};

} // namespace engine
