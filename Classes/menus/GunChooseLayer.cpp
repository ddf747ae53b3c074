/*
 * Runs the weapon screen for the character GameData names. A tab fills the weapon list for one
 * type and slides it in; a tap on a weapon equips it, takes it off or opens the purchase panel,
 * and Next leads to the maps or straight into a battle, depending on the game mode. Slides are
 * action sequences that raise _moving when they start and clear it through setMoveFlag, and the
 * tab, weapon and Home handlers ignore taps in between. Popups are opened after
 * setChildEnbled(false). The _guide flag narrows what can be touched and places the arrows.
 */
#include "menus/GunChooseLayer.h"

#include "app/GameManager.h"
#include "app/SoundManager.h"
#include "data/GameData.h"
#include "data/GameTool.h"
#include "data/GunDataManager.h"
#include "data/MapDataManager.h"
#include "data/PlayerDataManager.h"
#include "data/SkillDataManager.h"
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
#include "menus/ChooseStageLayer.h"
#include "menus/GunChooseIndicators.h"
#include "menus/NetworkBattleRoll.h"
#include "menus/PeopleChooseLayer.h"
#include "menus/PurchaseLayer.h"
#include "menus/WeaponImproveLayer.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using engine::ui::TouchEventType;
using engine::ui::Widget;

const char* const kListPath = "background_4/ImageView/ScrollView";
const char* const kMapPanelPath = "background/background_2/DisplayArea";
const char* const kCoinPath = "background/jinbi/shuliang";
const char* const kModelPath = "background/background_1";
const int kMapButtonCount = 5;
const int kTopSkillLevel = 5;
// The first main gun a new player buys; the guide is built around it.
const int kGuideGunId = 2000;

const engine::Color3B kSkillDescriptionColor(110, 212, 255);
const engine::Color3B kSkillNameColor(251, 200, 21);

std::string decimal(int value) { return std::to_string(value); }

// Looked up afresh on each call, so a change of character in GameData takes effect at once. The
// result can be null, and callers have to check it.
Character* currentCharacter()
{
    return PlayerDataManager::sharedPlayerDataManager()->getPlayerDataWithID(GameData::sharedGameData()->getNpcId());
}

// Type 1 is the side arm, 2 the main gun and 3 the cast weapon. A result of 0 stands for an empty
// slot and is also returned for an unknown type.
int slotIdOf(const Character* character, int type)
{
    switch (type) {
    case 1: return character->getHandGunId();
    case 2: return character->getGunId();
    case 3: return character->getCastWeaponId();
    default: return 0;
    }
}

// Changes the slot in the Character first, because insertOrUpdatePlayerData is handed that object,
// then passes the id to the setter for this kind of weapon. A gunId of 0 empties the slot; an
// unknown type changes nothing.
void setSlotId(Character* character, int type, int gunId)
{
    PlayerDataManager* players = PlayerDataManager::sharedPlayerDataManager();
    const int roleId = GameData::sharedGameData()->getNpcId();
    switch (type) {
    case 1:
        character->setHandGunId(gunId);
        players->insertOrUpdatePlayerData(character, decimal(roleId));
        players->setRoleHandGun(roleId, gunId);
        break;
    case 2:
        character->setGunId(gunId);
        players->insertOrUpdatePlayerData(character, decimal(roleId));
        players->setRoleGun(roleId, gunId);
        break;
    case 3:
        character->setCastWeaponId(gunId);
        players->insertOrUpdatePlayerData(character, decimal(roleId));
        players->setRoleCast(roleId, gunId);
        break;
    default: break;
    }
}

// A missing parent or child is passed over, so a layout may lack the decoration.
void setChildVisible(Widget* parent, const char* name, bool visible)
{
    if (!parent) return;
    if (Widget* child = parent->getChildByName(name)) child->setVisible(visible);
}

void loadImage(Widget* widget, const std::string& picture)
{
    if (auto* image = dynamic_cast<engine::ui::ImageView*>(widget)) {
        image->loadTexture(picture);
    } else if (widget) {
        engine::log("GunChooseLayer: widget %s is not an image view", widget->getName().c_str());
    }
}

} // namespace

GunChooseLayer::~GunChooseLayer() = default;

bool GunChooseLayer::init()
{
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);
    // Read once; the screen keeps this value even if GameData changes while it is open.
    _guide = GameData::sharedGameData()->getPlayerGuide();
    // The groups have to exist before buildAll, which stores their pointers in its wiring table.
    _tabs = engine::Array::create();
    _mapButtons = engine::Array::create();
    _miscButtons = engine::Array::create();
    _cells = engine::Array::create();
    _guideCells = engine::Array::create();
    return true;
}

