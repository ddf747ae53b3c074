#include "menus/ChallengeScene.h"

#include "engine/nodes/Scene.h"

engine::Scene* ChallengeScene::scene()
{
    engine::Scene* scene = engine::Scene::create();
    ChallengeScene* layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

bool ChallengeScene::init()
{
    if (!engine::Layer::init()) return false;
    setchalId(-1);
    return true;
}

void ChallengeScene::onEnter() { engine::Layer::onEnter(); }
void ChallengeScene::showView() {}
void ChallengeScene::fillContent() {}
void ChallengeScene::buttonClicked(engine::ui::Widget*, engine::ui::TouchEventType) {}
void ChallengeScene::goNext(engine::ui::Widget*, engine::ui::TouchEventType) {}
void ChallengeScene::goHome(engine::ui::Widget*, engine::ui::TouchEventType) {}
void ChallengeScene::playDong(engine::Node*, void*) {}
void ChallengeScene::setMoveFlag(engine::Node*, void*) { _moving = false; }
void ChallengeScene::changeScene(engine::Node*, void*) {}
