/*
 * Drives the weapon selection screen the way a player does and checks what each tap leaves behind.
 * A test sets the character, coins, game mode or guide first, opens the screen with
 * openWeaponSelection, taps widgets found by name, and reads the outcome from the widgets, the
 * shared data managers and the save files. The weapon cells carry their gun id as tag, which is
 * how the helpers find them. Slides and arrows need time, so frames are run between steps. Tests
 * that open several screens call resetEngine between them and fetch the new screen afterwards.
 */
#include "WeaponScreensTestEnvironment.h"

#include "engine/ui/ScrollView.h"
#include "menus/ChooseStageLayer.h"
#include "menus/PurchaseLayer.h"
#include "menus/WeaponImproveLayer.h"

#include <string>
#include <vector>

using weapontest::WeaponScreensTest;
using engine::ui::Widget;

namespace {

// Hands out the manager's shared record, so a setter called on the result changes what the screen
// sees. The id has to exist, since callers use the result unchecked.
GunData* gun(int id) { return GunDataManager::sharedGunDataManager()->getGunDataWithID(id); }

// Keeps the order of the layer's cells, so comparing the result with a list checks the order as
// well as the contents.
std::vector<int> cellTags(GunChooseLayer* layer)
{
    std::vector<int> tags;
    for (engine::Ref* cell : *layer->getCells()) tags.push_back(static_cast<Widget*>(cell)->getTag());
    return tags;
}

// Gives nullptr when the open list has no cell for the gun, for example when the list shows
// another weapon type.
Widget* cellFor(GunChooseLayer* layer, int gunId)
{
    for (engine::Ref* cell : *layer->getCells()) {
        if (static_cast<Widget*>(cell)->getTag() == gunId) return static_cast<Widget*>(cell);
    }
    return nullptr;
}

// An equipped cell shows two things at once, the still frame and the blinking one, and both must
// be visible for true. Both children have to exist, since neither lookup is checked.
bool framed(Widget* cell)
{
    return cell->getChildByName("goldenframe")->isVisible() &&
           cell->getChildByTag(GunChooseLayer::kBlinkFrameTag)->isVisible();
}

} // namespace

TEST_F(WeaponScreensTest, BuildShowsTheCharacterTheSlotsTheCoinsAndTheMaps)
{
    Character* hero = character();
    // Id 0 stands for an empty slot. The main gun is left empty while the other two slots are
    // filled, so one screen shows both the hidden and the visible icon.
    hero->setGunId(0);
    hero->setHandGunId(1000);
    hero->setCastWeaponId(4000);
    GameData::sharedGameData()->setCoin(777);
    GunChooseLayer* layer = openWeaponSelection();
    ASSERT_NE(layer, nullptr);
    engine::Node* root = layer->getRoot();
    ASSERT_NE(root, nullptr);

    EXPECT_EQ(find(root, "shuliang")->getStringValue(), "777");
    EXPECT_EQ(find(root, "Label_5093")->getStringValue(), skill()->getSkillName() + "LV:1");
    EXPECT_EQ(find(root, "Label_2348")->getStringValue(), skill()->getSkillDescription());
    EXPECT_FALSE(find(root, "ImageView_2345")->isVisible()) << "no main gun: icon hidden";
    EXPECT_TRUE(find(root, "ImageView_2346")->isVisible());
    EXPECT_EQ(find(root, "Label_2343")->getStringValue(), gun(1000)->getName());
    EXPECT_EQ(find(root, "Label_2339")->getStringValue(), gun(4000)->getName());
    EXPECT_FALSE(find(root, "setButton")->isTouchEnabled());
    ASSERT_NE(layer->getSkillHint(), nullptr);
    EXPECT_TRUE(layer->getSkillHint()->isVisible());

    // The content has six maps: the five buttons carry the five lowest ids.
    MapDataManager* maps = MapDataManager::shareMapDataManager();
    // A sixth map has to exist, otherwise the loop below could not show that the buttons stop at
    // the five lowest ids.
    ASSERT_NE(maps->getMapDataWithMapId(600), nullptr);
    for (int j = 0; j < 5; ++j) {
        Widget* button = find(root, "map_0" + std::to_string(j));
        // Button 0 stands for map 100 and button 4 for map 500.
        const int id = (j + 1) * 100;
        EXPECT_EQ(button->getTag(), id);
        const bool locked = maps->getMapDataWithMapId(id)->getIsLock() != 0;
        // The two pictures are opposites: an open map shows "_on" and hides "_off", a locked one
        // the reverse.
        EXPECT_EQ(find(button, "map_0" + std::to_string(j) + "_on")->isVisible(), !locked) << id;
        EXPECT_EQ(find(button, "map_0" + std::to_string(j) + "_off")->isVisible(), locked) << id;
    }
}

