/*
 * Drives the hub screen in a launched session: what entering it resets, when the daily reward
 * panel covers it, how the first-run guide narrows it and where its buttons lead. Stored progress,
 * record dates and layout edits are put in place before enterHub(), since the checks look at what
 * the hub made of them on entry. The helpers read the hub's own button array and its direct
 * children, so touch state, look and open panel are judged separately. Tests that are not about
 * the reward store seven days as taken, which keeps the panel from blocking the buttons.
 */
#include "MenusHubTestEnvironment.h"

#include "menus/ArrowEffect.h"
#include "menus/LoginRewardScene.h"
#include "menus/PeopleChooseLayer.h"
#include "menus/RegisterLayer.h"
#include "menus/SettingLayer.h"

#include <nlohmann/json.hpp>

using hubtest::HubTest;

namespace {

// Searches direct children only; null means that no reward is being offered, which several tests
// expect.
LoginRewardScene* rewardPanel(engine::Node* hub)
{
    for (engine::Node* child : hub->getChildren()) {
        if (auto* panel = dynamic_cast<LoginRewardScene*>(child)) return panel;
    }
    return nullptr;
}

// Names come out in the order of the hub's array, and entries that are not widgets are skipped.
// Touch is read apart from the bright look because a button can have one without the other.
std::vector<std::string> touchableButtons(ModuleChooseLayer* hub)
{
    std::vector<std::string> names;
    engine::Array* buttons = hub->getButtons();
    for (std::size_t i = 0; i < buttons->count(); ++i) {
        auto* button = dynamic_cast<engine::ui::Widget*>(buttons->objectAtIndex(i));
        if (button && button->isTouchEnabled()) names.push_back(button->getName());
    }
    return names;
}

// The buttons that do not have the disabled look.
std::vector<std::string> brightButtons(ModuleChooseLayer* hub)
{
    std::vector<std::string> names;
    for (engine::Ref* item : *hub->getButtons()) {
        auto* button = dynamic_cast<engine::ui::Widget*>(item);
        if (button && button->isBright()) names.push_back(button->getName());
    }
    return names;
}

// The order matters: the tests compare whole vectors, so this list has to follow the hub's button
// array and not just hold the same names.
const std::vector<std::string> kAllButtons = {"plotmode",  "challengemode", "networkmode", "achievementbutton",
                                              "setbutton", "aboutbutton",   "sharebutton"};

} // namespace

TEST_F(HubTest, EntryClearsTheSelectionAndTagsTheButtonsByWhatTheyOpen)
{
    // Ship the network button switched off: the hub turns it on.
    const std::string layoutPath = resourceDir + "welcomescreen_2.json";
    // The layout is edited in the session's resource directory and written back before launch(),
    // so the session never sees the button switched on by the file itself.
    nlohmann::json layout = nlohmann::json::parse(datatest::readBytes(layoutPath));
    for (auto& group : layout["root"]["children"]) {
        if (group["name"] == "down") {
            for (auto& widget : group["children"]) {
                if (widget["name"] == "networkmode") widget["touchEnabled"] = false;
            }
        }
    }
    datatest::writeBytes(layoutPath, layout.dump());
    // With all seven days taken no panel opens. An open panel would leave no button touchable and
    // the list checks further down would fail.
    setRewardProgress(7);
    launch();
    GameData* data = GameData::sharedGameData();
    // Each selection gets a value other than -1, so finding -1 after entry proves that the hub
    // cleared it.
    data->setNpcId(3);
    data->setMapId(200);
    data->setLayerId(201);
    data->setChallengeId(1);
    data->setSelectGameModel(1);

    ModuleChooseLayer* hub = enterHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(data->getNpcId(), -1);
    EXPECT_EQ(data->getMapId(), -1);
    EXPECT_EQ(data->getLayerId(), -1);
    EXPECT_EQ(data->getChallengeId(), -1);
    EXPECT_EQ(data->getSelectGameModel(), -1);

    // Listed in array order with the expected tag. Tag and position are not the same:
    // achievementbutton is at index 3 with tag 4, and setbutton at index 4 with tag 3.
    const std::pair<const char*, int> expected[] = {{"plotmode", 0},          {"challengemode", 1}, {"networkmode", 2},
                                                    {"achievementbutton", 4}, {"setbutton", 3},     {"aboutbutton", 5},
                                                    {"sharebutton", 6}};
    ASSERT_EQ(hub->getButtons()->count(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        auto* button = dynamic_cast<engine::ui::Widget*>(hub->getButtons()->objectAtIndex(i));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getName(), expected[i].first);
        EXPECT_EQ(button->getTag(), expected[i].second) << expected[i].first;
    }
    // Finding networkmode in this list shows that the hub overrode the touchEnabled value written
    // into the layout above.
    EXPECT_EQ(touchableButtons(hub), kAllButtons);
    EXPECT_EQ(brightButtons(hub), kAllButtons);
    EXPECT_EQ(effectCalls("UIbackground.mp3"), 1) << "menu music on entry";
    EXPECT_EQ(rewardPanel(hub), nullptr);
}

