/*
 * Drives the challenge screen from the list through selection to the screen that follows. A tap on
 * a row moves the golden frame and stores the map and stage in GameData; Next then reads that
 * choice and goes either straight to the battle or to weapon selection. The fixture swaps the
 * battle for an empty scene, so entering it shows in the game manager's state instead of in a
 * screen kind. Home closes the list with an animation before character selection opens.
 */
#include "MenusMoreTestEnvironment.h"

#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "menus/ChallengeScene.h"
#include "menus/ScreenNotice.h"
#include "menus/PeopleChooseLayer.h"

#include <gtest/gtest.h>

namespace {

using menusmoretest::MenusMoreTest;

class ChallengeSceneTest : public MenusMoreTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first; the character and the battle factory are set on top of what
        // it prepares.
        MenusMoreTest::SetUp();
        GameData::sharedGameData()->setNpcId(1);
        // The battle is someone else's screen; a bare scene stands in for it.
        GameManager::sharedManager()->setBattleSceneFactory([] { return engine::Scene::create(); });
    }

    ChallengeScene* open()
    {
        // The result is null if another screen came up, which is why tests check it before use.
        show(ChallengeScene::scene());
        return screenAs<ChallengeScene>();
    }

    engine::ui::ScrollView* list() const
    {
        return dynamic_cast<engine::ui::ScrollView*>(widget("ScrollView"));
    }

    // The tappable cell of a challenge and the row root holding it.
    engine::ui::Widget* cell(int challengeId, engine::Node** row = nullptr) const
    {
        for (engine::Node* root : list()->getInnerContainer()->getChildren()) {
            auto* found = static_cast<engine::ui::Widget*>(root)->getChildByName("challenge");
            // A cell carries its challenge id as its tag. The optional row output is written only
            // on a match, and an unknown id gives null.
            if (found && found->getTag() == challengeId) {
                if (row) *row = root;
                return found;
            }
        }
        return nullptr;
    }

    static std::string text(engine::ui::Widget* cell, const char* name)
    {
        return cell->getChildByName(name)->getStringValue();
    }
    static bool frameShown(engine::ui::Widget* cell) { return cell->getChildByName("goldenframe")->isVisible(); }
};

TEST_F(ChallengeSceneTest, ListsEveryChallengeWithItsRecordStackedFromTheBottom)
{
    // Set before the screen opens, so that the row's record text is built from it.
    ChallengeDataManager::sharedChallengeDataManager()->getChallengeDataWithId(1)->setResult(42);
    ChallengeScene* scene = open();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getchalId(), -1);
    EXPECT_EQ(dynamic_cast<engine::ui::ImageView*>(widget("player"))->getTextureName(), "model1.png");

    ASSERT_EQ(list()->getInnerContainer()->getChildren().size(), 3u);
    float pitch = 0;
    for (int id = 0; id < 3; ++id) {
        engine::Node* row = nullptr;
        engine::ui::Widget* c = cell(id, &row);
        ASSERT_NE(c, nullptr) << id;
        // A row takes its own height plus a gap of 10, so id 0 lies at 0, id 1 at one pitch and id
        // 2 at two.
        pitch = row->getContentSize().height + 10;
        EXPECT_FLOAT_EQ(row->getPosition().y, pitch * static_cast<float>(id)) << "ascending id from the bottom";
        EXPECT_FALSE(frameShown(c));
        EXPECT_TRUE(c->isTouchEnabled());
    }
    EXPECT_EQ(text(cell(0), "name"), "竞速");
    EXPECT_EQ(text(cell(0), "description"), "限时");
    EXPECT_EQ(text(cell(0), "record"), "无") << "never played";
    EXPECT_EQ(text(cell(1), "record"), "42");
    // The scroll area has to hold all three rows, or the top one could not be reached.
    EXPECT_GE(list()->getInnerContainerSize().height, pitch * 3);
}