void GunChooseLayer::onEnter()
{
    engine::Layer::onEnter();
    // Covers a repeated enter: the widgets and listeners are built once, and the music call goes
    // with them.
    if (!_built) {
        buildAll();
        SoundManager::sharedSoundManager()->playUiBackSound();
    }
}

Widget* GunChooseLayer::widgetAtPath(const char* path) const
{
    if (!_root) return nullptr;
    // A plain name is searched for by name, while anything with a slash is followed as a path:
    // "skill" takes the first way, "skill/Label_5093" the second.
    Widget* found = std::string(path).find('/') == std::string::npos ? _root->seekByName(path) : _root->seekByPath(path);
    if (!found) engine::log("GunChooseLayer: %s has no widget %s", kLayoutFile, path);
    return found;
}

// The sound is tied to the animation: if the layout lacks the animation, neither is played and the
// caller gets false.
bool GunChooseLayer::playAnimation(const char* name, int soundId)
{
    engine::ui::LayoutAnimation* animation = engine::ui::ActionManagerEx::shared().getActionByName(kLayoutFile, name);
    if (!animation) return false;
    SoundManager::sharedSoundManager()->playMyEffect(soundId);
    animation->play();
    return true;
}

void GunChooseLayer::buildAll()
{
    _built = true;
    // A network battle that was quit leaves its stage overwritten; every
    // mode that goes on from here needs the stage's own enemies.
    restoreNetworkBattleStage();

    Widget* root = nullptr;
    engine::ui::UILayer* ui = engine::ui::UILayer::createWithLayoutFile(kLayoutFile, &root);
    // _root stays null in this case, so later calls to widgetAtPath return null and their callers
    // skip their work.
    if (!ui) return;
    _root = root;
    addChild(ui);
    playAnimation("weapons_appear", 2);

    struct Wiring {
        const char* path;
        void (GunChooseLayer::*handler)(Widget*, TouchEventType);
        engine::Array* group;
    };
    // The third column decides which group a button joins, and so what setChildEnbled switches
    // together with it. A widget the layout lacks is left out of its group.
    const Wiring wiring[] = {
        {"gun", &GunChooseLayer::lgClicked, _tabs.get()},
        {"handgun", &GunChooseLayer::sgClicked, _tabs.get()},
        {"Handgrenade", &GunChooseLayer::slClicked, _tabs.get()},
        {"skill", &GunChooseLayer::goImprove, _tabs.get()},
        {"HomeButton", &GunChooseLayer::goBack, _miscButtons.get()},
        {"setButton", &GunChooseLayer::goSet, _miscButtons.get()},
        {"xiayibubutton", &GunChooseLayer::goNext, _miscButtons.get()},
    };
    for (const Wiring& w : wiring) {
        Widget* button = widgetAtPath(w.path);
        if (!button) continue;
        button->setTouchEnabled(true);
        button->addTouchEventListener(this, w.handler);
        w.group->addObject(button);
    }
    setTouchable("setButton", false);
    // It has nothing to offer; it looks so.
    if (Widget* settings = widgetAtPath("setButton")) settings->setBright(false);

    for (int j = 0; j < kMapButtonCount; ++j) {
        char path[96];
        std::snprintf(path, sizeof path, "%s/map_0%d", kMapPanelPath, j);
        Widget* button = widgetAtPath(path);
        if (!button) continue;
        button->setTouchEnabled(true);
        button->addTouchEventListener(this, &GunChooseLayer::mapClicked);
        // The buttons are stored in the order map_00 to map_04; setMapFlagAndChangeTex pairs them
        // with the sorted map ids by index.
        _mapButtons->addObject(button);
    }

    if (auto* list = dynamic_cast<engine::ui::ScrollView*>(widgetAtPath(kListPath))) {
        list->setBounceEnabled(true);
        list->setDirection(engine::ui::ScrollDirection::Horizontal);
    }

    if (Widget* skill = widgetAtPath("skill")) {
        _skillHint = weaponscreens::createSkillHint();
        _skillHint->setPosition(-8, -6);
        skill->addChild(_skillHint.get(), 100);
        Character* character = currentCharacter();
        SkillData* data = character ? SkillDataManager::sharedSkillDataManager()->getSkillDataWithId(character->getSkillId())
                                    : nullptr;
        // At level 5 there is no upgrade left to point to. Without character or skill data the
        // hint stays visible.
        if (data && data->getSkillLV() == kTopSkillLevel) _skillHint->setVisible(false);
    }

    changeTex(0);
    // Must come after the wiring above, which makes the buttons touchable; the guide then takes
    // most of them away again.
    if (_guide) setupGuide();
    setMapFlagAndChangeTex();
}

void GunChooseLayer::setTouchable(const char* name, bool touchable)
{
    if (Widget* widget = widgetAtPath(name)) widget->setTouchEnabled(touchable);
}

