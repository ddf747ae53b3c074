#include "menus/AchievementScene.h"

#include "engine/nodes/Scene.h"

engine::Scene* AchievementScene::scene()
{
    engine::Scene* scene = engine::Scene::create();
    AchievementScene* layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

bool AchievementScene::init()
{
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);
    return true;
}

void AchievementScene::onEnter() { engine::Layer::onEnter(); }
void AchievementScene::initUIView() {}
void AchievementScene::disAchievement() {}
void AchievementScene::onReturnBackMenuButton(engine::ui::Widget*, engine::ui::TouchEventType) {}
void AchievementScene::onSetingButton(engine::ui::Widget*, engine::ui::TouchEventType) {}
void AchievementScene::playAction(engine::Node*, void*) {}
void AchievementScene::setMoveFlag(engine::Node*, void*) { _moving = false; }
void AchievementScene::goBack(engine::Node*, void*) {}
void AchievementScene::keyBackClicked() {}