TEST_F(ChallengeSceneTest, SelectionMovesTheFrameAndStoresTheStageNextStartsChallengeZeroInTheBattle)
{
    ChallengeScene* scene = open();
    ASSERT_NE(scene, nullptr);
    engine::ui::Widget* next = widget("next");

    EXPECT_FALSE(next->isBright()) << "Next looks off until a challenge is picked";
    // Next looks off but still takes taps: pressing it now leaves the screen in place and shows a
    // notice with the reason.
    tap(next);
    EXPECT_EQ(nextScreenKind(), "none") << "Next without a selection does nothing";
    EXPECT_NE(GameManager::sharedManager()->getPrevState(), GAME_STATE_BATTLE);
    EXPECT_EQ(ScreenNotice::shownOn(scene), ChallengeScene::kPickAChallenge) << "but says why";

    tap(cell(1));
    EXPECT_TRUE(next->isBright());
    EXPECT_TRUE(frameShown(cell(1)));
    // The second pick shows that the frame leaves the old cell and that the later choice is the
    // one stored.
    tap(cell(0));
    EXPECT_FALSE(frameShown(cell(1))) << "one frame at a time";
    EXPECT_TRUE(frameShown(cell(0)));
    EXPECT_EQ(scene->getSelectedCell(), cell(0));
    EXPECT_EQ(scene->getchalId(), 0);
    GameData* data = GameData::sharedGameData();
    // Challenge 0 has its own map, 600, with stage 601. Both are stored on selection, before Next
    // is tapped.
    EXPECT_EQ(data->getMapId(), 600);
    EXPECT_EQ(data->getLayerId(), 601);
    EXPECT_TRUE(logged("STAGE ID IS 601"));

    // No weapon selection in between: challenge 0 enters the battle state at once, and the
    // challenge id is stored on this tap.
    tap(next);
    EXPECT_EQ(GameManager::sharedManager()->getPrevState(), GAME_STATE_BATTLE);
    EXPECT_EQ(data->getChallengeId(), 0);
    EXPECT_TRUE(logged("CHAN ID IS 0"));
}

TEST_F(ChallengeSceneTest, ChallengesOneAndTwoGoThroughWeaponSelection)
{
    for (int id : {1, 2}) {
        SCOPED_TRACE(id);
        // Each round opens a new screen, as the previous one has already moved on to weapon
        // selection.
        open();
        tap(cell(id));
        tap(widget("next"));
        EXPECT_EQ(nextScreenKind(), "GunChooseLayer");
        EXPECT_EQ(GameData::sharedGameData()->getChallengeId(), id);
        EXPECT_NE(GameManager::sharedManager()->getPrevState(), GAME_STATE_BATTLE);
        // The stages run crosswise to the ids: challenge 1 plays 102 and challenge 2 plays 101.
        EXPECT_EQ(GameData::sharedGameData()->getLayerId(), id == 1 ? 102 : 101);
    }
}

TEST_F(ChallengeSceneTest, HomePlaysTheCloseAnimationIgnoresTapsThenOpensCharacterSelection)
{
    ChallengeScene* scene = open();
    ASSERT_NE(scene, nullptr);
    tap(widget("HomeButton"));
    host->runFrames(1);
    EXPECT_TRUE(scene->isMoving());
    // A tap during the closing animation must leave the selection at -1, its value when nothing is
    // picked.
    tap(cell(2));
    EXPECT_EQ(scene->getchalId(), -1) << "rows are inert while the list closes";
    EXPECT_EQ(nextScreenKind(), "none");

    // 0.5 s is 30 frames at 60 per second; the tolerance of 2 covers the frame that has already
    // run.
    EXPECT_NEAR(framesUntilSceneChange(60), 30, 2) << "0.5 s after the tap";
    auto* people = dynamic_cast<PeopleChooseLayer*>(newScreen());
    ASSERT_NE(people, nullptr);
    EXPECT_EQ(people->getMyFlag(), 1);
}

} // namespace
