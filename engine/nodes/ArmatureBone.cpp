/*
 * Builds a bone from its description and keeps its display slots, the shown index and the pose
 * last set by the animation. Three parallel vectors hold each slot's sprite, its offset and that
 * offset as a transform; create sizes them alike and addDisplay grows them together, so one index
 * serves all three. Sprite slots start empty until addDisplay fills them.
 */
#include "engine/nodes/ArmatureBone.h"

#include "engine/base/Log.h"
#include "engine/formats/armature/ArmaturePose.h"
#include "engine/nodes/Sprite.h"

#include <new>

namespace engine {

Bone* Bone::create(Armature* armature, Bone* parent, const BoneData& data)
{
    auto* bone = new (std::nothrow) Bone();
    if (!bone) {
        return nullptr;
    }
    bone->_armature = armature;
    bone->_parent = parent;
    bone->_name = data.name;
    bone->_zOrder = data.zOrder;
    bone->_displays.resize(data.displays.size());
    for (const ArmatureDisplayData& display : data.displays) {
        bone->_offsets.push_back(display.offset);
        bone->_offsetTransforms.push_back(boneTransformToParent(display.offset));
    }
    bone->_displayIndex = data.displayIndex;
    bone->_lastAnimatedDisplay = data.displayIndex;
    bone->autorelease();
    return bone;
}

void Bone::changeDisplayByIndex(int index, bool force)
{
    (void)force;
    // Any index below −1 becomes −1, so −5 hides the bone too. There is no upper check, because
    // getDisplay returns null past the last slot.
    _displayIndex = index < -1 ? -1 : index;
}

void Bone::addDisplay(Sprite* display, int index)
{
    // The upper bound keeps a stray index from growing the vectors without limit; 4096 itself is
    // accepted.
    if (!display || index < 0 || index > 4096) {
        logError("armature bone '%s': cannot add %s display at index %d", _name.c_str(), display ? "a" : "a null",
                 index);
        return;
    }
    const auto slot = static_cast<std::size_t>(index);
    // With 2 slots and index 4 the vectors grow to 5, and slots 2 and 3 stay null. An existing
    // slot keeps its offset, so a replacement sprite sits where the old one did.
    if (slot >= _displays.size()) {
        _displays.resize(slot + 1);
        _offsets.resize(slot + 1);
        _offsetTransforms.resize(slot + 1, boneTransformToParent(BoneTransform()));
    }
    _displays[slot] = display;
}

void Bone::addDisplay(SpriteFrame* frame, int index)
{
    addDisplay(frame ? Sprite::createWithSpriteFrame(frame) : nullptr, index);
}

Sprite* Bone::getDisplay(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= _displays.size()) {
        return nullptr;
    }
    return _displays[static_cast<std::size_t>(index)].get();
}

BoneTransform Bone::getDisplayOffset(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= _offsets.size()) {
        return BoneTransform();
    }
    return _offsets[static_cast<std::size_t>(index)];
}

const AffineTransform& Bone::getDisplayOffsetTransform(int index) const
{
    // Static, because the function returns a reference that must outlive the call.
    static const AffineTransform none = boneTransformToParent(BoneTransform());
    if (index < 0 || static_cast<std::size_t>(index) >= _offsetTransforms.size()) {
        return none;
    }
    return _offsetTransforms[static_cast<std::size_t>(index)];
}

void Bone::setAnimatedState(const AffineTransform& toArmature, const Color4B& color)
{
    _toArmature = toArmature;
    _tweenColor = color;
}

} // namespace engine