// Direction None is how the list is held still; restoring Horizontal lets it scroll again.
void GunChooseLayer::setListScrolls(bool scrolls)
{
    if (auto* list = dynamic_cast<engine::ui::ScrollView*>(widgetAtPath(kListPath))) {
        list->setDirection(scrolls ? engine::ui::ScrollDirection::Horizontal : engine::ui::ScrollDirection::None);
    }
}

void GunChooseLayer::setupGuide()
{
    GunData* guideGun = GunDataManager::sharedGunDataManager()->getGunDataWithID(kGuideGunId);
    // A guide gun missing from the data counts as locked, which leads to the buying path.
    const bool guideGunLocked = !guideGun || guideGun->getWhetherOpen() != 1;
    const char* const alwaysOff[] = {"handgun", "Handgrenade", "HomeButton", "setButton", "skill"};
    for (const char* name : alwaysOff) setTouchable(name, false);
    // Starts at 1, so map_00 is the one map button the guide leaves touchable.
    for (int j = 1; j < kMapButtonCount; ++j) {
        char path[96];
        std::snprintf(path, sizeof path, "%s/map_0%d", kMapPanelPath, j);
        if (Widget* button = widgetAtPath(path)) button->setTouchEnabled(false);
    }
    // The guide starts at one of two points. While the gun is not owned, its tab stays open and
    // Next is off; once it is owned, the tab is off and Next is the way on. The arrow points at
    // whichever is open.
    if (guideGunLocked) {
        setTouchable("xiayibubutton", false);
        addArrow(kArrowGunTab, 500, 240);
    } else {
        setTouchable("gun", false);
        setTouchable("xiayibubutton", true);
        addArrow(kArrowNext, 680, 40);
    }
    setListScrolls(false);
}

void GunChooseLayer::addArrow(int tag, float x, float y, int zOrder)
{
    // Removing the old arrow first keeps at most one arrow per tag, so a step may be reached twice
    // without stacking them.
    removeArrow(tag);
    engine::Node* arrow = weaponscreens::createGuideArrow();
    arrow->setPosition(x, y);
    addChild(arrow, zOrder, tag);
}

void GunChooseLayer::removeArrow(int tag)
{
    if (getChildByTag(tag)) removeChildByTag(tag);
}

// ---- character part ------------------------------------------------------

void GunChooseLayer::showSkill(Character* character)
{
    // A skill without data ends the refresh here, so the icon, the texts and the coin count below
    // keep what they showed.
    SkillData* skill = SkillDataManager::sharedSkillDataManager()->getSkillDataWithId(character->getSkillId());
    if (!skill) {
        engine::log("GunChooseLayer: character %d has skill %d, which skillList.plist lacks",
                    character->getCharacterId(), character->getSkillId());
        return;
    }
    loadImage(widgetAtPath("skill/ImageView_1"), skill->getSkillIcon());
    if (Widget* description = widgetAtPath("skill/Label_2348")) {
        description->setText(skill->getSkillDescription());
        description->setColor(kSkillDescriptionColor);
    }
    if (Widget* name = widgetAtPath("skill/Label_5093")) {
        char text[160];
        // Levels above 4 read as MAX: level 3 gives the name followed by LV:3, level 5 the name
        // followed by LV:MAX. snprintf cuts a name too long for the buffer.
        if (skill->getSkillLV() > 4) {
            std::snprintf(text, sizeof text, "%sLV:MAX", skill->getSkillName().c_str());
        } else {
            std::snprintf(text, sizeof text, "%sLV:%d", skill->getSkillName().c_str(), skill->getSkillLV());
        }
        name->setText(text);
        name->setColor(kSkillNameColor);
    }
    if (Widget* coins = widgetAtPath(kCoinPath)) coins->setText(decimal(GameData::sharedGameData()->getCoin()));
}

void GunChooseLayer::showSlot(const char* iconPath, const char* labelPath, int gunId)
{
    Widget* icon = widgetAtPath(iconPath);
    // An id of 0 is an empty slot and is not looked up. An id without data looks the same on
    // screen but is logged.
    GunData* gun = gunId != 0 ? GunDataManager::sharedGunDataManager()->getGunDataWithID(gunId) : nullptr;
    if (!gun) {
        if (gunId != 0) engine::log("GunChooseLayer: gunList.plist has no weapon %d", gunId);
        if (icon) icon->setVisible(false);
        // An empty slot must not keep naming the weapon taken out of it.
        if (Widget* label = widgetAtPath(labelPath)) label->setText("");
        return;
    }
    if (icon) {
        // An earlier call may have hidden the icon for an empty slot, so it has to be shown again
        // here.
        icon->setVisible(true);
        loadImage(icon, gun->getBigWeaponIcon());
        icon->setScale(0.8f);
    }
    if (Widget* label = widgetAtPath(labelPath)) label->setText(gun->getName());
}

