/*
 * Runs the weapon shop: a tab chooses a weapon type, display fills the scrolling list with it, and
 * a tap on a weapon not yet owned opens a PurchaseLayer on top. A tab tap changes _tabActive and
 * the list, while checkButtonState, scheduled from onEnter to onExit, carries the selection over
 * to the tab widgets. Taps are ignored while the move flag is up during the entry animation.
 * _pendingCell remembers the weapon tapped last, so that unlockWeapon can mark its cell as owned.
 */
#include "menus/ShopLayer.h"

#include "app/SoundManager.h"
#include "data/GameData.h"
#include "data/GameTool.h"
#include "data/GunData.h"
#include "data/GunDataManager.h"
#include "engine/actions/CallbackActions.h"
#include "engine/actions/TimingActions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutAnimation.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/UIReader.h"
#include "menus/ModuleChooseLayer.h"
#include "menus/PurchaseLayer.h"

#include <string>

namespace {

using engine::ui::TouchEventType;
using engine::ui::Widget;

const char* const kTabPaths[3] = {"background/qingwuqi", "background/zhongwuqi", "background/buji"};
constexpr const char* kListPath = "background/DisplayArea/ScrollView";
constexpr const char* kCoinPath = "background/jinbi/shuliang";
constexpr float kEntryTime = 0.5f;
constexpr float kCellSpacing = 10.0f;

// Null parents and missing names are passed over silently, so callers need not check for parts a
// layout may lack.
void setChildVisible(Widget* parent, const char* name, bool visible)
{
    if (!parent) return;
    if (Widget* child = parent->seekByName(name)) child->setVisible(visible);
}

// An owned weapon's price is hidden: the lock, the price, its coin mark and
// the box behind them, which would otherwise show empty.
void showAsOwned(Widget* cell)
{
    for (const char* part : {"lock", "costbox", "cost", "mark"}) setChildVisible(cell, part, false);
}

} // namespace

ShopLayer::~ShopLayer() = default;

engine::Scene* ShopLayer::scene()
{
    ShopLayer* layer = create();
    engine::Scene* scene = layer ? engine::Scene::create() : nullptr;
    if (scene) scene->addChild(layer);
    return scene;
}

bool ShopLayer::init()
{
    if (!engine::Layer::init()) return false;
    // Both arrays must exist before buildAll, which adds the home button and the tabs to _buttons.
    _cells = engine::Array::create();
    _buttons = engine::Array::create();
    _moveFlag = false;
    setKeypadEnabled(true);
    buildAll();
    // moveDown raises the move flag and resetMoveFlag drops it half a second later; button and
    // weapon taps in between do nothing.
    runAction(engine::Sequence::create(
        engine::CallFuncND::create([this](engine::Node* node, void* data) { moveDown(node, data); }, nullptr),
        engine::DelayTime::create(kEntryTime),
        engine::CallFuncND::create([this](engine::Node* node, void* data) { resetMoveFlag(node, data); }, nullptr)));
    return true;
}

void ShopLayer::buildAll()
{
    if (_built) return;
    _built = true;
    Widget* root = nullptr;
    engine::ui::UILayer* ui = engine::ui::UILayer::createWithLayoutFile(kLayoutFile, &root);
    if (!ui) return;
    _root = root;
    addChild(ui);

    if (Widget* home = root->seekByName("HomeButton")) {
        home->setTag(kHomeTag);
        home->setTouchEnabled(true);
        home->addTouchEventListener(this, &ShopLayer::buttonClicked);
        _buttons->addObject(home);
    } else {
        engine::logError("ShopLayer: %s has no widget HomeButton", kLayoutFile);
    }
    for (int tag = 1; tag <= 3; ++tag) {
        Widget* tab = root->seekByPath(kTabPaths[tag - 1]);
        if (!tab) {
            engine::logError("ShopLayer: %s has no widget %s", kLayoutFile, kTabPaths[tag - 1]);
            continue;
        }
        tab->setTag(tag);
        // Tabs start without touch; the first checkButtonState turns it on for those not selected.
        tab->setTouchEnabled(false);
        tab->addTouchEventListener(this, &ShopLayer::buttonClicked);
        _buttons->addObject(tab);
    }
    // Greyed out, without a listener and not added to _buttons, so setChildEnbled does not switch
    // its touch back on.
    if (Widget* clothing = root->seekByPath("background/shizhuang")) {
        clothing->setColor(engine::Color3B(128, 128, 128));
        clothing->setTouchEnabled(false);
    }
    if (auto* list = dynamic_cast<engine::ui::ScrollView*>(root->seekByPath(kListPath))) {
        list->setBounceEnabled(true);
    } else {
        engine::logError("ShopLayer: %s has no scroll view %s", kLayoutFile, kListPath);
    }
    showCoins();
}

