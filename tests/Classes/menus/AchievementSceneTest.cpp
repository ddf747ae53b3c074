/*
 * Checks the achievement list as a player would see it: the order of its rows, their texts and
 * finished marks, and the ways out of the screen. Each test opens the screen through open();
 * rows() then reads the widgets back into plain values, sorted by height, so the tests can compare
 * positions and texts without walking the widget tree. Exits are measured in frames until the
 * scene changes.
 */
#include "MenusMoreTestEnvironment.h"

#include "engine/ui/ScrollView.h"
#include "menus/AchievementScene.h"
#include "menus/ModuleChooseLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using menusmoretest::MenusMoreTest;

class AchievementSceneTest : public MenusMoreTest {
protected:
    AchievementScene* open()
    {
        show(AchievementScene::scene());
        return screenAs<AchievementScene>();
    }

    struct Row {
        float y;
        std::string name;
        std::string description;
        bool complete;
        bool unfinished;
    };

    // The rows bottom up.
    std::vector<Row> rows() const
    {
        // Needs the list on screen, so call open() first. The height comes from the row's root,
        // while texts and marks come from the "ImageView" inside it.
        std::vector<Row> out;
        auto* list = dynamic_cast<engine::ui::ScrollView*>(widget("ScrollView"));
        for (engine::Node* root : list->getInnerContainer()->getChildren()) {
            auto* row = static_cast<engine::ui::Widget*>(root)->getChildByName("ImageView");
            out.push_back({root->getPosition().y, row->getChildByName("completiontime")->getStringValue(),
                           row->getChildByName("instructions")->getStringValue(),
                           row->getChildByName("complete_1")->isVisible(), row->getChildByName("unfinished")->isVisible()});
        }
        // Sorting by height makes index 0 the bottom row, whatever order the children were added
        // in.
        std::sort(out.begin(), out.end(), [](const Row& a, const Row& b) { return a.y < b.y; });
        return out;
    }
};

TEST_F(AchievementSceneTest, RowsStackFromTheBottomInListOrderAndShowTheMarkOfTheirRecord)
{
    open();
    std::vector<Row> shown = rows();
    // Stops the test here on a wrong count, as the lines below index three rows.
    ASSERT_EQ(shown.size(), 3u) << "the hidden achievement is not listed";
    // Unfinished ones by descending id, then finished ones.
    EXPECT_EQ(shown[0].name, "百人斩");
    EXPECT_EQ(shown[1].name, "初出茅庐");
    EXPECT_EQ(shown[2].name, "神枪手");
    EXPECT_EQ(shown[1].description, "初出茅庐的描述");
    // The spacing is taken from the first two rows rather than fixed here; the third must then lie
    // at exactly twice that.
    const float pitch = shown[1].y - shown[0].y;
    EXPECT_FLOAT_EQ(shown[0].y, 0);
    EXPECT_GT(pitch, 10);
    EXPECT_FLOAT_EQ(shown[2].y, 2 * pitch);
    EXPECT_FALSE(shown[0].complete);
    EXPECT_TRUE(shown[0].unfinished);
    EXPECT_TRUE(shown[2].complete);
    EXPECT_FALSE(shown[2].unfinished);
    EXPECT_TRUE(dynamic_cast<engine::ui::ScrollView*>(widget("ScrollView"))->isBounceEnabled());

    // Finished the way the battle finishes one; the next visit shows it.
    AchieveDataManager::sharedAchieveDataManager()->getAchieveDataWithId(1001)->setWhetherFinish(1);
    // The line above changes the record in memory, this one stores it. The screen is then opened
    // afresh, and 1001 is expected to move from the middle row to the top.
    AchieveDataManager::sharedAchieveDataManager()->saveAchieveDataWithId(1001, "whetherComplete", 1);
    open();
    shown = rows();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].name, "百人斩");
    EXPECT_EQ(shown[1].name, "神枪手");
    EXPECT_EQ(shown[2].name, "初出茅庐");
    EXPECT_TRUE(shown[2].complete);
    EXPECT_FALSE(shown[2].unfinished);
}

TEST_F(AchievementSceneTest, HomeClosesTheListOnceAndOpensTheHubAfterTheAnimation)
{
    AchievementScene* scene = open();
    ASSERT_NE(scene, nullptr);
    tap(widget("SetButton"));
    // -1 means that no scene change came within the given number of frames.
    EXPECT_EQ(framesUntilSceneChange(5), -1) << "SetButton does nothing visible";
    EXPECT_TRUE(logged("SetButton"));

    tap(widget("HomeButton"));
    host->runFrames(1);
    EXPECT_TRUE(scene->isMoving());
    tap(widget("HomeButton"));  // ignored while moving
    // 0.62 s is about 37 frames at 60 per second, and one has already run, which leaves 36.
    EXPECT_NEAR(framesUntilSceneChange(60), 36, 2) << "0.62 s after the tap";
    EXPECT_EQ(newScreen()->getKindName(), std::string("ModuleChooseLayer"));
    EXPECT_EQ(framesUntilSceneChange(60), -1) << "the second tap asked for no second hub";
}

TEST_F(AchievementSceneTest, BackKeyAsksForTheExitConfirmation)
{
    open();
    // The key must only raise a request on the Java side, where it waits for an answer.
    engine::Director::shared().dispatchBackKey();
    EXPECT_TRUE(javaSide->hasPendingExit());
}

} // namespace