// Redraws what depends on the current character. equip and unequip call it after setSlotId, so the
// slots read the new ids.
void GunChooseLayer::changeTex(int /*unused*/)
{
    Character* character = currentCharacter();
    if (!character) {
        engine::logError("GunChooseLayer: playerList.plist has no character %d", GameData::sharedGameData()->getNpcId());
        return;
    }
    loadImage(widgetAtPath(kModelPath), character->getModelIcon());
    showSkill(character);
    showSlot("gun/ImageView_2345", "gun/Label_2341", character->getGunId());
    showSlot("handgun/ImageView_2346", "handgun/Label_2343", character->getHandGunId());
    showSlot("Handgrenade/ImageView_2344", "Handgrenade/Label_2339", character->getCastWeaponId());
}

void GunChooseLayer::changeSkillTex(int /*unused*/)
{
    Character* character = currentCharacter();
    if (!character) return;
    showSkill(character);
    SkillData* skill = SkillDataManager::sharedSkillDataManager()->getSkillDataWithId(character->getSkillId());
    // The hint is only ever hidden here, once level 5 is reached; a lower level does not bring it
    // back.
    if (skill && skill->getSkillLV() > 4 && _skillHint) _skillHint->setVisible(false);
}

// ---- maps -------------------------------------------------------------------

void GunChooseLayer::setMapFlagAndChangeTex()
{
    std::vector<int> mapIds;
    for (const auto& entry : *MapDataManager::shareMapDataManager()->getMapDataDic()) {
        if (auto* map = dynamic_cast<MapData*>(entry.second)) mapIds.push_back(map->getMapId());
    }
    // The order of the dictionary is not relied on; sorting puts the lowest map id on the first
    // button.
    std::sort(mapIds.begin(), mapIds.end());
    // The map with the highest id has no button; more maps than buttons
    // leave the rest without one too.
    const std::size_t shown = mapIds.empty() ? 0 : std::min<std::size_t>(mapIds.size() - 1, _mapButtons->count());
    // With four maps and five buttons, three buttons are filled; with six maps, all five are.
    for (std::size_t j = 0; j < shown; ++j) {
        auto* button = static_cast<Widget*>(_mapButtons->objectAtIndex(j));
        MapData* map = MapDataManager::shareMapDataManager()->getMapDataWithMapId(mapIds[j]);
        // mapClicked reads the map id back from this tag.
        button->setTag(mapIds[j]);
        const bool locked = map && map->getIsLock() != 0;
        char on[16];
        char off[16];
        std::snprintf(on, sizeof on, "map_0%d_on", static_cast<int>(j));
        std::snprintf(off, sizeof off, "map_0%d_off", static_cast<int>(j));
        setChildVisible(button, on, !locked);
        setChildVisible(button, off, locked);
        engine::log("%d is Lock is %d", mapIds[j], map ? map->getIsLock() : -1);
    }
}

void GunChooseLayer::mapClicked(Widget* sender, TouchEventType type)
{
    if (type != TouchEventType::Ended) return;
    // The arrow goes with the first finished tap, even if the map turns out to be locked.
    if (_guide) removeArrow(kArrowFirstMap);
    MapData* map = MapDataManager::shareMapDataManager()->getMapDataWithMapId(sender->getTag());
    if (!map || map->getIsLock() != 0) return;
    // Stops taps from reaching the buttons under the popup. ChooseStageLayer switches them on
    // again when it closes.
    setChildEnbled(false);
    // Has to be set before the popup is added, because the popup reads the map id when it enters
    // the scene.
    GameData::sharedGameData()->setMapId(sender->getTag());
    if (ChooseStageLayer* popup = ChooseStageLayer::create()) addChild(popup, 20);
}

// ---- enabling -------------------------------------------------------------

void GunChooseLayer::setChildEnbled(bool enabled)
{
    // _guideCells is left out because disProps puts the same cells into _cells.
    for (engine::Array* group : {_tabs.get(), _mapButtons.get(), _miscButtons.get(), _cells.get()}) {
        for (engine::Ref* item : *group) static_cast<Widget*>(item)->setTouchEnabled(enabled);
    }
    setListScrolls(enabled);
}

void GunChooseLayer::setGuideButton(bool guideOnly)
{
    // The general pass comes first and the exceptions after it. With three cells, true leaves cell
    // 0 and the first map touchable and cells 1 and 2 off; false turns cells 1 and 2 on and cell 0
    // and the first map off.
    for (engine::Ref* item : *_guideCells) static_cast<Widget*>(item)->setTouchEnabled(!guideOnly);
    if (_guideCells->count() > 0) static_cast<Widget*>(_guideCells->objectAtIndex(0))->setTouchEnabled(guideOnly);
    if (_mapButtons->count() > 0) static_cast<Widget*>(_mapButtons->objectAtIndex(0))->setTouchEnabled(guideOnly);
}