void ShopLayer::showCoins()
{
    if (!_root) return;
    if (Widget* coins = _root->seekByPath(kCoinPath)) {
        coins->setText(std::to_string(GameData::sharedGameData()->getCoin()));
    }
}

void ShopLayer::onEnter()
{
    engine::Layer::onEnter();
    schedule(&ShopLayer::checkButtonState);
}

void ShopLayer::onExit()
{
    unscheduleAllCallbacks();
    unscheduleUpdate();
    engine::Layer::onExit();
}

Widget* ShopLayer::tabWidget(int tag) const
{
    // Guards the array index: tags 1 to 3 map to kTabPaths[0] to kTabPaths[2].
    if (!_root || tag < 1 || tag > 3) return nullptr;
    return _root->seekByPath(kTabPaths[tag - 1]);
}

// Turns the flags back into a tag: with only _tabActive[1] set the result is 2, and 0 means that
// no tab is selected.
int ShopLayer::getSelectedTab() const
{
    for (int i = 0; i < 3; ++i) {
        if (_tabActive[i]) return i + 1;
    }
    return 0;
}

// Derives the look of the tabs from _tabActive alone. The selected tab shows ImageView_2 and takes
// no touch; the others show ImageView_1 and can be tapped.
void ShopLayer::checkButtonState(float /*dt*/)
{
    for (int tag = 1; tag <= 3; ++tag) {
        Widget* tab = tabWidget(tag);
        if (!tab) continue;
        const bool selected = _tabActive[tag - 1];
        setChildVisible(tab, "ImageView_1", !selected);
        setChildVisible(tab, "ImageView_2", selected);
        tab->setTouchEnabled(!selected);
    }
}

void ShopLayer::moveDown(engine::Node* /*node*/, void* /*data*/)
{
    engine::ui::LayoutAnimation* animation =
        engine::ui::ActionManagerEx::shared().getActionByName(kLayoutFile, "displayArea");
    if (!animation) return;
    animation->play();
    SoundManager::sharedSoundManager()->playMyEffect(2);
    // Raised only after an animation was found and started, so a layout without one does not hold
    // up taps.
    setMoveFlag(true);
}

void ShopLayer::resetMoveFlag(engine::Node* /*node*/, void* /*data*/)
{
    setMoveFlag(false);
}

void ShopLayer::buttonClicked(Widget* sender, TouchEventType type)
{
    if (type != TouchEventType::Ended || getMoveFlag() || !sender) return;
    const int tag = sender->getTag();
    if (tag == kHomeTag) {
        // Emptied before the hub is built; in the other order, textures the hub had just loaded
        // would be dropped from the cache as well.
        engine::TextureCache::shared().removeAllTextures();
        if (engine::Scene* hub = ModuleChooseLayer::scene()) {
            engine::Director::shared().replaceScene(hub);
        } else {
            engine::logError("ShopLayer: cannot build the mode-selection scene");
        }
        return;
    }
    if (tag < 1 || tag > 3 || _tabActive[tag - 1]) return;
    // Leaves exactly one flag set: tag 2 gives false, true, false.
    for (int i = 0; i < 3; ++i) _tabActive[i] = (i == tag - 1);
    display(tag);
}

