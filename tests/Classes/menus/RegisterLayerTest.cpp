/*
 * Checks the name panel over the hub: which names it takes, where they are saved, where it leads,
 * and whether the hub gets its buttons back. openOverHub fills hub and panel and so must run
 * before the other helpers are used. A name goes in through the text field and a tap on queren,
 * and the outcome is read from the user manager, the profile file, the notice on the panel and the
 * next screen. A refused or unsaved name must leave the panel open and the old name in place.
 */
#include "MenusMoreTestEnvironment.h"

#include "engine/ui/TextField.h"
#include "menus/ModuleChooseLayer.h"
#include "menus/PeopleChooseLayer.h"
#include "menus/RegisterLayer.h"
#include "menus/ScreenNotice.h"

#include <gtest/gtest.h>

namespace {

using menusmoretest::MenusMoreTest;

class RegisterLayerTest : public MenusMoreTest {
protected:
    void SetUp() override
    {
        MenusMoreTest::SetUp();
        // Needs resourceDir from the base fixture, so it comes second. Without the overwrite
        // option copy_file would throw if the layout were already there.
        std::filesystem::copy_file(std::string(RAVEL_SOURCE_DIR) + "/Resources/welcomescreen_2.json",
                                   resourceDir + "welcomescreen_2.json",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // The hub with its buttons switched off and the panel over it, as the
    // hub opens it.
    void openOverHub()
    {
        show(ModuleChooseLayer::scene());
        hub = screenAs<ModuleChooseLayer>();
        ASSERT_NE(hub, nullptr);
        hub->setChEnbled(false);
        panel = RegisterLayer::create();
        hub->addChild(panel.get(), 10);
        host->runFrames(1);
    }

    bool hubButtonsEnabled() const
    {
        // Starts from the count, so that an empty button list does not pass as all enabled.
        bool all = hub->getButtons()->count() > 0;
        for (engine::Ref* button : *hub->getButtons()) all = all && static_cast<engine::ui::Widget*>(button)->isTouchEnabled();
        return all;
    }
    bool panelShown() const { return panel->getParent() == hub; }
    engine::ui::Widget* panelWidget(const char* name) const { return engine::ui::Widget::seekByName(panel.get(), name); }

    ModuleChooseLayer* hub = nullptr;
    // A reference of its own keeps the panel alive after the hub has dropped it, so panelShown can
    // still ask for its parent.
    engine::RefPtr<RegisterLayer> panel;
};

TEST_F(RegisterLayerTest, NamesOfOneToElevenBytesAreSavedAndLeadToCharacterSelection)
{
    struct Case {
        std::string name;
        bool accepted;
        const char* told;  // the notice of a refused name
    };
    // The limit counts UTF-8 bytes, not characters: three Chinese characters take 9 bytes and
    // pass, a fourth makes 12 and fails. The last two names are short enough and fail for their
    // content alone. The literal with \x01 is split because c and d are hex digits and would
    // otherwise be read as part of the escape.
    const Case cases[] = {
        {"", false, RegisterLayer::kNoName},
        {"abcdefghijk", true, ""},                              // 11 bytes
        {"abcdefghijkl", false, RegisterLayer::kNameTooLong},   // 12 bytes
        {"孤狼王", true, ""},                                   // 9 bytes
        {"孤狼王者", false, RegisterLayer::kNameTooLong},       // 12 bytes
        {"ab\x01" "cd", false, RegisterLayer::kBadCharacter},     // the profile file cannot hold it
        {"ab\xe5\xad", false, RegisterLayer::kBadCharacter},   // half a character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set back in each pass, since an accepted name would otherwise stay and blur the check
        // that a refused one changes nothing.
        UserDataManager::sharedUserManager()->getUserDataWithId(1)->setUserName("0");
        openOverHub();
        auto* field = dynamic_cast<engine::ui::TextField*>(panelWidget("TextField"));
        ASSERT_NE(field, nullptr);
        EXPECT_FLOAT_EQ(field->getTouchSize().width, 350);
        field->setText(c.name);
        tap(panelWidget("queren"));

        const std::string saved = datatest::flatten(writable("playerInfoList.plist"))["1/name"];
        if (c.accepted) {
            EXPECT_EQ(UserDataManager::sharedUserManager()->getUserDataWithId(1)->getUserName(), c.name);
            EXPECT_EQ(saved, c.name);
            EXPECT_FALSE(panelShown());
            EXPECT_TRUE(hubButtonsEnabled());
            auto* people = dynamic_cast<PeopleChooseLayer*>(nextScreen());
            ASSERT_NE(people, nullptr);
            EXPECT_EQ(people->getMySecondFlag(), 1);
        } else {
            EXPECT_EQ(UserDataManager::sharedUserManager()->getUserDataWithId(1)->getUserName(), "0");
            EXPECT_NE(saved, c.name);
            EXPECT_TRUE(panelShown()) << "refused; the panel stays";
            EXPECT_EQ(ScreenNotice::shownOn(panel.get()), c.told) << "and says why";
            EXPECT_EQ(nextScreen(), nullptr);
        }
    }
}

TEST_F(RegisterLayerTest, ANameTheProfileCannotTakeIsNotTakenAsSaved)
{
    UserDataManager::sharedUserManager()->getUserDataWithId(1)->setUserName("0");
    openOverHub();
    // The profile file cannot be written.
    std::filesystem::remove(writable("playerInfoList.plist"));
    // A directory under the file's name makes the write fail whatever rights the user running the
    // tests has.
    std::filesystem::create_directory(writable("playerInfoList.plist"));
    dynamic_cast<engine::ui::TextField*>(panelWidget("TextField"))->setText("孤狼");
    tap(panelWidget("queren"));
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(ScreenNotice::shownOn(panel.get()), RegisterLayer::kNotSaved);
    // The name in memory must not run ahead of the file: after the failed write it is the old one
    // again.
    EXPECT_EQ(UserDataManager::sharedUserManager()->getUserDataWithId(1)->getUserName(), "0");
    EXPECT_EQ(nextScreen(), nullptr);
}

TEST_F(RegisterLayerTest, ShutdownClosesThePanelAndSwitchesTheHubBackOn)
{
    openOverHub();
    ASSERT_FALSE(hubButtonsEnabled());
    const engine::Vec2 rootCorner = panelWidget("root")->convertToWorldSpace(engine::Vec2(0, 0));
    EXPECT_FLOAT_EQ(rootCorner.x, 100);
    EXPECT_FLOAT_EQ(rootCorner.y, 50);
    // Text is typed first so that the test can tell closing from confirming: the name must be
    // dropped.
    dynamic_cast<engine::ui::TextField*>(panelWidget("TextField"))->setText("孤狼");
    tap(panelWidget("shutdown"));
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(hubButtonsEnabled());
    EXPECT_EQ(nextScreen(), nullptr);
    EXPECT_EQ(UserDataManager::sharedUserManager()->getUserDataWithId(1)->getUserName(), "0") << "nothing saved";
    // Gives a delayed screen change time to show up before the hub is checked.
    host->runFrames(2);
    EXPECT_EQ(screenKind(), "ModuleChooseLayer");
}

} // namespace
