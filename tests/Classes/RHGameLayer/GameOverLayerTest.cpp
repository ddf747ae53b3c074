/*
 * Follows the game over screen through wins, losses and network battles: what gets saved,
 * unlocked, paid and drawn, and when a touch may leave. The fixture's finish() fills the shared
 * GameData, notes the coins, builds the scene and shows it. The rank, tallies and skulls appear
 * one after another, so the tests advance time with runSeconds() before they look. The layout test
 * then turns the pictures and captions into world rectangles with screenBox() and compares them
 * pairwise with overlap().
 */
#include "RHGameLayer/GameOverLayer.h"

#include "ResultScreenTestEnvironment.h"
#include "app/GameManager.h"
#include "data/Character.h"
#include "data/MapData.h"
#include "data/MapDataManager.h"
#include "data/PlayerDataManager.h"
#include "data/StageData.h"
#include "engine/nodes/Armature.h"
#include "engine/nodes/ArmatureAnimation.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Widget.h"
#include "RHGameLayer/Number.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

class GameOverLayerTest : public resulttest::ResultScreenTest {
protected:
    // A story battle on the stage, with statistics worth the middle band
    // (6 + 2 - 2 = 6 → 30 coins) and two lives lost.
    GameOverLayer* finish(int state, int mapId, int stageId, int kills, int mode = 1, int deaths = 2)
    {
        GameData* data = GameData::sharedGameData();
        data->setSelectGameModel(mode);
        data->setMapId(mapId);
        data->setLayerId(stageId);
        data->setHasCast(1);
        data->setHasGunBullet(1);
        data->setThreeSkill(0);
        data->setNoDeath(0);
        data->setNoHit(0);
        data->setBeHit(0);
        data->setDeathTime(deaths);
        // Read before the scene is built, so a payment made at any later point shows up as a
        // difference from this value.
        coinsBefore = data->getCoin();
        engine::Scene* scene = GameOverLayer::scene(state, mapId, stageId, kills);
        show(scene);
        return dynamic_cast<GameOverLayer*>(screen());
    }

    StageData* stage(int mapId, int stageId) const
    {
        return MapDataManager::shareMapDataManager()->getStageDataWithMapIdAndLayerId(mapId, stageId);
    }

    int coinsBefore = 0;
};

TEST_F(GameOverLayerTest, WinSavesOpensNextStagePaysAndShowsTallies)
{
    GameOverLayer* layer = finish(GAME_STATE_VICTORY, 100, 102, 8);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getMapId(), 100);
    EXPECT_EQ(layer->getStageId(), 102);
    EXPECT_EQ(stage(100, 102)->getIsClear(), 1);
    EXPECT_EQ(stage(100, 103)->getIsLock(), 0);
    EXPECT_NE(std::find(analytics.begin(), analytics.end(), "levelFinish 102"), analytics.end());
    EXPECT_TRUE(hasLabel(layer, "触摸屏幕继续"));
    EXPECT_EQ(layer->getTallies()->count(), 0u);  // the rank and tallies come after half a second

    // This passes the half second after which the rank and tallies appear. One tally is expected
    // for each of the 8 kills, and the 30 coins are paid by now.
    runSeconds(0.6f);
    EXPECT_EQ(GameData::sharedGameData()->getCoin(), coinsBefore + 30);
    ASSERT_NE(layer->getRankArmature(), nullptr);
    EXPECT_EQ(layer->getRankArmature()->getAnimation()->getCurrentMovementIndex(), 1);
    EXPECT_EQ(layer->getTallies()->count(), 8u);
    ASSERT_NE(layer->getBackground(), nullptr);

    // Skulls (two lives lost) follow once the eight tallies had their turn.
    const std::size_t before = layer->getChildrenCount();
    // Eight tallies at 0.4 s each take 3.2 s. The child count was taken with the tallies already
    // present, so it must grow by exactly the two skulls.
    runSeconds(8 * 0.4f);
    EXPECT_EQ(layer->getChildrenCount(), before + 2);

    touchScreen();
    // Leaving is seen through the game manager: its previous state becomes
    // GAME_STATE_WEAPON_SELECT once the touch is accepted.
    EXPECT_EQ(GameManager::sharedManager()->getPrevState(), GAME_STATE_WEAPON_SELECT);
}