TEST_F(WeaponScreensTest, GunTabListsTheMainGunsByPriceWithLocksAndTheEquippedFrame)
{
    // The gun is made owned and equipped before the screen opens, so the list holds at least one
    // cell with a frame and without a lock.
    gun(2005)->setWhetherOpen(1);
    character()->setGunId(2005);
    GunChooseLayer* layer = openWeaponSelection();
    tap(find(layer->getRoot(), "gun"));
    EXPECT_TRUE(layer->isMoving());
    EXPECT_TRUE(layer->isListShown());

    // The expected order is read from the manager rather than written out, so the check holds for
    // whatever guns and prices the content has.
    std::vector<int> expected;
    for (engine::Ref* item : *GunDataManager::sharedGunDataManager()->getGunWithType(2)) {
        expected.push_back(static_cast<GunData*>(item)->getGunId());
    }
    EXPECT_EQ(cellTags(layer), expected);
    for (int id : expected) {
        Widget* cell = cellFor(layer, id);
        // Only the value 1 counts as owned; with any other value the lock is expected to show.
        EXPECT_EQ(cell->getChildByName("lock")->isVisible(), gun(id)->getWhetherOpen() != 1) << id;
        EXPECT_EQ(framed(cell), id == 2005) << id;
        const bool owned = gun(id)->getWhetherOpen() == 1;
        // The same label serves both cases: an owned gun shows the fixed owned text, a locked one
        // its price in digits.
        EXPECT_EQ(cell->getChildByName("cost")->getStringValue(),
                  owned ? std::string(GunChooseLayer::kOwnedText) : std::to_string(gun(id)->getPrice()))
            << id;
    }
    EXPECT_EQ(layer->getSelectedCell(), cellFor(layer, 2005));

    frames(60);
    EXPECT_FALSE(layer->isMoving()) << "the moving flag clears 1 s after the tab";
    // Switching tabs rebuilds the list for the other type.
    tap(find(layer->getRoot(), "HomeButton"));
    // Gives the list time to slide out before the next tab is tapped.
    frames(40);
    EXPECT_FALSE(layer->isListShown());
    tap(find(layer->getRoot(), "handgun"));
    EXPECT_EQ(cellTags(layer).front(), 1000);
    // The selection follows the slot of the type now shown, so the side arm's cell is selected
    // although the main gun 2005 is still equipped.
    EXPECT_EQ(layer->getSelectedCell(), cellFor(layer, character()->getHandGunId()));
}

