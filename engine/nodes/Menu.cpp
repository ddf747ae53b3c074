#include "engine/nodes/Menu.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchDispatcher.h"

#include <new>

namespace engine {

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items)
{
    auto* menu = new (std::nothrow) Menu();
    if (menu && menu->initWithItems(items)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

bool Menu::initWithItems(const std::vector<MenuItem*>& items)
{
    if (!Layer::init()) {
        return false;
    }
    // Item positions are then screen positions: the game places its buttons
    // directly and the menu sits at the origin.
    setPosition(Vec2(0, 0));
    for (MenuItem* item : items) {
        if (item) {
            addChild(item);
        }
    }
    return true;
}

void Menu::addChild(Node* child, int zOrder, int tag)
{
    if (!dynamic_cast<MenuItem*>(child)) {
        logError("Menu: only menu items can be added to a menu");
        return;
    }
    Layer::addChild(child, zOrder, tag);
}

void Menu::setEnabled(bool enabled)
{
    _enabled = enabled;
}

void Menu::onEnter()
{
    Director::shared().getTouchDispatcher().addTargetedDelegate(this, kMenuHandlerPriority, true);
    Layer::onEnter();
}

void Menu::onExit()
{
    if (_tracking) {
        setPressedItem(nullptr);
        _tracking = false;
    }
    Layer::onExit();
}

bool Menu::visibleOnStage() const
{
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

MenuItem* Menu::itemAtWorldPoint(const Vec2& worldPoint) const
{
    const std::vector<Node*>& children = getChildren();
    // Drawn last is on top, so it is asked first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = static_cast<MenuItem*>(*it);
        if (item->isVisible() && item->isEnabled() && item->containsWorldPoint(worldPoint)) {
            return item;
        }
    }
    return nullptr;
}

void Menu::setPressedItem(MenuItem* item)
{
    if (item == _pressed.get()) {
        return;
    }
    if (_pressed) {
        _pressed->unselected();
    }
    _pressed.reset(item);
    if (_pressed) {
        _pressed->selected();
    }
}

bool Menu::onTouchBegan(Touch* touch)
{
    // One finger at a time: a second finger on another item is left to the
    // handlers below.
    if (_tracking || !_enabled || !isRunning() || !visibleOnStage()) {
        return false;
    }
    MenuItem* item = itemAtWorldPoint(touch->getLocation());
    if (!item) {
        return false;
    }
    _tracking = true;
    _trackedTouchId = touch->getId();
    setPressedItem(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch)
{
    if (!_tracking || touch->getId() != _trackedTouchId) {
        return;
    }
    // Sliding off shows the item released; sliding back presses it again.
    setPressedItem(_enabled ? itemAtWorldPoint(touch->getLocation()) : nullptr);
}

void Menu::onTouchEnded(Touch* touch)
{
    if (!_tracking || touch->getId() != _trackedTouchId) {
        return;
    }
    _tracking = false;
    RefPtr<MenuItem> item = _pressed;
    setPressedItem(nullptr);
    // The item must still be ours and hit: the finger may have moved off, or
    // the game may have disabled the menu or removed the item meanwhile.
    if (item && _enabled && item->getParent() == this && item->isEnabled() &&
        item->containsWorldPoint(touch->getLocation())) {
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch* touch)
{
    if (!_tracking || touch->getId() != _trackedTouchId) {
        return;
    }
    _tracking = false;
    setPressedItem(nullptr);
}

} // namespace engine