TEST_F(HubTest, TheDailyRewardPanelOpensOnlyWhenADayIsDue)
{
    struct Case {
        const char* what;
        bool returning;       // "isNewGame" stored
        int taken;            // "getRewardTimes"
        int claimedToday;     // the record dated today, -1 none
        int expectedDay;      // the day offered, -1 no panel
    };
    // Days count from 0, so three taken means days 0 to 2 are done and day 3 is offered. If the
    // record of day 2 carries today's date, the next one has to wait and no panel opens.
    const Case cases[] = {
        {"first run", false, 0, -1, 0},
        {"returning, nothing taken", true, 0, -1, 0},
        {"three taken, the third on another day", true, 3, -1, 3},
        {"three taken, the third today", true, 3, 2, -1},
        {"all seven taken", true, 7, -1, -1},
        {"counter marked finished", true, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::UserDefaults& defaults = engine::UserDefaults::shared();
        if (c.returning) {
            setRewardProgress(c.taken);
        } else {
            // A first run is given a leftover counter of 5. The hub must ignore it, offer day 0
            // and store 0, which is checked at the end of the loop.
            defaults.setBoolForKey(UserDefaultKey::kIsNewGame, false);
            defaults.setIntegerForKey(UserDefaultKey::kGetRewardTimes, 5);
            defaults.flush();
        }
        // Launches only when no session is running yet, and after the settings above have been
        // stored.
        if (!host) launch();
        LoginRewardDataManager* rewards = LoginRewardDataManager::sharedLoginRewardDataManager();
        // Rewrites the date of all seven records for each case, so a claim dated today cannot
        // carry over from the case before. A claimedToday of -1 matches no day and leaves them all
        // in the past.
        for (int day = 0; day < 7; ++day) {
            ASSERT_NE(rewards->getLoginRewardDataWithId(day), nullptr);
            rewards->getLoginRewardDataWithId(day)->setReceiveTime(day == c.claimedToday ? today() : "2000-01-01");
        }

        ModuleChooseLayer* hub = enterHub();
        ASSERT_NE(hub, nullptr);
        LoginRewardScene* panel = rewardPanel(hub);
        if (c.expectedDay < 0) {
            EXPECT_EQ(panel, nullptr);
            EXPECT_EQ(touchableButtons(hub), kAllButtons);
            continue;
        }
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getNowDate(), c.expectedDay);
        EXPECT_TRUE(touchableButtons(hub).empty()) << "the hub waits behind the panel";
        // Entering the hub also marks a first run as a returning one, so this holds for every case
        // that shows a panel.
        EXPECT_TRUE(defaults.getBoolForKey(UserDefaultKey::kIsNewGame, false));
        if (!c.returning) {
            // The fallback of -5 tells a stored 0 from a missing key.
            EXPECT_EQ(defaults.getIntegerForKey(UserDefaultKey::kGetRewardTimes, -5), 0);
        }
    }
}