TEST_F(WeaponScreensTest, TappingOwnedWeaponsEquipsSwapsOrRemovesThemBySlot)
{
    // One row of the table. The type is 1 for side arms, 2 for main guns and 3 for throwables. A 0
    // in equipped or slotAfter is an empty slot, and a null saveFile means that the tap must write
    // nothing.
    struct Case {
        const char* what;
        int type;
        int equipped;
        int tapped;
        int slotAfter;
        const char* saveFile;
    };
    // Tapping the equipped weapon empties a main gun or throwable slot: 2000 tapped on 2000 leaves
    // 0. The side arm is the exception, since 1000 tapped on 1000 stays 1000, so that slot is not
    // emptied by a tap.
    const Case cases[] = {
        {"main gun into an empty slot", 2, 0, 2000, 2000, "mygun.plist"},
        {"another main gun", 2, 2005, 2000, 2000, "mygun.plist"},
        {"the equipped main gun comes off", 2, 2000, 2000, 0, "mygun.plist"},
        {"the equipped throwable comes off", 3, 4000, 4000, 0, "mycast.plist"},
        {"another throwable", 3, 4000, 4002, 4002, "mycast.plist"},
        {"another side arm", 1, 1000, 1001, 1001, "myhandgun.plist"},
        {"the equipped side arm stays", 1, 1000, 1000, 1000, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The weapons used in the table must be owned, because a tap on a locked one opens the buy
        // panel instead of equipping it.
        for (int id : {2000, 2005, 4000, 4002, 1000, 1001}) gun(id)->setWhetherOpen(1);
        Character* hero = character();
        // The slot under test gets the row's weapon. The others get a fixed start: nothing for
        // main gun and throwable, 1000 for the side arm.
        hero->setGunId(c.type == 2 ? c.equipped : 0);
        hero->setCastWeaponId(c.type == 3 ? c.equipped : 0);
        hero->setHandGunId(c.type == 1 ? c.equipped : 1000);
        // With the old file gone, a file found after the tap must come from this row. The row that
        // saves nothing removes myhandgun.plist, the file it later expects to be absent.
        std::filesystem::remove(writable(c.saveFile ? c.saveFile : "myhandgun.plist"));

        GunChooseLayer* layer = openWeaponSelection();
        tap(find(layer->getRoot(), c.type == 2 ? "gun" : c.type == 1 ? "handgun" : "Handgrenade"));
        frames(60);
        // Read before the tap, because the tap moves the selection. It can be null, hence the
        // guard further down.
        Widget* previous = layer->getSelectedCell();
        Widget* cell = cellFor(layer, c.tapped);
        ASSERT_NE(cell, nullptr);
        tap(cell);

        const int slot = c.type == 2 ? hero->getGunId() : c.type == 1 ? hero->getHandGunId() : hero->getCastWeaponId();
        EXPECT_EQ(slot, c.slotAfter);
        // The save files are keyed by character id. Taking a weapon off is saved as the value 0
        // under that key, not by leaving the key out.
        const std::string roleKey = std::to_string(hero->getCharacterId());
        if (c.saveFile) {
            EXPECT_EQ(savedValue(c.saveFile, roleKey), std::to_string(c.slotAfter));
        } else {
            EXPECT_FALSE(std::filesystem::exists(writable("myhandgun.plist"))) << "nothing saved";
        }
        // In the rows that take a weapon off, slotAfter is 0 and differs from the tapped id, so
        // the tapped cell must have lost its frame.
        EXPECT_EQ(framed(cell), c.slotAfter == c.tapped);
        if (previous && previous != cell) {
            EXPECT_FALSE(framed(previous)) << "the frame left the old cell";
        }
        // An emptied slot leaves no cell selected, not the one last tapped.
        EXPECT_EQ(layer->getSelectedCell(), c.slotAfter == 0 ? nullptr : cell);
        const char* icon = c.type == 2 ? "ImageView_2345" : c.type == 1 ? "ImageView_2346" : "ImageView_2344";
        EXPECT_EQ(find(layer->getRoot(), icon)->isVisible(), c.slotAfter != 0);
        const char* label = c.type == 2 ? "Label_2341" : c.type == 1 ? "Label_2343" : "Label_2339";
        EXPECT_EQ(find(layer->getRoot(), label)->getStringValue(), c.slotAfter ? gun(c.slotAfter)->getName() : "")
            << "an empty slot names no weapon";
        EXPECT_EQ(cell->getChildByName("cost")->getStringValue(), GunChooseLayer::kOwnedText)
            << "an owned weapon shows no price";
        EXPECT_FALSE(cell->getChildByName("mark")->isVisible());
        // Checked for real changes only. Taking a weapon off or tapping the side arm already worn
        // is not an equip, so those rows make no claim about the list.
        if (c.slotAfter == c.tapped && c.equipped != c.tapped) {
            frames(60);
            EXPECT_FALSE(layer->isListShown()) << "an equip slides the list out";
        }
        // Ends the row's screen. The next row fetches the character, layer and cells again, so no
        // pointer from this round is carried over.
        resetEngine();
    }
}

TEST_F(WeaponScreensTest, LockedWeaponOpensTheBuyPanelAndABuyUnlocksItsCell)
{
    // The whole test rests on the gun being locked at the start; an owned one would be equipped by
    // the tap.
    ASSERT_EQ(gun(2000)->getWhetherOpen(), 0);
    GunChooseLayer* layer = openWeaponSelection();
    tap(find(layer->getRoot(), "gun"));
    frames(60);
    Widget* cell = cellFor(layer, 2000);
    tap(cell);

    // The panel is a direct child of the screen and is told apart from the other children by its
    // type.
    PurchaseLayer* panel = nullptr;
    for (engine::Node* child : layer->getChildren()) {
        if (auto* p = dynamic_cast<PurchaseLayer*>(child)) panel = p;
    }
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getWeaponId(), 2000);
    EXPECT_FALSE(find(layer->getRoot(), "gun")->isTouchEnabled()) << "the screen is off while the panel is open";
    EXPECT_FALSE(cell->isTouchEnabled());
    // Turning off the cells' touches does not stop a drag, so the list's scrolling has to be
    // switched off as well.
    EXPECT_EQ(dynamic_cast<engine::ui::ScrollView*>(find(layer->getRoot(), "ScrollView"))->getDirection(),
              engine::ui::ScrollDirection::None);
    EXPECT_EQ(character()->getGunId(), 0) << "nothing equipped";

    // What the panel does after a successful buy.
    GameData::sharedGameData()->setCoin(200);
    // The test makes these calls itself instead of tapping the buy button. The coins were just set
    // to 200, so the label can show that figure only if it was read again.
    layer->unlockWeapon();
    layer->setChildEnbled(true);
    EXPECT_FALSE(cell->getChildByName("lock")->isVisible());
    EXPECT_EQ(cell->getChildByName("cost")->getStringValue(), GunChooseLayer::kOwnedText)
        << "bought: no price left to show";
    EXPECT_FALSE(cell->getChildByName("mark")->isVisible());
    EXPECT_EQ(find(layer->getRoot(), "shuliang")->getStringValue(), "200");
    EXPECT_TRUE(cell->isTouchEnabled());
}