// ---- weapon list -----------------------------------------------------------

void GunChooseLayer::markCell(Widget* cell, bool marked)
{
    // The golden frame and the blink frame are switched together. A null cell is allowed, since
    // there may be no selection yet.
    if (!cell) return;
    setChildVisible(cell, "goldenframe", marked);
    if (engine::Node* blink = cell->getChildByTag(kBlinkFrameTag)) blink->setVisible(marked);
}

// Rebuilds the list for one weapon type from scratch and marks the weapon the character carries in
// that slot.
void GunChooseLayer::disProps(int type)
{
    auto* list = dynamic_cast<engine::ui::ScrollView*>(widgetAtPath(kListPath));
    if (!list) return;
    list->removeAllChildren();
    // The arrays are emptied along with the list; otherwise setChildEnbled and setGuideButton
    // would go on switching cells that are no longer shown.
    _cells->removeAllObjects();
    _guideCells->removeAllObjects();
    _selectedCell.reset();

    Character* character = currentCharacter();
    // Without a character the slot counts as empty, so no cell is marked unless a weapon has id 0.
    const int slotId = character ? slotIdOf(character, type) : 0;
    engine::Array* guns = GunDataManager::sharedGunDataManager()->getGunWithType(type);
    float width = 0;
    float height = 0;
    int i = 0;
    for (engine::Ref* item : *guns) {
        auto* gun = static_cast<GunData*>(item);
        Widget* cellRoot = engine::ui::UIReader::shared().widgetFromFile(kCellLayoutFile);
        // The file's root is what gets placed in the list, while the ImageView inside it takes the
        // touches, the tag and the marks.
        Widget* cell = cellRoot ? cellRoot->getChildByName("ImageView") : nullptr;
        if (!cell) {
            engine::logError("GunChooseLayer: %s has no cell ImageView", kCellLayoutFile);
            return;
        }
        loadImage(cell->getChildByName("picture"), gun->getBigWeaponIcon());
        if (Widget* name = cell->getChildByName("name")) name->setText(gun->getName());
        if (Widget* cost = cell->getChildByName("cost")) cost->setText(decimal(gun->getPrice()));
        setChildVisible(cell, "goldenframe", false);
        engine::Node* blink = weaponscreens::createBlinkFrame();
        // The frame's offset is meant from the cell's centre, while widgets
        // place their children from their lower-left corner.
        const engine::Size cellSize = cell->getContentSize();
        // For a cell of 200 by 300 this gives (5, 0).
        blink->setPosition(cellSize.width * 0.5f - 95, cellSize.height * 0.5f - 150);
        blink->setVisible(false);
        cell->addChild(blink, 0, kBlinkFrameTag);
        // weaponClicked finds the weapon again by this tag.
        cell->setTag(gun->getGunId());
        cell->setTouchEnabled(true);
        cell->addTouchEventListener(this, &GunChooseLayer::weaponClicked);
        _cells->addObject(cell);
        _guideCells->addObject(cell);

        if (gun->getWhetherOpen() == 1) {
            showOwned(cell);
            // Checked among owned weapons only, so a cell still for sale is never marked as
            // equipped.
            if (gun->getGunId() == slotId) {
                _selectedCell = cell;
                markCell(cell, true);
            }
        }
        // The width includes a gap of 10. Cells 190 wide therefore start at 0, 200 and 400, and
        // the inner width for three of them becomes 600.
        width = cellRoot->getContentSize().width + 10;
        height = cellRoot->getContentSize().height;
        cellRoot->setPosition(width * static_cast<float>(i), 0);
        list->addChild(cellRoot);
        ++i;
    }
    list->setInnerContainerSize(engine::Size(width * static_cast<float>(i), height));
    // Comes after the loop because it works on the finished cell list: in the guide the first
    // weapon is the one that can be tapped.
    if (_guide) setGuideButton(true);
}

void GunChooseLayer::runAfterEquip(bool thenNextArrow)
{
    // Plays the equip sound, waits a second with the new mark in view, slides the list out and
    // clears _moving half a second later, after the slide has been started.
    std::vector<engine::FiniteTimeAction*> steps = {
        engine::CallFuncND::create([this](engine::Node* n, void* d) { playEquipSound(n, d); }, nullptr),
        engine::DelayTime::create(1.0f),
        engine::CallFuncND::create([this](engine::Node* n, void* d) { moveRight(n, d); }, nullptr),
        engine::DelayTime::create(0.5f),
        engine::CallFuncND::create([this](engine::Node* n, void* d) { setMoveFlag(n, d); }, nullptr),
    };
    // Added at the end, so the arrow to Next appears after the list has been sent away.
    if (thenNextArrow) {
        steps.push_back(engine::CallFuncND::create([this](engine::Node* n, void* d) { addNextArrow(n, d); }, nullptr));
    }
    runAction(engine::Sequence::create(steps));
}