void ShopLayer::display(int type)
{
    if (!_root) return;
    auto* list = dynamic_cast<engine::ui::ScrollView*>(_root->seekByPath(kListPath));
    if (!list) return;
    // The list's widgets, the array of cells and the pending cell are cleared together, so
    // setChildEnbled and unlockWeapon do not act on cells that have left the list.
    list->removeAllChildren();
    _cells->removeAllObjects();
    _pendingCell.reset();
    showCoins();

    engine::Array* guns = GunDataManager::sharedGunDataManager()->getGunWithType(type);
    // Counts the cells placed, not the position in the array, so a skipped entry leaves no gap in
    // the row.
    std::size_t index = 0;
    for (engine::Ref* object : *guns) {
        auto* gun = dynamic_cast<GunData*>(object);
        if (!gun) continue;
        Widget* cellRoot = engine::ui::UIReader::shared().widgetFromFile(kCellFile);
        if (!cellRoot) {
            engine::logError("ShopLayer: cannot build a list cell from %s", kCellFile);
            return;
        }
        Widget* cell = cellRoot->seekByName("ImageView");
        if (!cell) {
            engine::logError("ShopLayer: %s has no widget ImageView", kCellFile);
            return;
        }
        if (auto* picture = dynamic_cast<engine::ui::ImageView*>(cell->seekByName("picture"))) {
            picture->loadTexture(gun->getBigWeaponIcon());
        }
        if (Widget* name = cell->seekByName("name")) name->setText(gun->getName());
        if (Widget* cost = cell->seekByName("cost")) cost->setText(std::to_string(gun->getPrice()));
        setChildVisible(cell, "goldenframe", false);
        // The weapon's id travels as the tag of the inner ImageView, the widget that weaponClicked
        // receives as its sender.
        cell->setTag(gun->getGunId());
        cell->setTouchEnabled(true);
        cell->addTouchEventListener(this, &ShopLayer::weaponClicked);
        if (gun->getWhetherOpen() == 1) showAsOwned(cell);
        const engine::Size size = cellRoot->getContentSize();
        const float pitch = size.width + kCellSpacing;
        // A cell 200 wide gives a pitch of 210: the third one (index 2) sits at x = 420 and the
        // inner width grows to 630, so after the last cell the container fits the whole row.
        cellRoot->setPosition(pitch * static_cast<float>(index), 0);
        list->setInnerContainerSize(engine::Size(pitch * static_cast<float>(index + 1), size.height));
        list->addChild(cellRoot);
        _cells->addObject(cell);
        ++index;
    }
}

void ShopLayer::weaponClicked(Widget* sender, TouchEventType type)
{
    if (type != TouchEventType::Ended || getMoveFlag() || !sender) return;
    GunData* gun = GunDataManager::sharedGunDataManager()->getGunDataWithID(sender->getTag());
    if (!gun) {
        engine::logError("ShopLayer: the list shows weapon %d, which gunList.plist lacks", sender->getTag());
        return;
    }
    if (gun->getWhetherOpen() == 1) return;
    // Two fingers lifted in one frame must not open a second panel.
    if (getChildByTag(kPanelTag)) return;
    _pendingCell = sender;
    setChildEnbled(false);
    PurchaseLayer* panel = PurchaseLayer::create();
    // Cells and buttons were switched off just above, so they have to come back on when no panel
    // can be opened.
    if (!panel) {
        setChildEnbled(true);
        return;
    }
    panel->setMyFlag(PurchaseLayer::kFromShop);
    panel->fillTex(gun->getGunId());
    panel->setWeaponId(gun->getGunId());
    addChild(panel, 20, kPanelTag);
}

void ShopLayer::setChildEnbled(bool enabled)
{
    // The casts are unchecked, so only Widgets may go into the two arrays; buildAll and display
    // keep to that.
    for (engine::Ref* cell : *_cells) static_cast<Widget*>(cell)->setTouchEnabled(enabled);
    for (engine::Ref* button : *_buttons) static_cast<Widget*>(button)->setTouchEnabled(enabled);
    if (!_root) return;
    if (auto* list = dynamic_cast<engine::ui::ScrollView*>(_root->seekByPath(kListPath))) {
        // With direction None the list stays still; Horizontal lets it scroll again.
        list->setDirection(enabled ? engine::ui::ScrollDirection::Horizontal : engine::ui::ScrollDirection::None);
    }
}

// Changes only what is shown: the coin count is read afresh from GameData and the tapped cell
// loses its lock and price. The new balance must therefore be in GameData before this is called.
void ShopLayer::unlockWeapon()
{
    showCoins();
    if (_pendingCell) showAsOwned(_pendingCell.get());
}

// Back key presses arrive here because init enables the keypad; GameTool decides what happens
// next.
void ShopLayer::keyBackClicked()
{
    GameTool::sharedGameTool()->andriodCallBackFunction();
}
