/*
 * Covers the screen with a half-transparent grey layer that asks a question with two buttons.
 * init() tags both buttons and gives them one listener, buttonClicked(), which tells them apart by
 * tag. OK replaces the scene with the shop, while Cancel re-enables the parent purchase panel and
 * removes this layer.
 */
#include "menus/BuyEnsureLayer.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/ui/Label.h"
#include "engine/ui/UILayer.h"
#include "menus/PurchaseLayer.h"
#include "menus/ShopLayer.h"

using engine::ui::TouchEventType;
using engine::ui::Widget;

bool BuyEnsureLayer::init()
{
    const engine::Size screen = engine::Director::shared().getVisibleSize();
    if (!initWithColor(engine::Color4B(128, 128, 128, 128), screen.width, screen.height)) return false;
    Widget* root = nullptr;
    engine::ui::UILayer* ui = engine::ui::UILayer::createWithLayoutFile(kLayoutFile, &root);
    // A missing layout does not fail the creation; _root then stays null, which setMyText() tests
    // for.
    if (!ui) return true;
    _root = root;
    addChild(ui);
    const std::pair<const char*, int> buttons[] = {{"Button_ok", kOkTag}, {"Button_cancel", kCancelTag}};
    for (const auto& [name, tag] : buttons) {
        Widget* button = root->seekByName(name);
        if (!button) {
            engine::logError("BuyEnsureLayer: %s has no widget %s", kLayoutFile, name);
            continue;
        }
        button->setTag(tag);
        button->setTouchEnabled(true);
        button->addTouchEventListener(this, &BuyEnsureLayer::buttonClicked);
    }
    if (auto* tips = dynamic_cast<engine::ui::Label*>(root->seekByName("tips"))) tips->setFontSize(20);
    return true;
}

void BuyEnsureLayer::setMyText(const char* text)
{
    Widget* tips = _root ? _root->seekByName("tips") : nullptr;
    if (!tips) {
        engine::logError("BuyEnsureLayer: %s has no label tips", kLayoutFile);
        return;
    }
    // A null text clears the label.
    tips->setText(text ? text : "");
}

void BuyEnsureLayer::buttonClicked(Widget* sender, TouchEventType type)
{
    if (type != TouchEventType::Ended || !sender) return;
    if (sender->getTag() == kOkTag) {
        if (engine::Scene* shop = ShopLayer::scene()) {
            engine::Director::shared().replaceScene(shop);
        } else {
            engine::logError("BuyEnsureLayer: cannot build the shop scene");
        }
    } else if (sender->getTag() == kCancelTag) {
        // Removal may drop the last other reference, so this one keeps the layer alive until the
        // handler is done. The parent is read first because removal detaches the layer from it.
        engine::RefPtr<BuyEnsureLayer> keepAlive(this);
        if (auto* panel = dynamic_cast<PurchaseLayer*>(getParent())) panel->setChildEnabel(true);
        removeFromParent();
    }
}
