#pragma once
// The root of a screen: a plain container the size of the design resolution.
// Each screen is one layer added to a new scene.
#include "engine/base/Create.h"
#include "engine/nodes/Node.h"

namespace engine {

class Scene : public Node {
public:
    ENGINE_CREATE_FUNC(Scene)
    bool init() override;
    const char* getKindName() const override { return "scene"; }

protected:
    Scene() = default;
};

} // namespace engine