void GunChooseLayer::equip(Widget* cell, GunData* gun, Character* character, bool thenNextArrow)
{
    setSlotId(character, gun->getGunType(), gun->getGunId());
    // The old mark goes before the new one is set. If both are the same cell, it ends up marked.
    markCell(_selectedCell.get(), false);
    markCell(cell, true);
    _selectedCell = cell;
    // Needs the id written by setSlotId above, since the slot pictures are drawn from the
    // character.
    changeTex(0);
    runAfterEquip(thenNextArrow);
}

// Stores 0 in the slot and clears the marks. Unlike equip it starts no sequence, so the list stays
// open for another choice.
void GunChooseLayer::unequip(Widget* cell, Character* character, int type)
{
    setSlotId(character, type, 0);
    markCell(cell, false);
    markCell(_selectedCell.get(), false);
    changeTex(0);
    _selectedCell.reset();
}

// A weapon not yet owned opens the purchase panel. An owned one goes by its kind: main guns and
// cast weapons toggle on a second tap, side arms can only be exchanged.
void GunChooseLayer::weaponClicked(Widget* sender, TouchEventType type)
{
    if (type != TouchEventType::Ended || _moving) return;
    GunData* gun = GunDataManager::sharedGunDataManager()->getGunDataWithID(sender->getTag());
    Character* character = currentCharacter();
    if (!gun || !character) return;

    if (gun->getWhetherOpen() != 1) {
        // Two fingers lifted in one frame must not open a second panel.
        if (getChildByTag(kPanelTag)) return;
        if (_guide) removeArrow(kArrowFirstCell);
        // unlockWeapon takes no argument, so the cell to update is remembered here.
        _pendingCell = sender;
        // Keeps the screen underneath from reacting while the purchase panel lies over it.
        setChildEnbled(false);
        PurchaseLayer* panel = PurchaseLayer::create();
        if (!panel) return;
        panel->setWeaponId(gun->getGunId());
        addChild(panel, 20, kPanelTag);
        panel->fillTex(gun->getGunId());
        return;
    }

    const int kind = gun->getGunType();
    const int equipped = slotIdOf(character, kind);
    switch (kind) {
    case 2:
        // An empty slot is the case the guide waits for: filling it removes the arrow, frees Next
        // and asks for the arrow that points there.
        if (equipped == 0) {
            if (_guide) {
                removeArrow(kArrowBoughtCell);
                setTouchable("xiayibubutton", true);
            }
            equip(sender, gun, character, _guide);
        } else if (equipped == gun->getGunId()) {
            unequip(sender, character, kind);
        } else {
            equip(sender, gun, character, false);
        }
        break;
    case 3:
        if (equipped == gun->getGunId()) {
            unequip(sender, character, kind);
        } else {
            equip(sender, gun, character, false);
        }
        break;
    case 1:
        // A side arm can be swapped but never taken off.
        if (equipped != gun->getGunId()) equip(sender, gun, character, false);
        break;
    default: break;
    }
}

// Updates the coin count and the remembered cell after a purchase. It does not equip the weapon;
// that takes another tap on the cell.
void GunChooseLayer::unlockWeapon()
{
    if (Widget* coins = widgetAtPath(kCoinPath)) coins->setText(decimal(GameData::sharedGameData()->getCoin()));
    // showOwned accepts null, so no weapon needs to have been tapped before.
    showOwned(_pendingCell.get());
}

void GunChooseLayer::showOwned(Widget* cell)
{
    // An owned weapon has no price left to show; its price box says so.
    if (!cell) return;
    setChildVisible(cell, "lock", false);
    setChildVisible(cell, "mark", false);
    if (Widget* cost = cell->getChildByName("cost")) cost->setText(kOwnedText);
}

// Uses its own tag, which weaponClicked removes when the main gun slot is filled and moveRight
// removes when the list leaves.
void GunChooseLayer::addGunClickArrow()
{
    addArrow(kArrowBoughtCell, 450, 200, 10);
}

// ---- tabs -----------------------------------------------------------------

void GunChooseLayer::lgClicked(Widget* /*sender*/, TouchEventType type)
{
    if (type != TouchEventType::Ended || _moving) return;
    if (_guide) removeArrow(kArrowGunTab);
    setSeletedType(2);
    // The list is filled before the slide starts, so it comes into view with its cells in place.
    disProps(2);
    // _moving stays raised for the second the slide is given. The arrow to the first cell follows
    // after that, and addGunArrow places it in the guide only.
    runAction(engine::Sequence::create(
        engine::CallFuncND::create([this](engine::Node* n, void* d) { moveLeft(n, d); }, nullptr),
        engine::DelayTime::create(1.0f),
        engine::CallFuncND::create([this](engine::Node* n, void* d) { setMoveFlag(n, d); }, nullptr),
        engine::CallFuncND::create([this](engine::Node* n, void* d) { addGunArrow(n, d); }, nullptr)));
}

