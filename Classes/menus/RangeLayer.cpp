/*
 * Fills a scroll view with one cell for each ranking row. The first onEnter builds the page: it
 * loads the layout, takes the player's name from profile 1 and asks RankingTable for a table,
 * which is either the saved one or a newly generated one. Each valid row then passes through
 * showRow, and the home button replaces the scene with the mode hub.
 */
#include "menus/RangeLayer.h"

#include "data/UserDataManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/UIReader.h"
#include "menus/ModuleChooseLayer.h"
#include "menus/RankingTable.h"

namespace {

constexpr float kRowGap = 10.0f;

void setLabel(engine::ui::Widget* row, const char* name, const std::string& text)
{
    if (engine::ui::Widget* label = row->seekByName(name)) {
        label->setText(text);
    } else {
        engine::logError("RangeLayer: %s has no label %s", RangeLayer::kRowLayoutFile, name);
    }
}

} // namespace

engine::Scene* RangeLayer::scene()
{
    engine::Scene* scene = engine::Scene::create();
    RangeLayer* layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

bool RangeLayer::init()
{
    return engine::Layer::init();
}

void RangeLayer::onEnter()
{
    engine::Layer::onEnter();
    if (!_built) buildAll();
}

void RangeLayer::buildAll()
{
    // Set before loading, so a failed build is not tried again on the next onEnter.
    _built = true;
    engine::ui::Widget* root = nullptr;
    engine::ui::UILayer* ui = engine::ui::UILayer::createWithLayoutFile(kLayoutFile, &root);
    if (!ui) return;
    addChild(ui);

    if (engine::ui::Widget* home = root->seekByName("HomeButton")) {
        home->addTouchEventListener(this, &RangeLayer::buttonClicked);
    } else {
        engine::logError("RangeLayer: %s has no widget HomeButton", kLayoutFile);
    }
    _list = dynamic_cast<engine::ui::ScrollView*>(root->seekByPath("background_1/DisplayArea/ScrollView"));
    if (!_list) {
        engine::logError("RangeLayer: %s has no scroll view background_1/DisplayArea/ScrollView", kLayoutFile);
        return;
    }

    UserData* player = UserDataManager::sharedUserManager()->getUserDataWithId(1);
    if (!player) engine::logError("RangeLayer: there is no profile 1 to name the player's row");
    // The name is used only when a new table is made; a kept table shows the name it was saved
    // with.
    const RankingTable::Table table = RankingTable::loadOrGenerate(player ? player->getUserName() : std::string());
    if (!table.rows) return;
    // Counts shown rows only, so a skipped entry leaves no gap in the list.
    int index = 0;
    for (const auto& [key, value] : *table.rows) {
        auto* row = dynamic_cast<engine::Dictionary*>(value);
        if (!row) {
            engine::logError("RangeLayer: %s entry %s is not a row", RankingTable::kTableFile, key.c_str());
            continue;
        }
        showRow(row, index++);
    }
}

void RangeLayer::showRow(engine::Dictionary* row, int rowIndex)
{
    engine::ui::Widget* cell = engine::ui::UIReader::shared().widgetFromFile(kRowLayoutFile);
    if (!cell) return;
    setLabel(cell, "name", row->valueForKey("username")->getString());
    // The rate is stored as a fraction. The generated player row has no losses, so its rate is 1
    // and reads "100.00 %".
    setLabel(cell, "odds", RankingTable::rateText(row->valueForKey("rate")->doubleValue()));
    setLabel(cell, "victory", std::to_string(row->valueForKey("vectory")->intValue()));
    setLabel(cell, "failure", std::to_string(row->valueForKey("lose")->intValue()));
    // Ranks are stored from 0 and shown from 1.
    setLabel(cell, "ranking", std::to_string(row->valueForKey("rank")->intValue() + 1));

    const engine::Size size = cell->getContentSize();
    // With cells 80 high and a list 300 high, the pitch is 90 and the top 220, so the rows sit at
    // 220, 130, 40 and so on.
    const float pitch = size.height + kRowGap;
    const float top = _list->getContentSize().height - size.height;
    cell->setPosition(engine::Vec2(0, top - pitch * static_cast<float>(rowIndex)));
    _list->addChild(cell);
    // Grows with each row; at that pitch three rows make 270.
    _list->setInnerContainerSize(engine::Size(size.width, pitch * static_cast<float>(rowIndex + 1)));
}

void RangeLayer::buttonClicked(engine::ui::Widget* /*sender*/, engine::ui::TouchEventType type)
{
    if (type != engine::ui::TouchEventType::Ended) return;
    // The hub is built first, so if that fails the ranking stays on screen.
    if (engine::Scene* hub = ModuleChooseLayer::scene()) {
        engine::Director::shared().replaceScene(hub);
    } else {
        engine::logError("RangeLayer: cannot build the mode selection");
    }
}