TEST_F(HubTest, TheGuideLeavesOnlyTheStoryButtonWithItsArrowEvenAfterTheReward)
{
    launch();  // a first run: the reward panel opens over the guide
    ModuleChooseLayer* hub = enterHub(true);
    ASSERT_NE(hub, nullptr);
    auto* arrow = dynamic_cast<ArrowEffect*>(hub->getChildByTag(ModuleChooseLayer::kArrowTag));
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getPosition(), engine::Vec2(200, 100));
    ASSERT_NE(rewardPanel(hub), nullptr);
    EXPECT_TRUE(touchableButtons(hub).empty());
    EXPECT_TRUE(brightButtons(hub).empty()) << "under the panel every button looks off";

    // Claiming closes the panel, and the frames after it give it time to go. The hub must then
    // return to the guide's single button, not to the full set it has outside the guide.
    tap(find(rewardPanel(hub), "lingqu"));
    host->runFrames(60);
    EXPECT_EQ(rewardPanel(hub), nullptr);
    EXPECT_EQ(touchableButtons(hub), std::vector<std::string>{"plotmode"});
    EXPECT_EQ(brightButtons(hub), std::vector<std::string>{"plotmode"}) << "the dead ones look it";

    // A tap on another mode does nothing; the story button leads on.
    tap(find(hub, "challengemode"));
    EXPECT_EQ(screen(), hub);
    engine::RefPtr<ModuleChooseLayer> keep(hub);  // outlives its scene for the check below
    tap(find(hub, "plotmode"));
    EXPECT_EQ(hub->getChildByTag(ModuleChooseLayer::kArrowTag), nullptr);
    EXPECT_EQ(GameData::sharedGameData()->getSelectGameModel(), 1);
    EXPECT_EQ(screenKind(), "InterludeUIScene");
}

TEST_F(HubTest, EachButtonOpensItsScreenOrPanel)
{
    struct Case {
        const char* button;
        const char* userName;
        int mode;            // the game mode stored, -1 none
        const char* screen;  // the new running screen, or "" when a panel opens over the hub
        const char* panel;
    };
    // networkmode appears twice because the user name decides: "0" brings up the registration
    // panel, any real name such as the one here goes straight to the character selection. Mode 2
    // is stored either way.
    const Case cases[] = {
        {"challengemode", "0", 3, "PeopleChooseLayer", ""},
        {"networkmode", "阿风", 2, "PeopleChooseLayer", ""},
        {"networkmode", "0", 2, "", "RegisterLayer"},
        {"setbutton", "0", -1, "", "SettingLayer"},
        {"achievementbutton", "0", -1, "AchievementScene", ""},
        {"aboutbutton", "0", -1, "ShopLayer", ""},
        {"sharebutton", "0", -1, "AboutLayer", ""},
    };
    setRewardProgress(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " with user name " + c.userName);
        // A new hub for each row also sets the stored mode back to -1, so the rows expecting -1
        // are not misled by the mode an earlier row chose.
        ModuleChooseLayer* hub = enterHub();
        ASSERT_NE(hub, nullptr);
        UserDataManager::sharedUserManager()->getUserDataWithId(1)->setUserName(c.userName);
        tap(find(hub, c.button));
        EXPECT_EQ(GameData::sharedGameData()->getSelectGameModel(), c.mode);
        // An empty screen name marks a row whose panel opens over the hub, which then has to stay
        // the running screen.
        if (*c.screen) {
            EXPECT_EQ(screenKind(), c.screen);
            // The cast gives null for the other screens, so the flag is checked only where the
            // character selection opened.
            if (auto* people = dynamic_cast<PeopleChooseLayer*>(screen())) {
                EXPECT_EQ(people->getMySecondFlag(), 1);
            }
            continue;
        }
        ASSERT_EQ(screen(), hub);
        bool found = false;
        for (engine::Node* child : hub->getChildren()) found = found || std::string(child->getKindName()) == c.panel;
        EXPECT_TRUE(found);
        EXPECT_TRUE(touchableButtons(hub).empty());
    }
}
