#include "menus/CircleLayer.h"

CircleLayer::~CircleLayer() = default;
bool CircleLayer::init() { return engine::Layer::init(); }
void CircleLayer::buildAll() {}
void CircleLayer::checkMyTag() {}
void CircleLayer::renewal(engine::Node*, void*) {}
void CircleLayer::onEnter() { engine::Layer::onEnter(); }
void CircleLayer::onExit() { engine::Layer::onExit(); }
bool CircleLayer::onTouchBegan(engine::Touch*) { return false; }
void CircleLayer::onTouchMoved(engine::Touch*) {}
void CircleLayer::onTouchEnded(engine::Touch*) {}
void CircleLayer::onTouchCancelled(engine::Touch*) {}
void CircleLayer::update(float) {}
void CircleLayer::visit(engine::Renderer& renderer, const engine::AffineTransform& parentToWorld)
{
    engine::Layer::visit(renderer, parentToWorld);
}
void CircleLayer::beforeDraw(engine::Renderer&) {}
void CircleLayer::afterDraw(engine::Renderer&) {}
engine::Node* CircleLayer::container(int tag) const { return getChildByTag(tag); }
void CircleLayer::wrapContainers() {}