TEST_F(GameOverLayerTest, WinOnAMapsLastStageOpensTheNextMapAndItsCharacters)
{
    Character* role = PlayerDataManager::sharedPlayerDataManager()->getPlayerDataWithID(1);
    ASSERT_NE(role, nullptr);
    // The flag is forced to 1 first; otherwise the check for 0 at the end could pass without the
    // win having changed anything.
    role->setWhetherOpen(1);
    finish(GAME_STATE_VICTORY, 100, 104, 1);
    EXPECT_EQ(stage(200, 201)->getIsLock(), 0);
    EXPECT_EQ(MapDataManager::shareMapDataManager()->getMapDataWithMapId(200)->getIsLock(), 0);
    EXPECT_EQ(role->getWhetherOpen(), 0);
}

// After stage 202 of map 200 the continue hint is missing, so the end of the sequence shows only
// in touch being enabled: off at first, on after 1.6 s.
TEST_F(GameOverLayerTest, WinOnTheLastStageWaitsForTheSequenceWithoutHint)
{
    GameOverLayer* layer = finish(GAME_STATE_VICTORY, 200, 202, 0);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(stage(200, 202)->getIsClear(), 1);
    EXPECT_FALSE(hasLabel(layer, "触摸屏幕继续"));
    EXPECT_FALSE(layer->isTouchEnabled()) << "the rank and coins are still to come";
    runSeconds(1.6f);
    EXPECT_TRUE(layer->isTouchEnabled());
}

// Touches fall at 0 s, 1.0 s and 1.6 s. The first two must be ignored and the third must leave,
// whether the battle was won, was won on the last stage or was lost.
TEST_F(GameOverLayerTest, TouchesDuringTheSequenceAreIgnoredAndLeaveAfterIt)
{
    const struct {
        const char* what;
        int state;
        int mapId;
        int stageId;
    } cases[] = {{"won", GAME_STATE_VICTORY, 100, 102},
                 {"won, last stage of all", GAME_STATE_VICTORY, 200, 202},
                 {"lost", GAME_STATE_DEFEAT, 100, 102}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The preceding case ends with the previous state at GAME_STATE_WEAPON_SELECT; without
        // this reset the mid-sequence check would fail on that leftover value.
        GameManager::sharedManager()->resetForTesting();
        finish(c.state, c.mapId, c.stageId, 3);
        touchScreen();
        runSeconds(1.0f);
        touchScreen();
        EXPECT_NE(GameManager::sharedManager()->getPrevState(), GAME_STATE_WEAPON_SELECT) << "left mid-sequence";
        runSeconds(0.6f);
        touchScreen();
        EXPECT_EQ(GameManager::sharedManager()->getPrevState(), GAME_STATE_WEAPON_SELECT);
    }
}

// The world rectangle a node covers on the screen.
engine::Rect screenBox(engine::Node* node)
{
    // Two opposite corners go through the node's world transform, and min and fabs put them in
    // order, so a mirrored node still gives a positive size. For a rotated node this is only the
    // box spanned by those two corners, not its full bounds.
    const engine::Size size = node->getContentSize();
    const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

bool overlap(const engine::Rect& a, const engine::Rect& b)
{
    // Rectangles that share an edge, or intrude by no more than this, do not count as overlapping.
    // If a ends at x = 10 and b begins there, 10 + 0.01 < 10 is false and the result is false.
    constexpr float kTouching = 0.01f;
    return a.getMinX() + kTouching < b.getMaxX() && b.getMinX() + kTouching < a.getMaxX() &&
           a.getMinY() + kTouching < b.getMaxY() && b.getMinY() + kTouching < a.getMaxY();
}

TEST_F(GameOverLayerTest, TalliesSkullsCaptionsAndCoinsNeverOverlap)
{
    // From an empty stage to more enemies than any stage of the catalogue
    // has, with every number of lives that can be lost.
    const struct {
        int kills;
        int deaths;
    } cases[] = {{0, 0}, {1, 3}, {6, 3}, {7, 0}, {12, 2}, {13, 3}, {18, 3}, {19, 1}, {40, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kills) + " kills, " + std::to_string(c.deaths) + " deaths");
        GameOverLayer* layer = finish(GAME_STATE_VICTORY, 100, 102, c.kills, 1, c.deaths);
        ASSERT_NE(layer, nullptr);
        // Waits for the whole sequence: 0.4 s per tally, 0.3 s per skull and one second to spare.
        // For 6 kills and 3 deaths that is 2.4 + 0.9 + 1.0 = 4.3 s.
        runSeconds(c.kills * 0.4f + c.deaths * 0.3f + 1.0f);

        std::vector<std::pair<std::string, engine::Rect>> boxes;
        int tallies = 0;
        int skulls = 0;
        for (engine::Node* child : layer->getChildren()) {
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) {
                const std::string picture = sprite->getPictureName();
                if (picture == "bazi_04.png") ++tallies;
                if (picture == "kulou_02.png") ++skulls;
                // rfind with position 0 tests for a prefix, so every picture of the two families
                // gets a box, while the counters above accept one exact name each. The running
                // number keeps boxes of the same picture apart in failure messages.
                if (picture.rfind("bazi", 0) == 0 || picture.rfind("kulou", 0) == 0)
                    boxes.emplace_back(picture + " #" + std::to_string(boxes.size()), screenBox(sprite));
            }
            if (auto* coins = dynamic_cast<Number*>(child)) {
                // The digits of one number overlap by design; the number as a
                // whole must keep clear of the rest.
                engine::Rect digits;
                // Keeps the default rectangle out of the union: the first visible glyph sets the
                // box and later ones widen it. A number with no visible glyph adds no box.
                bool any = false;
                for (int i = 0; i < 33; ++i) {
                    engine::Sprite* glyph = coins->getGlyph(i);
                    if (!glyph || !glyph->isVisible()) continue;
                    digits = any ? digits.unionWithRect(screenBox(glyph)) : screenBox(glyph);
                    any = true;
                }
                if (any) boxes.emplace_back("coin number", digits);
            }
        }
        // The counts come first because a tally or skull that was never drawn cannot overlap
        // anything, and the pairwise check would pass without noticing.
        EXPECT_EQ(tallies, c.kills);
        EXPECT_EQ(skulls, c.deaths);
        for (const char* name : {"killCaption", "deathCaption", "coinCaption", "coinIcon", "rankCaption"}) {
            engine::ui::Widget* widget = engine::ui::Widget::seekByName(layer, name);
            ASSERT_NE(widget, nullptr) << name;
            boxes.emplace_back(name, screenBox(widget));
        }
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            // Starting at i + 1 compares each pair once and never a box with itself.
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                EXPECT_FALSE(overlap(boxes[i].second, boxes[j].second)) << boxes[i].first << " on " << boxes[j].first;
            }
        }
    }
}