TEST_F(WeaponScreensTest, TwoFingersOnALockedCellOpenOnePanelAndPayOnce)
{
    ASSERT_EQ(gun(1001)->getWhetherOpen(), 0);
    // Enough for the side arm, and the base of the final check: one payment leaves 900 minus the
    // price, a second would take the price off twice.
    GameData::sharedGameData()->setCoin(900);
    GunChooseLayer* layer = openWeaponSelection();
    tap(find(layer->getRoot(), "handgun"));
    frames(60);
    // Puts both fingers down before either is lifted, then lifts both with no frame in between, so
    // the second release arrives before any work left to the next frame. The point is worked out
    // once at the start, so the widget is not used again after the first release.
    auto releaseTwice = [this](Widget* widget) {
        const engine::Size size = widget->getContentSize();
        const engine::Vec2 at = widget->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
        engine::TouchDispatcher& touches = engine::Director::shared().getTouchDispatcher();
        touches.touchesBegan(0, at);
        touches.touchesBegan(1, at);
        frames(1);
        touches.touchesEnded(0, at);
        touches.touchesEnded(1, at);
        frames(1);
    };
    releaseTwice(cellFor(layer, 1001));
    // Collects every panel instead of stopping at one, because the count is what is being tested.
    std::vector<PurchaseLayer*> panels;
    for (engine::Node* child : layer->getChildren()) {
        if (auto* p = dynamic_cast<PurchaseLayer*>(child)) panels.push_back(p);
    }
    ASSERT_EQ(panels.size(), 1u);
    // Gives the panel half a second on screen before its button is touched.
    frames(30);
    releaseTwice(find(panels.front(), "buy"));
    EXPECT_EQ(GameData::sharedGameData()->getCoin(), 900 - gun(1001)->getPrice());
    EXPECT_EQ(find(layer->getRoot(), "shuliang")->getStringValue(), std::to_string(900 - gun(1001)->getPrice()));
}

TEST_F(WeaponScreensTest, SkillButtonOpensTheUpgradeWindowBelowTheTopLevelOnly)
{
    // Level 4 is the last one that can still be raised; level 5 is the top and shows as MAX.
    setSkillLevel(4);
    GunChooseLayer* layer = openWeaponSelection();
    tap(find(layer->getRoot(), "skill"));
    // A new window is added as the last child, so the back of the list is where it must be.
    ASSERT_NE(dynamic_cast<WeaponImproveLayer*>(layer->getChildren().back()), nullptr);
    EXPECT_FALSE(find(layer->getRoot(), "xiayibubutton")->isTouchEnabled());
    resetEngine();

    setSkillLevel(5);
    layer = openWeaponSelection();
    EXPECT_EQ(find(layer->getRoot(), "Label_5093")->getStringValue(), skill()->getSkillName() + "LV:MAX");
    EXPECT_FALSE(layer->getSkillHint()->isVisible());
    // Counted before the tap, so that a window of any type would show up as a difference.
    const std::size_t children = layer->getChildrenCount();
    tap(find(layer->getRoot(), "skill"));
    EXPECT_EQ(layer->getChildrenCount(), children) << "no window at the top level";
    EXPECT_TRUE(find(layer->getRoot(), "xiayibubutton")->isTouchEnabled());
}

