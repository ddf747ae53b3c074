#include "engine/nodes/Scene.h"

#include "engine/core/Director.h"

namespace engine {

bool Scene::init()
{
    if (!Node::init()) return false;
    // A scene sits at the origin whatever its anchor says.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::shared().getWinSize());
    return true;
}

} // namespace engine
