/*
 * Builds a paged information screen from a layout file. The layout is loaded on the first entry to
 * the stage, not in init(), and a flag keeps a re-entry from building it twice. Page turns arrive
 * in pageViewCallBack(), which stores a 1-based page number and has showCounter() rewrite the
 * label. Home replaces the scene with the hub, and the back key is handed to GameTool.
 */
#include "menus/AboutLayer.h"

#include "data/GameTool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/Label.h"
#include "engine/ui/PageView.h"
#include "engine/ui/UILayer.h"
#include "menus/ModuleChooseLayer.h"

#include <cstdio>

engine::Scene* AboutLayer::scene()
{
    AboutLayer* layer = AboutLayer::create();
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    if (scene) scene->addChild(layer);
    return scene;
}

bool AboutLayer::init()
{
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);
    return true;
}

void AboutLayer::onEnter()
{
    engine::Layer::onEnter();
    if (!_built) buildAll();
}

void AboutLayer::buildAll()
{
    // Set before loading, so a layout that fails to load is not tried again on a later entry.
    _built = true;
    engine::ui::Widget* root = nullptr;
    engine::ui::UILayer* ui = engine::ui::UILayer::createWithLayoutFile(kLayoutFile, &root);
    if (!ui) return;
    addChild(ui);

    if (engine::ui::Widget* home = root->seekByName("HomeButton")) {
        home->addTouchEventListener(this, &AboutLayer::buttonClicked);
    } else {
        engine::logError("AboutLayer: %s has no HomeButton", kLayoutFile);
    }
    engine::ui::ActionManagerEx::shared().playActionByName(kLayoutFile, "displayArea");

    _pageView = dynamic_cast<engine::ui::PageView*>(root->seekByPath("background/DisplayArea/PageView"));
    _prompt = dynamic_cast<engine::ui::Label*>(root->seekByPath("background/DisplayArea/prompt"));
    if (!_pageView) engine::logError("AboutLayer: %s has no page view background/DisplayArea/PageView", kLayoutFile);
    if (!_prompt) engine::logError("AboutLayer: %s has no label background/DisplayArea/prompt", kLayoutFile);
    // Home is already wired at this point, so the screen can still be left when there are no pages
    // to count.
    if (!_pageView) return;
    _pageView->addEventListener([this](engine::ui::PageView* sender) { pageViewCallBack(sender); });
    _pageCount = static_cast<int>(_pageView->getPageCount());
    // The view counts pages from 0 and the counter from 1: index 0 of 3 pages shows as "1 / 3".
    _currentPage = static_cast<int>(_pageView->getCurPageIndex()) + 1;
    showCounter();
}

void AboutLayer::pageViewCallBack(engine::ui::PageView* sender)
{
    if (!sender) return;
    _currentPage = static_cast<int>(sender->getCurPageIndex()) + 1;
    showCounter();
}

void AboutLayer::showCounter()
{
    if (!_prompt) return;
    char text[32];
    // Two ints take at most 11 characters each, so with the separator and the terminator no more
    // than 26 of the 32 bytes are used.
    std::snprintf(text, sizeof text, "%d / %d", _currentPage, _pageCount);
    _prompt->setText(text);
}

void AboutLayer::buttonClicked(engine::ui::Widget* /*sender*/, engine::ui::TouchEventType /*type*/)
{
    // Leaves on the finger going down; the later phases of the same touch
    // must not build a second hub.
    if (_leaving) return;
    _leaving = true;
    if (engine::Scene* hub = ModuleChooseLayer::scene()) engine::Director::shared().replaceScene(hub);
}

void AboutLayer::keyBackClicked()
{
    GameTool::sharedGameTool()->andriodCallBackFunction();
}