// Home has two meanings. While a panel is out it only slides that panel back; with none out it
// leaves the screen.
TEST_F(WeaponScreensTest, HomeSlidesBackPanelsFirstThenReturnsToCharacterSelection)
{
    GunChooseLayer* layer = openWeaponSelection();
    tap(find(layer->getRoot(), "xiayibubutton"));
    EXPECT_TRUE(layer->isMapPanelShown());
    frames(40);
    tap(find(layer->getRoot(), "HomeButton"));
    EXPECT_FALSE(layer->isMapPanelShown());
    frames(40);
    // Compares the pointer, so a selection screen rebuilt by the first tap would fail as well.
    EXPECT_EQ(screen<GunChooseLayer>(), layer);

    tap(find(layer->getRoot(), "HomeButton"));
    EXPECT_TRUE(layer->isMoving());
    frames(30);
    EXPECT_STREQ(engine::Director::shared().getRunningScene()->getChildren().front()->getKindName(),
                 "PeopleChooseLayer");
}

TEST_F(WeaponScreensTest, MapButtonsOpenTheStagePopupForOpenMapsOnly)
{
    GunChooseLayer* layer = openWeaponSelection();
    tap(find(layer->getRoot(), "xiayibubutton"));
    frames(40);
    // Map 200 belongs to button map_01 and must be locked, or the ignored tap below would prove
    // nothing.
    ASSERT_NE(MapDataManager::shareMapDataManager()->getMapDataWithMapId(200)->getIsLock(), 0);
    const std::size_t children = layer->getChildrenCount();
    tap(find(layer->getRoot(), "map_01"));
    EXPECT_EQ(layer->getChildrenCount(), children) << "a locked map ignores taps";

    tap(find(layer->getRoot(), "map_00"));
    // The tap stores the button's tag as the chosen map, here 100 for map_00.
    EXPECT_EQ(GameData::sharedGameData()->getMapId(), 100);
    ASSERT_NE(dynamic_cast<ChooseStageLayer*>(layer->getChildren().back()), nullptr);
    EXPECT_FALSE(find(layer->getRoot(), "map_00")->isTouchEnabled());
}

TEST_F(WeaponScreensTest, NextInChallengeModeEntersTheBattleOnlyForChallengesOneAndTwo)
{
    GameData* game = GameData::sharedGameData();
    // Model 3 is the challenge mode, in which the next button does not bring up the map panel,
    // whether or not a battle starts.
    game->setSelectGameModel(3);
    for (int challenge : {0, 1, 2, -1}) {
        SCOPED_TRACE(challenge);
        // Wipes the state of the round before. Without it the battle entered for challenge 2 could
        // still be seen when -1 is checked.
        GameManager::sharedManager()->resetForTesting();
        // The content has no battle map for the test's stage; any scene will do.
        GameManager::sharedManager()->setBattleSceneFactory([] { return engine::Scene::create(); });
        game->setChallengeId(challenge);
        // Entering the battle replaces the scene; the test keeps the screen it watches.
        engine::RefPtr<GunChooseLayer> layer(openWeaponSelection());
        tap(find(layer->getRoot(), "xiayibubutton"));
        const bool battle = challenge == 1 || challenge == 2;
        // Without a battle the value is still the launch state that the reset manager starts from.
        EXPECT_EQ(GameManager::sharedManager()->getPrevState(), battle ? GAME_STATE_BATTLE : GAME_STATE_LAUNCH);
        EXPECT_FALSE(layer->isMapPanelShown());
        resetEngine();
    }
}

TEST_F(WeaponScreensTest, NetworkNextRollsABattleAndKeepsThePlayersOwnLoadout)
{
    GameData* game = GameData::sharedGameData();
    game->setSelectGameModel(2);
    Character* hero = character();
    hero->setHandGunId(1000);
    // Fixes the C library's 48-bit random sequence, so numbers drawn from it are the same on each
    // run.
    srand48(7);
    GunChooseLayer* layer = openWeaponSelection();
    tap(find(layer->getRoot(), "xiayibubutton"));

    EXPECT_EQ(GameManager::sharedManager()->getPrevState(), GAME_STATE_BATTLE);
    // The map and layer are read after the tap, because the roll picks them. The stage it picks
    // must exist and is expected to have one batch and refresh type 0.
    StageData* stage = MapDataManager::shareMapDataManager()->getStageDataWithMapIdAndLayerId(game->getMapId(),
                                                                                             game->getLayerId());
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->getBatchNum(), 1);
    EXPECT_EQ(stage->getReFreshType(), 0);
    EXPECT_EQ(hero->getHandGunId(), 1000) << "the rolled side arm goes to the enemies";
}

