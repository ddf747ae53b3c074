#include "menus/RegisterLayer.h"

bool RegisterLayer::init() { return engine::Layer::init(); }
void RegisterLayer::onEnter() { engine::Layer::onEnter(); }
void RegisterLayer::buildAll() {}
void RegisterLayer::buttonClicked(engine::ui::Widget*, engine::ui::TouchEventType) {}
void RegisterLayer::enableParent() {}

bool RegisterLayer::isAcceptableName(const std::string& name)
{
    return !name.empty() && name.size() <= static_cast<size_t>(kMaxNameBytes);
}