// Works like the main gun tab but has no arrow step, since the guide keeps this tab off.
void GunChooseLayer::sgClicked(Widget* /*sender*/, TouchEventType type)
{
    if (type != TouchEventType::Ended || _moving) return;
    setSeletedType(1);
    disProps(1);
    runAction(engine::Sequence::create(
        engine::CallFuncND::create([this](engine::Node* n, void* d) { moveLeft(n, d); }, nullptr),
        engine::DelayTime::create(1.0f),
        engine::CallFuncND::create([this](engine::Node* n, void* d) { setMoveFlag(n, d); }, nullptr)));
}

void GunChooseLayer::slClicked(Widget* /*sender*/, TouchEventType type)
{
    if (type != TouchEventType::Ended || _moving) return;
    setSeletedType(3);
    disProps(3);
    // The same slide as for the other tabs; moveLeft raises _moving and setMoveFlag clears it a
    // second later.
    runAction(engine::Sequence::create(
        engine::CallFuncND::create([this](engine::Node* n, void* d) { moveLeft(n, d); }, nullptr),
        engine::DelayTime::create(1.0f),
        engine::CallFuncND::create([this](engine::Node* n, void* d) { setMoveFlag(n, d); }, nullptr)));
}

void GunChooseLayer::goImprove(Widget* /*sender*/, TouchEventType type)
{
    if (type != TouchEventType::Ended || _moving) return;
    Character* character = currentCharacter();
    SkillData* skill =
        character ? SkillDataManager::sharedSkillDataManager()->getSkillDataWithId(character->getSkillId()) : nullptr;
    // A skill above level 4 cannot be improved further, so the window is not opened and the
    // buttons stay on.
    if (!skill || skill->getSkillLV() > 4) return;
    setChildEnbled(false);
    if (WeaponImproveLayer* window = WeaponImproveLayer::create()) addChild(window, 20);
}

// setChildEnbled(true) makes the settings button touchable along with its group; the empty handler
// keeps a tap on it without effect.
void GunChooseLayer::goSet(Widget* /*sender*/, TouchEventType /*type*/) {}

// ---- Home and Next ----------------------------------------------------------

void GunChooseLayer::goBack(Widget* /*sender*/, TouchEventType type)
{
    if (type != TouchEventType::Ended || _moving) return;
    // Home goes back one step at a time: an open weapon list is closed first, then the map panel,
    // and only with both gone does the screen return to character selection.
    if (_listShown) {
        runAction(engine::Sequence::create(
            engine::CallFuncND::create([this](engine::Node* n, void* d) { moveRight(n, d); }, nullptr),
            engine::DelayTime::create(0.5f),
            engine::CallFuncND::create([this](engine::Node* n, void* d) { setMoveFlag(n, d); }, nullptr)));
    } else if (_mapPanelShown) {
        runAction(engine::Sequence::create(
            engine::CallFuncND::create([this](engine::Node* n, void* d) { stageBack(n, d); }, nullptr),
            engine::DelayTime::create(0.5f),
            engine::CallFuncND::create([this](engine::Node* n, void* d) { setMoveFlag(n, d); }, nullptr)));
    } else {
        // changeScene comes last because it replaces the scene this sequence runs in.
        runAction(engine::Sequence::create(
            engine::CallFuncND::create([this](engine::Node* n, void* d) { playDong(n, d); }, nullptr),
            engine::DelayTime::create(0.5f),
            engine::CallFuncND::create([this](engine::Node* n, void* d) { setMoveFlag(n, d); }, nullptr),
            engine::CallFuncND::create([this](engine::Node* n, void* d) { changeScene(n, d); }, nullptr)));
    }
}

void GunChooseLayer::goNext(Widget* /*sender*/, TouchEventType type)
{
    if (type != TouchEventType::Ended) return;
    GameData* game = GameData::sharedGameData();
    // Mode 1 slides in the map panel, mode 3 enters the battle directly for challenge 1 or 2, and
    // mode 2 rolls a network battle. Other values do nothing.
    switch (game->getSelectGameModel()) {
    case 1:
        // Checked in this branch because it is the one that starts a slide; the others do not
        // touch _moving.
        if (_moving) return;
        if (_guide) removeArrow(kArrowNext);
        runAction(engine::Sequence::create(
            engine::CallFuncND::create([this](engine::Node* n, void* d) { moveNext(n, d); }, nullptr),
            engine::DelayTime::create(0.5f),
            engine::CallFuncND::create([this](engine::Node* n, void* d) { setMoveFlag(n, d); }, nullptr),
            engine::CallFuncND::create([this](engine::Node* n, void* d) { addMapArrow(n, d); }, nullptr)));
        break;
    case 3:
        if (game->getChallengeId() == 1 || game->getChallengeId() == 2) {
            GameManager::sharedManager()->changeGameState(GAME_STATE_BATTLE);
        }
        break;
    case 2: rollNetworkBattleAndEnter(); break;
    default: break;
    }
}

