/*
 * Plays a skeleton of bones whose displays are sprites. Initialisation looks up the named
 * description, builds the bones, poses them once and measures the result to fix the content size
 * and anchor. After that each update advances the playback, copies the pose into the bones and
 * only then delivers the events, so listeners see the bones already in place. Drawing reads what
 * the last pose left in the bones and submits one quad per visible display, in z order.
 */
#include "engine/nodes/Armature.h"

#include "engine/base/Log.h"
#include "engine/formats/armature/ArmaturePose.h"
#include "engine/nodes/ArmatureDataManager.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"

#include <algorithm>
#include <new>

namespace engine {
namespace {

std::uint8_t multiply(std::uint8_t a, std::uint8_t b)
{
    // Multiplies two channels where 255 stands for 1, with 127 added to round to nearest: 128 and
    // 128 give (16384 + 127) / 255 = 64, and 255 leaves the other value unchanged.
    return static_cast<std::uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
}

} // namespace

Armature* Armature::create(const std::string& name)
{
    auto* armature = new (std::nothrow) Armature();
    if (armature && armature->init(name)) {
        armature->autorelease();
        return armature;
    }
    // Reached when allocation or init failed; the destructor therefore has to cope with an
    // armature that has no animation yet.
    delete armature;
    return nullptr;
}

Armature::~Armature()
{
    if (_animation) {
        _animation->detach();
    }
}

// The order matters: createBones needs the data and the name, applyPose needs the animation and
// the bones, and the setup box is measured from the pose just applied.
bool Armature::init(const std::string& name)
{
    if (!Node::init()) {
        return false;
    }
    ArmatureData* data = ArmatureDataManager::shared().getArmatureData(name);
    if (!data) {
        logError("Armature: no registered description holds an armature named '%s'", name.c_str());
        return false;
    }
    _name = name;
    _data = data;
    _animation = ArmatureAnimation::create(this, data);
    createBones();
    applyPose();

    _setupBox = computeSetupBox();
    setContentSize(_setupBox.size);
    // Puts the anchor on the armature's own origin, as a fraction of the box. A box from (-30,
    // -10) sized 60 by 100 gives 30/60 = 0.5 and 10/100 = 0.1. An empty side uses 0 to avoid
    // dividing by zero.
    const float ax = _setupBox.size.width > 0 ? -_setupBox.origin.x / _setupBox.size.width : 0.0f;
    const float ay = _setupBox.size.height > 0 ? -_setupBox.origin.y / _setupBox.size.height : 0.0f;
    setAnchorPoint(Vec2(ax, ay));
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    scheduleUpdate();
    return true;
}

void Armature::createBones()
{
    _boneDictionary = Dictionary::create();
    const auto& bones = _data->getBones();
    for (const BoneData& boneData : bones) {
        // A negative parent marks a root bone. Otherwise the index points into the bones made so
        // far, so the data must list a parent before its children.
        Bone* parent = boneData.parent >= 0 ? _bones[static_cast<std::size_t>(boneData.parent)].get() : nullptr;
        Bone* bone = Bone::create(this, parent, boneData);
        for (std::size_t i = 0; i < boneData.displays.size(); ++i) {
            const std::string& frameName = boneData.displays[i].frameName;
            if (frameName.empty()) {
                continue;
            }
            SpriteFrame* frame = SpriteFrameCache::shared().spriteFrameByName(frameName);
            if (!frame) {
                ArmatureDataManager::shared().reportMissingFrame(_name, frameName);
                continue;
            }
            Sprite* display = Sprite::createWithSpriteFrame(frame);
            if (display) {
                display->setPictureName(frameName);
                // The display keeps its index from the data even when earlier entries were
                // skipped, because poses choose displays by that index.
                bone->addDisplay(display, static_cast<int>(i));
            }
        }
        _bones.emplace_back(bone);
        _boneDictionary->setObject(bone, boneData.name);
    }
    for (const auto& bone : _bones) {
        _drawOrder.push_back(bone.get());
    }
    // Stable, so bones with equal z keep their order in the data: z values 0, 2, 0 draw as bones
    // 0, 2, 1. The pointers are plain ones and rely on _bones to keep the bones alive.
    std::stable_sort(_drawOrder.begin(), _drawOrder.end(),
                     [](const Bone* a, const Bone* b) { return a->getZOrder() < b->getZOrder(); });
}

Bone* Armature::getBone(const std::string& name) const
{
    // The cast relies on createBones putting nothing but Bone objects into this dictionary.
    return static_cast<Bone*>(_boneDictionary->objectForKey(name));
}

void Armature::movementChanged()
{
    // The new movement's first display key frames apply even where they
    // repeat what the last movement set.
    for (const auto& bone : _bones) {
        // One below kKeepDisplay serves as a "nothing applied yet" mark, so applyPose treats the
        // next real index as a change.
        bone->setLastAnimatedDisplay(kKeepDisplay - 1);
    }
}

void Armature::applyPose()
{
    const ArmaturePose& pose = _animation->playback().getPose();
    boneTransformsToArmature(*_data, pose, _boneTransforms);
    for (std::size_t i = 0; i < _bones.size() && i < pose.size(); ++i) {
        Bone& bone = *_bones[i];
        bone.setAnimatedState(_boneTransforms[i], pose[i].color);
        const int display = pose[i].displayIndex;
        // Compares with the last index applied from a pose, not with the display on show, so a
        // pose that merely repeats its index does not switch the display again.
        if (display != kKeepDisplay && display != bone.getLastAnimatedDisplay()) {
            bone.changeDisplayByIndex(display);
            bone.setLastAnimatedDisplay(display);
        }
    }
}

void Armature::update(float dt)
{
    // A listener may remove this armature; it stays alive until the
    // dispatch is over.
    RefPtr<Armature> keepAlive(this);
    std::vector<ArmatureEvent> events;
    // The member buffer moves into a local one, so a listener that calls update again fills its
    // own list and cannot disturb the loop below.
    events.swap(_events);
    events.clear();
    _animation->playback().advance(dt, events);
    applyPose();
    // Read after advancing, so only a replay started by a listener changes it. If the first of
    // three events restarts a movement, the other two are dropped.
    const unsigned playCount = _animation->getPlayCount();
    // A listener that replays or takes the armature off the stage ends this
    // update's events: the rest belong to a movement nobody shows any more.
    const bool wasRunning = isRunning();
    // Leaving the stage counts only for an armature that was on it; one updated while off stage
    // still gets its events.
    for (const ArmatureEvent& event : events) {
        if (_animation->getPlayCount() != playCount || (wasRunning && !isRunning())) {
            break;
        }
        _animation->deliver(event);
    }
    events.clear();
    // Reuse the buffer unless a nested update already put its own back.
    if (_events.empty()) {
        _events.swap(events);
    }
}

AffineTransform Armature::displayToArmature(const Bone& bone, const Sprite& display) const
{
    // The display's picture is centred on its placement in the bone.
    const Vec2 centre = display.getAnchorPointInPoints();
    // Applied from first to last: centre the picture, place it in the bone, then follow the bone.
    // With anchor point (20, 10), the picture's corner (0, 0) starts at (-20, -10).
    return AffineTransform::identity()
        .translated(-centre.x, -centre.y)
        .concat(bone.getDisplayOffsetTransform(bone.getDisplayIndex()))
        .concat(bone.getNodeToArmatureTransform());
}

Rect Armature::computeSetupBox() const
{
    bool any = false;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const auto& bone : _bones) {
        const Sprite* display = bone->getCurrentDisplay();
        if (!display) {
            continue;
        }
        Vertex corners[4];
        display->quadCorners(corners);
        const AffineTransform toArmature = displayToArmature(*bone, *display);
        for (const Vertex& corner : corners) {
            const Vec2 p = toArmature.apply(corner.position);
            // The first corner sets all four limits. Starting from zero instead would stretch a
            // figure spanning x 10 to 30 back to the origin.
            if (!any) {
                minX = maxX = p.x;
                minY = maxY = p.y;
                any = true;
            }
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    }
    return any ? Rect(minX, minY, maxX - minX, maxY - minY) : Rect();
}

void Armature::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    // Content space has the setup box's corner at its origin; the bones
    // live in the armature's own space.
    const AffineTransform armatureToWorld = nodeToWorld.translated(-_setupBox.origin.x, -_setupBox.origin.y);
    const Color3B tint = getDisplayedColor();
    const std::uint8_t opacity = getDisplayedOpacity();
    for (const Bone* bone : _drawOrder) {
        Sprite* display = bone->getCurrentDisplay();
        if (!display || !display->getTexture() || !display->isVisible()) {
            continue;
        }
        const Color4B& animated = bone->getTweenColor();
        const Color3B& own = display->getColor();
        // Three colours are multiplied per channel: the armature's displayed tint, the bone's
        // animated colour and the sprite's own. Opacities 128, 255 and 128 give 128, then 64.
        const Color4B color(multiply(multiply(tint.r, animated.r), own.r), multiply(multiply(tint.g, animated.g), own.g),
                            multiply(multiply(tint.b, animated.b), own.b),
                            multiply(multiply(opacity, animated.a), display->getOpacity()));
        Vertex corners[4];
        display->quadCorners(corners);
        const AffineTransform toWorld = displayToArmature(*bone, *display).concat(armatureToWorld);
        for (Vertex& corner : corners) {
            corner.position = toWorld.apply(corner.position);
            corner.color = color;
        }
        renderer.drawQuad(display->getTexture(), corners, display->getDrawInfo());
    }
}

} // namespace engine
