/*
 * Builds a scene around one window-sized colour layer and centres the title on it.
 */
#include "RHGameLayer/ResultStandInLayer.h"

#include "engine/core/Director.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Scene.h"

#include <new>

engine::Scene* ResultStandInLayer::scene(const std::string& title)
{
    engine::Scene* scene = engine::Scene::create();
    auto* layer = new (std::nothrow) ResultStandInLayer();
    if (scene && layer && layer->initWithTitle(title)) {
        layer->autorelease();
        scene->addChild(layer);
        return scene;
    }
    // The layer was not autoreleased on this path, so it is deleted here; the caller gets the
    // scene without it, or null if the scene itself failed.
    delete layer;
    return scene;
}

bool ResultStandInLayer::initWithTitle(const std::string& title)
{
    const engine::Size win = engine::Director::shared().getWinSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, 200), win.width, win.height)) return false;
    _title = title;
    if (engine::LabelTTF* label = engine::LabelTTF::create(title, "", 48)) {
        label->setPosition(win.width * 0.5f, win.height * 0.5f);
        addChild(label);
    }
    return true;
}