TEST_F(WeaponScreensTest, GuideWithTheFirstGunLockedLeadsThroughTheGunTabAndItsFirstCell)
{
    GameData::sharedGameData()->setPlayerGuide(true);
    GunChooseLayer* layer = openWeaponSelection();
    engine::Node* root = layer->getRoot();
    // Each guide step has an arrow with its own tag. Finding the tag means the step is active;
    // nullptr means it is over or not yet reached.
    EXPECT_NE(layer->getChildByTag(GunChooseLayer::kArrowGunTab), nullptr);
    EXPECT_TRUE(find(root, "gun")->isTouchEnabled());
    for (const char* name : {"handgun", "Handgrenade", "HomeButton", "setButton", "skill", "xiayibubutton", "map_01",
                             "map_04"}) {
        EXPECT_FALSE(find(root, name)->isTouchEnabled()) << name;
    }

    tap(find(root, "gun"));
    EXPECT_EQ(layer->getChildByTag(GunChooseLayer::kArrowGunTab), nullptr);
    frames(60);
    EXPECT_NE(layer->getChildByTag(GunChooseLayer::kArrowFirstCell), nullptr);
    auto* first = static_cast<Widget*>(layer->getCells()->objectAtIndex(0));
    EXPECT_EQ(first->getTag(), 2000) << "the guide relies on 2000 being the cheapest main gun";
    EXPECT_TRUE(first->isTouchEnabled());
    // The second cell stands for the rest of the list: during the guide a player cannot pick
    // another gun.
    EXPECT_FALSE(static_cast<Widget*>(layer->getCells()->objectAtIndex(1))->isTouchEnabled());

    // Bought (what the buy panel does in the guide), then equipped.
    gun(2000)->setWhetherOpen(1);
    layer->unlockWeapon();
    layer->setChildEnbled(false);
    layer->setGuideButton(true);
    layer->addGunClickArrow();
    EXPECT_NE(layer->getChildByTag(GunChooseLayer::kArrowBoughtCell), nullptr);
    tap(first);
    EXPECT_EQ(character()->getGunId(), 2000);
    EXPECT_EQ(layer->getChildByTag(GunChooseLayer::kArrowBoughtCell), nullptr);
    EXPECT_TRUE(find(root, "xiayibubutton")->isTouchEnabled());
    // The equip first slides the list out, so the arrow to the next button is looked for only
    // after a longer wait.
    frames(100);
    engine::Node* next = layer->getChildByTag(GunChooseLayer::kArrowNext);
    ASSERT_NE(next, nullptr);
    // On this path the arrow stands at (700, 50); when the gun is owned from the start it stands
    // at (680, 40).
    EXPECT_EQ(next->getPosition(), engine::Vec2(700, 50));

    tap(find(root, "xiayibubutton"));
    frames(40);
    EXPECT_EQ(layer->getChildByTag(GunChooseLayer::kArrowNext), nullptr);
    EXPECT_NE(layer->getChildByTag(GunChooseLayer::kArrowFirstMap), nullptr);
}

TEST_F(WeaponScreensTest, GuideWithTheFirstGunOwnedPointsStraightAtNext)
{
    GameData::sharedGameData()->setPlayerGuide(true);
    // Owning gun 2000 before the screen opens skips the gun steps, so the gun tab stays off and
    // the arrow to the next button is there at once.
    gun(2000)->setWhetherOpen(1);
    GunChooseLayer* layer = openWeaponSelection();
    engine::Node* arrow = layer->getChildByTag(GunChooseLayer::kArrowNext);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getPosition(), engine::Vec2(680, 40));
    EXPECT_TRUE(find(layer->getRoot(), "xiayibubutton")->isTouchEnabled());
    EXPECT_FALSE(find(layer->getRoot(), "gun")->isTouchEnabled());
    EXPECT_TRUE(find(layer->getRoot(), "map_00")->isTouchEnabled());
}
