#pragma once
// A skeletal animation on screen, made from a registered description
// (ArmatureDataManager). It draws each visible bone's display with the
// bone's transform, tinted by the armature's displayed colour and opacity
// (which therefore reach every display) and the bone's animated colour.
//
// Geometry: the content size is the box around the setup pose, computed once.
// By default the node's position is the armature's own origin from the data;
// with anchor (0, 0) the box's lower-left corner sits at the position.
//
// The animation advances from the node's per-frame update, so it stops when
// the director pauses. An armature never played shows its setup pose.
#include "engine/base/Dictionary.h"
#include "engine/base/Ref.h"
#include "engine/nodes/ArmatureAnimation.h"
#include "engine/nodes/ArmatureBone.h"
#include "engine/nodes/Node.h"

#include <string>
#include <vector>

namespace engine {

class Armature : public Node {
public:
    // Null, with a log line, when no registered description holds the name.
    static Armature* create(const std::string& name);
    ~Armature() override;
    bool init(const std::string& name);

    const char* getKindName() const override { return "armature"; }
    const std::string& getName() const { return _name; }
    ArmatureAnimation* getAnimation() const { return _animation.get(); }
    const ArmatureData* getArmatureData() const { return _data.get(); }

    // Null when the armature has no such bone.
    Bone* getBone(const std::string& name) const;
    // Name → Bone, in file order.
    Dictionary* getBoneDic() const { return _boneDictionary.get(); }
    const std::vector<RefPtr<Bone>>& getBones() const { return _bones; }

    // The setup pose's box in the armature's own space.
    const Rect& getSetupBox() const { return _setupBox; }

    // Advances the animation by dt seconds (zero applies a new movement's
    // first pose), updates the bones, then delivers the events.
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    // From the animation when a movement is started.
    void movementChanged();

protected:
    Armature() = default;

private:
    void createBones();
    void applyPose();
    Rect computeSetupBox() const;
    AffineTransform displayToArmature(const Bone& bone, const Sprite& display) const;

    std::string _name;
    RefPtr<ArmatureData> _data;
    RefPtr<ArmatureAnimation> _animation;
    std::vector<RefPtr<Bone>> _bones;
    std::vector<Bone*> _drawOrder;  // by z, file order among equals
    RefPtr<Dictionary> _boneDictionary;
    std::vector<AffineTransform> _boneTransforms;
    std::vector<ArmatureEvent> _events;
    Rect _setupBox;
};

} // namespace engine
