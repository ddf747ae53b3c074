#include "menus/ChooseStageLayer.h"

ChooseStageLayer::~ChooseStageLayer() = default;

bool ChooseStageLayer::init()
{
    return engine::Layer::init();
}

void ChooseStageLayer::onEnter()
{
    engine::Layer::onEnter();
    if (!_built) buildAll();
}

void ChooseStageLayer::buildAll() { _built = true; }
void ChooseStageLayer::setView() {}
void ChooseStageLayer::stageClicked(engine::ui::Widget*, engine::ui::TouchEventType) {}
void ChooseStageLayer::closeWindow(engine::ui::Widget*, engine::ui::TouchEventType) {}
void ChooseStageLayer::playDong(engine::Node*, void*) {}
void ChooseStageLayer::disAppear(engine::Node*, void*) {}
