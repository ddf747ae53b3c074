#include "menus/LoginRewardScene.h"

bool LoginRewardScene::init() { return engine::Layer::init(); }
void LoginRewardScene::setLoginRewardView() {}
void LoginRewardScene::buttonClicked(engine::ui::Widget*, engine::ui::TouchEventType) {}
void LoginRewardScene::disAppear() {}
