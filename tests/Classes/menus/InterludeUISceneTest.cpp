/*
 * Checks the prologue, which types out a text from a plist and then opens character selection.
 * Each test writes its text first, opens the prologue with openPrologue, runs frames and reads the
 * label. The typing advances by bytes, three per tick, which is one Chinese character in UTF-8, so
 * the texts are chosen by their byte length.
 */
#include "MenusHubTestEnvironment.h"

#include "menus/InterludeUIScene.h"
#include "menus/PeopleChooseLayer.h"

using hubtest::HubTest;

namespace {

class InterludeTest : public HubTest {
protected:
    // The text goes into the XML unescaped, so it must not contain characters such as & or <.
    void writeText(const std::string& text)
    {
        datatest::writeBytes(resourceDir + "action/Interlude.plist",
                             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                             "<key>interlude</key><string>" + text + "</string>\n</dict>\n</plist>\n");
    }

    InterludeUIScene* openPrologue()
    {
        launch();
        // Drops the sounds of the launch, so the effect counts cover the prologue alone.
        audio->clearCalls();
        engine::Director::shared().replaceScene(InterludeUIScene::scene());
        host->runFrames(1);
        return dynamic_cast<InterludeUIScene*>(screen());
    }

    std::string shownText() const
    {
        engine::ui::Widget* label = find(screen(), "plotArea");
        return label ? label->getStringValue() : "(none)";
    }
};

} // namespace

TEST_F(InterludeTest, TheTextTypesOutACharacterATickAndCharacterSelectionFollows)
{
    writeText("末日来临");  // four characters, twelve bytes
    InterludeUIScene* prologue = openPrologue();
    ASSERT_NE(prologue, nullptr);
    EXPECT_EQ(effectCalls("playEffect daziji.mp3 loop"), 1);

    std::vector<std::string> shown;
    // A tick is six frames. The fifth finds nothing left to type and starts the pause.
    for (int tick = 0; tick < 5; ++tick) {
        host->runFrames(6);
        shown.push_back(shownText());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"末", "末日", "末日来", "末日来临", "末日来临"}));
    EXPECT_EQ(effectCalls("stopAllEffects"), 1) << "the typewriter stops once the text is complete";

    // The pause runs from frame 30 to 90: this stops at 85, the next run at 95.
    host->runFrames(55);
    EXPECT_EQ(screenKind(), "InterludeUIScene") << "a one-second pause follows the text";
    host->runFrames(10);
    auto* people = dynamic_cast<PeopleChooseLayer*>(screen());
    ASSERT_NE(people, nullptr);
    EXPECT_EQ(people->getMyFlag(), 1);
    EXPECT_EQ(effectCalls("stopAllEffects"), 1);
}

TEST_F(InterludeTest, TextsThatAreNotWholeStepsAreShownToTheirLastByte)
{
    writeText("OK末日");  // eight bytes: the last step would stop two bytes short
    ASSERT_NE(openPrologue(), nullptr);
    // Ticks reach bytes 3, 6 and 8; the fourth adds nothing.
    host->runFrames(6 * 4);
    EXPECT_EQ(shownText(), "OK末日");
}

TEST_F(InterludeTest, AnOverlongTextIsCutAtACharacterBoundary)
{
    std::string text;
    for (int i = 0; i < 400; ++i) text += "尸";  // 1200 bytes
    writeText(text);
    InterludeUIScene* prologue = openPrologue();
    ASSERT_NE(prologue, nullptr);
    // 1023 is 341 characters of three bytes, so none is split.
    EXPECT_EQ(prologue->getText().size(), 1023u);
    EXPECT_EQ(prologue->getText(), text.substr(0, 1023));
    EXPECT_TRUE(logged("only the first 1023 are shown"));
}

TEST_F(InterludeTest, SkippingLeavesAtOnceAndOnlyOnce)
{
    writeText("末日来临");
    ASSERT_NE(openPrologue(), nullptr);
    host->runFrames(30);  // the text is out; the pause has begun
    tap(find(screen(), "tiaoguo"));
    engine::Node* people = screen();
    ASSERT_EQ(screenKind(), "PeopleChooseLayer");
    // Outlasts the 60-frame pause that was running when the player skipped.
    host->runFrames(90);
    EXPECT_EQ(screen(), people) << "the end of the pause builds no second character screen";
}