void GunChooseLayer::rollNetworkBattleAndEnter()
{
    // If the drawn battle cannot be applied, the player stays on this screen.
    if (!applyNetworkBattle(drawNetworkBattle())) return;
    // A rolled stage whose battle cannot be built gets its own enemies back
    // before the next roll saves them.
    if (!GameManager::sharedManager()->changeGameState(GAME_STATE_BATTLE)) restoreNetworkBattleStage();
}

// ---- action callbacks ---------------------------------------------------------

void GunChooseLayer::moveLeft(engine::Node* /*node*/, void* /*data*/)
{
    // Tested before anything is changed: without the animation the list stays where it is, so
    // _listShown must not claim it is open.
    if (!engine::ui::ActionManagerEx::shared().getActionByName(kLayoutFile, "leftmove")) return;
    _moving = true;
    playAnimation("leftmove", 2);
    _listShown = true;
}

void GunChooseLayer::moveRight(engine::Node* /*node*/, void* /*data*/)
{
    // The flags depend on the animation, but the arrow below is removed either way.
    if (engine::ui::ActionManagerEx::shared().getActionByName(kLayoutFile, "rightmove")) {
        _moving = true;
        playAnimation("rightmove", 0);
        _listShown = false;
    }
    if (_guide) removeArrow(kArrowBoughtCell);
}

void GunChooseLayer::moveNext(engine::Node* /*node*/, void* /*data*/)
{
    if (!engine::ui::ActionManagerEx::shared().getActionByName(kLayoutFile, "stagechoice")) return;
    _moving = true;
    playAnimation("stagechoice", 1);
    // goBack reads this to decide whether Home slides the map panel back or leaves the screen.
    _mapPanelShown = true;
}

void GunChooseLayer::stageBack(engine::Node* /*node*/, void* /*data*/)
{
    if (!engine::ui::ActionManagerEx::shared().getActionByName(kLayoutFile, "stagechoice_back")) return;
    _moving = true;
    playAnimation("stagechoice_back", 3);
    _mapPanelShown = false;
}

void GunChooseLayer::playDong(engine::Node* /*node*/, void* /*data*/)
{
    // Without the animation nothing moves, but the sequence in goBack still goes on to change the
    // scene.
    if (!engine::ui::ActionManagerEx::shared().getActionByName(kLayoutFile, "back")) return;
    _moving = true;
    playAnimation("back", 0);
}

void GunChooseLayer::playEquipSound(engine::Node* /*node*/, void* /*data*/)
{
    SoundManager::sharedSoundManager()->playMyEffect(5);
}

void GunChooseLayer::setMoveFlag(engine::Node* /*node*/, void* /*data*/)
{
    // Ends the lock the slide callbacks set. A sequence that starts a slide has to include this
    // step, or later taps on tabs, weapons and Home would be ignored.
    _moving = false;
}

void GunChooseLayer::changeScene(engine::Node* /*node*/, void* /*data*/)
{
    // Done before the next screen is created, so the textures that screen loads are not thrown out
    // again.
    engine::TextureCache::shared().removeAllTextures();
    PeopleChooseLayer* people = PeopleChooseLayer::create();
    engine::Scene* scene = engine::Scene::create();
    // If either part is missing, the current scene simply stays.
    if (!people || !scene) return;
    people->setMyFlag(1);
    people->setModelTex(false);
    scene->addChild(people);
    engine::Director::shared().replaceScene(scene);
}

void GunChooseLayer::addMapArrow(engine::Node* /*node*/, void* /*data*/)
{
    if (_guide) addArrow(kArrowFirstMap, 350, 60);
}

void GunChooseLayer::addNextArrow(engine::Node* /*node*/, void* /*data*/)
{
    // Has the same tag as the arrow setupGuide may place on Next, so addArrow replaces it and does
    // not add a second one.
    if (_guide) addArrow(kArrowNext, 700, 50);
}

void GunChooseLayer::addGunArrow(engine::Node* /*node*/, void* /*data*/)
{
    // The tab's sequence calls this outside the guide as well, so the flag is tested here.
    if (_guide) addArrow(kArrowFirstCell, 450, 200);
}

void GunChooseLayer::keyBackClicked()
{
    GameTool::sharedGameTool()->andriodCallBackFunction();
}