TEST_F(GameOverLayerTest, LossSavesAndPaysNothing)
{
    GameOverLayer* layer = finish(GAME_STATE_DEFEAT, 100, 102, 8);
    ASSERT_NE(layer, nullptr);
    // Well past the 0.6 s after which a win has paid its coins, so a late payment, rank or tally
    // would be caught too.
    runSeconds(2.0f);
    EXPECT_EQ(stage(100, 102)->getIsClear(), 0);
    EXPECT_EQ(stage(100, 103)->getIsLock(), 1);
    EXPECT_EQ(GameData::sharedGameData()->getCoin(), coinsBefore);
    EXPECT_EQ(layer->getTallies()->count(), 0u);
    EXPECT_EQ(layer->getRankArmature(), nullptr);
    EXPECT_NE(std::find(analytics.begin(), analytics.end(), "levelFail 102"), analytics.end());
    EXPECT_TRUE(hasLabel(layer, "触摸屏幕继续"));
}

TEST_F(GameOverLayerTest, NetworkBattleGivesTheStageItsOwnQueueBackAndSavesNothing)
{
    GameData* data = GameData::sharedGameData();
    data->setPreEnemyStr("5|0,5|0");
    data->setpreFreshType(1);
    data->setPreBatchNumber(4);
    // Stands for the queue used during the network battle. It differs from the one stored in
    // GameData, so finding "5|0,5|0" afterwards proves that the stage was given its own queue
    // back.
    stage(100, 102)->setEnemyIdStr("9|9");
    finish(GAME_STATE_VICTORY, 100, 102, 2, 2);
    EXPECT_EQ(stage(100, 102)->getEnemyIdStr(), "5|0,5|0");
    EXPECT_EQ(stage(100, 102)->getReFreshType(), 1);
    EXPECT_EQ(stage(100, 102)->getBatchNum(), 4);
    EXPECT_EQ(stage(100, 102)->getIsClear(), 0);
    EXPECT_EQ(data->getCoin(), coinsBefore + 30) << "the rank is still paid";
}

// The name is built from the map's hundreds and the stage's place within the map: stage 304 of map
// 300 gives stage3_4.jpg. Map 600 and a fifth stage, 105, have no picture and give an empty name.
TEST(GameOverLayerPictureTest, StagePictureByMapAndPosition)
{
    EXPECT_EQ(GameOverLayer::backgroundFileFor(100, 101), "stage1_1.jpg");
    EXPECT_EQ(GameOverLayer::backgroundFileFor(300, 304), "stage3_4.jpg");
    EXPECT_EQ(GameOverLayer::backgroundFileFor(600, 601), "");
    EXPECT_EQ(GameOverLayer::backgroundFileFor(100, 105), "");
}

} // namespace
