/*
 * Loads layouts through the shared UIReader and checks the resulting trees: widget kinds,
 * properties, pictures, lookup by name, path and tag, error reports and the animation that comes
 * with a layout. Trees fetched with the fixture's load are attached to the layer, while those
 * taken from widgetFromFile stay unattached. The reader's cache and the action manager are shared
 * between tests, and the fixture's TearDown empties both, so counts and lookups here start fresh.
 */
#include "UiFixture.h"

#include "engine/ui/AtlasLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"
#include "engine/ui/WidgetDescriber.h"

#include <nlohmann/json.hpp>

using namespace engine;
using namespace engine::ui;
using uitest::UiFixture;

using UIReaderTest = UiFixture;

TEST_F(UIReaderTest, EveryLoadGivesANewTreeFromOneParse)
{
    Widget* first = UIReader::shared().widgetFromFile("ui/menu.json");
    Widget* second = UIReader::shared().widgetFromFile("ui/menu.json");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    // Two loads leave one cache entry, so the second tree was built from the file already parsed.
    EXPECT_EQ(UIReader::shared().cachedFileCount(), 1u);

    auto* label = dynamic_cast<Label*>(first->seekByName("caption"));
    ASSERT_TRUE(label);
    // The change goes into the first tree only; the second must still show the file's text, which
    // proves that the trees share no label.
    label->setText("changed");
    EXPECT_EQ(dynamic_cast<Label*>(second->seekByName("caption"))->getStringValue(), "下一步");
}

TEST_F(UIReaderTest, FindsWidgetsByNameAnywhereAndByPathOfDirectChildren)
{
    Widget* root = load("ui/menu.json");
    Widget* next = root->seekByName("nextbutton");
    ASSERT_TRUE(dynamic_cast<Button*>(next));
    // The path starts below the widget it is asked on, so the root's own name is not part of it.
    EXPECT_EQ(root->seekByPath("background/DisplayArea/nextbutton"), next);
    EXPECT_EQ(layer->getWidgetByName("nextbutton"), next);
    // A path names direct children only.
    EXPECT_EQ(root->seekByPath("background/nextbutton"), nullptr);
    EXPECT_EQ(root->seekByPath("background/DisplayArea/missing"), nullptr);
    EXPECT_EQ(root->seekByName("missing"), nullptr);
    // Scroll view children live in its inner container but are found through the view.
    EXPECT_TRUE(root->seekByPath("background/ScrollView/cell"));
    EXPECT_TRUE(root->seekByPath("background/PageView/page2"));

    EXPECT_EQ(next->getTag(), 3);
    // The tag is looked up on the direct parent, DisplayArea, and gives the same widget as the
    // search by name.
    EXPECT_EQ(root->seekByName("DisplayArea")->getChildByTag(3), next);
    // The game adds its own nodes to widgets and finds them again by tag.
    Node* effect = Node::create();
    next->addChild(effect, 100, 999);
    // The effect is a plain Node and not a widget, so the tag lookup has to cover both. The other
    // two arguments of addChild were z-order 100 and tag 999.
    EXPECT_EQ(next->getChildByTag(999), effect);
    EXPECT_EQ(effect->getZOrder(), 100);
}

TEST_F(UIReaderTest, AppliesTheFilesPropertiesAndPictures)
{
    Widget* root = load("ui/menu.json");
    Widget* next = root->seekByName("nextbutton");
    EXPECT_EQ(next->getPosition(), Vec2(300, 50));
    EXPECT_EQ(next->getContentSize(), Size(100, 40));
    EXPECT_EQ(next->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(root->seekByName("DisplayArea")->getAnchorPoint(), Vec2(0, 0));
    EXPECT_FALSE(root->seekByName("hidden")->isVisible());
    EXPECT_FALSE(root->seekByName("untouchable")->isTouchEnabled());
    EXPECT_EQ(root->seekByName("overlapTop")->getZOrder(), 2);

    auto* label = dynamic_cast<Label*>(root->seekByName("caption"));
    EXPECT_FLOAT_EQ(label->getFontSize(), 18);
    label->setFontSize(24);
    EXPECT_FLOAT_EQ(label->getFontSize(), 24);
    // The size must still be real after the font change, since the text is measured again at the
    // new size.
    EXPECT_GT(label->getContentSize().width, 0);

    // "pic.png" sits beside the layout: the image takes the picture's size.
    auto* picture = dynamic_cast<ImageView*>(root->seekByName("picture"));
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->hasTexture());
    EXPECT_EQ(picture->getTextureName(), "ui/pic.png");
    EXPECT_EQ(picture->getContentSize(), Size(24, 16));

    auto* scroll = dynamic_cast<ScrollView*>(root->seekByName("ScrollView"));
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(200, 600));
    // The y position is the view's height minus the content's, 200 - 600 = -400, which lines up
    // their top edges.
    EXPECT_EQ(scroll->getInnerContainer()->getPositionY(), -400);  // showing the top

    auto* field = dynamic_cast<TextField*>(root->seekByName("TextField"));
    // The limit counts characters, not bytes, so four Chinese characters fit although they take
    // twelve bytes in UTF-8.
    EXPECT_EQ(field->getMaxLength(), 4);
    EXPECT_EQ(field->getPlaceHolder(), "名字");
}

TEST_F(UIReaderTest, MissingOrBadFilesGiveNullWithALogLine)
{
    EXPECT_EQ(UIReader::shared().widgetFromFile("ui/nothing.json"), nullptr);
    ASSERT_FALSE(logLines.empty());
    // Only the last line has to name the missing file, so other lines may come before it. The
    // broken layout below must give exactly one.
    EXPECT_NE(logLines.back().find("nothing.json"), std::string::npos);

    logLines.clear();
    EXPECT_EQ(UIReader::shared().widgetFromFile("ui/broken.json"), nullptr);
    ASSERT_EQ(logLines.size(), 1u);
    // The message holds the file, the JSON path to the bad value and the value itself. Here the
    // path leads to the kind of the root's first child, so an author can find the spot in a large
    // layout.
    EXPECT_NE(logLines[0].find("layout ui/broken.json: /root/children/0/kind: unknown widget kind \"slider\""),
              std::string::npos)
        << logLines[0];
}

TEST_F(UIReaderTest, AMissingPictureLeavesTheWidgetEmptyAndTheTreeBuilt)
{
    Widget* root = UIReader::shared().widgetFromFile("ui/screen.json");
    ASSERT_TRUE(root);
    auto* icon = dynamic_cast<ImageView*>(root->seekByName("ImageView_151"));
    ASSERT_TRUE(icon);
    // A missing picture is logged but is no reason to give up the layout, unlike an unknown widget
    // kind, which makes the whole load return null.
    EXPECT_FALSE(icon->hasTexture());
    EXPECT_FALSE(logLines.empty());
}

TEST_F(UIReaderTest, WidgetsDescribeThemselvesForTheTreeDump)
{
    Widget* root = load("ui/menu.json");
    nlohmann::json label;
    describeWidget(*root->seekByName("caption"), label);
    EXPECT_EQ(label["name"], "caption");
    EXPECT_EQ(label["text"], "下一步");
    EXPECT_STREQ(root->seekByName("caption")->getKindName(), "label");

    // A byte cut through a character still dumps as valid text.
    dynamic_cast<Label*>(root->seekByName("caption"))->setText(std::string("下一步").substr(0, 4));
    nlohmann::json cut;
    describeWidget(*root->seekByName("caption"), cut);
    // These characters take three bytes each in UTF-8, so the four bytes kept are the first
    // character and one byte of the second. The description drops the incomplete rest.
    EXPECT_EQ(cut["text"], "下");
    // The JSON library's dump throws on invalid UTF-8 by default, so one stray byte would
    // otherwise lose the whole tree dump.
    EXPECT_NO_THROW(cut.dump());

    nlohmann::json plain;
    // A scene is a node but not a widget, so the call adds nothing and the value stays null.
    describeWidget(*scene, plain);
    EXPECT_TRUE(plain.is_null());
}

// A layout written by hand from docs/formats/ui-layout.md alone: every widget
// kind, pictures from a file outside the layout's folder and from a listed
// sheet, and an animation.
TEST_F(UIReaderTest, AHandWrittenLayoutLoadsAsDocumented)
{
    Widget* root = load("handmade/shop.json");
    ASSERT_TRUE(root);
    // The message after the check is evaluated only on failure, when logLines has at least one
    // entry for front to return.
    EXPECT_TRUE(logLines.empty()) << logLines.front();

    auto* logo = dynamic_cast<ImageView*>(root->seekByName("logo"));
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->getTextureName(), "ui/pic.png");
    EXPECT_EQ(logo->getContentSize(), Size(24, 16));
    EXPECT_EQ(logo->getAnchorPoint(), Vec2(0.5f, 0.5f));
    auto* coin = dynamic_cast<ImageView*>(root->seekByName("coin"));
    ASSERT_TRUE(coin && coin->hasTexture());
    EXPECT_EQ(coin->getContentSize(), Size(8, 8));
    // Scale is kept apart from the content size, which stays 8 × 8 although the coin is drawn 16 ×
    // 4.
    EXPECT_FLOAT_EQ(coin->getScaleX(), 2);
    EXPECT_FLOAT_EQ(coin->getScaleY(), 0.5f);

    auto* title = dynamic_cast<Label*>(root->seekByName("title"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getStringValue(), "商店");
    EXPECT_FLOAT_EQ(title->getFontSize(), 24);
    EXPECT_EQ(title->getColor(), Color3B(255, 204, 0));
    EXPECT_EQ(dynamic_cast<AtlasLabel*>(root->seekByName("coins"))->getStringValue(), "120");

    auto* buy = dynamic_cast<Button*>(root->getChildByTag(7));
    ASSERT_TRUE(buy);
    EXPECT_EQ(buy->getName(), "buy");
    EXPECT_EQ(buy->getZOrder(), 3);
    EXPECT_EQ(buy->getContentSize(), Size(120, 48));
    EXPECT_EQ(buy->getTitleText(), "购买");
    EXPECT_EQ(buy->getOpacity(), 200);
    EXPECT_FLOAT_EQ(buy->getRotation(), 15);
    EXPECT_TRUE(buy->isTouchEnabled());

    EXPECT_TRUE(dynamic_cast<CheckBox*>(root->seekByName("sound"))->getSelectedState());
    auto* hp = dynamic_cast<LoadingBar*>(root->seekByName("hp"));
    ASSERT_TRUE(hp);
    EXPECT_FLOAT_EQ(hp->getPercent(), 40);
    EXPECT_EQ(hp->getDirection(), BarDirection::RightToLeft);
    auto* field = dynamic_cast<TextField*>(root->seekByName("name"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->getMaxLength(), 3);
    // The touch size is a value of its own and may be larger than the field's box, which makes a
    // small field easier to hit.
    EXPECT_EQ(field->getTouchSize(), Size(350, 40));

    // Text reads and writes the same way whichever text kind the file chose.
    for (const char* name : {"title", "coins", "name"}) {
        Widget* text = root->seekByName(name);
        // The call goes through the Widget base, so callers need not know the text kind. The value
        // suits all three: it is digits for the atlas label and within the field's limit of three
        // characters.
        text->setText("42");
        EXPECT_EQ(text->getStringValue(), "42") << name;
    }
    title->setText("商店");
    logLines.clear();
    root->seekByName("list")->setText("x");
    // A scroll view has no text: setting it logs one line and changes nothing, and reading it
    // gives an empty string.
    EXPECT_EQ(logLines.size(), 1u);
    EXPECT_EQ(root->seekByName("list")->getStringValue(), "");

    auto* list = dynamic_cast<ScrollView*>(root->seekByName("list"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getDirection(), ScrollDirection::Vertical);
    EXPECT_EQ(list->getInnerContainerSize(), Size(300, 400));
    // The content is 400 high and the view 150, so the top position is 150 - 400 = -250.
    EXPECT_EQ(list->getInnerContainer()->getPositionY(), -250);  // scrolled to the top
    EXPECT_TRUE(root->seekByPath("list/item"));
    auto* pages = dynamic_cast<PageView*>(root->seekByName("pages"));
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->getPageCount(), 2u);
    EXPECT_EQ(pages->getCurPageIndex(), 0u);
    EXPECT_TRUE(root->seekByPath("pages/p2/deep"));

    // The animation: the title slides down and warms up, the button shows at frame 10.
    ASSERT_TRUE(ActionManagerEx::shared().playActionByName("handmade/shop.json", "popin"));
    // Actions are found by layout file and action name together, and an unknown name gives null.
    EXPECT_EQ(ActionManagerEx::shared().getActionByName("handmade/shop.json", "popout"), nullptr);
    // The first frame starts the action and leaves the title at its starting place; the frames
    // after it move the title on.
    frames(1);
    EXPECT_EQ(title->getPosition(), Vec2(400, 520));
    EXPECT_FALSE(buy->isVisible());
    frames(15);
    // Fifteen frames later the title is halfway, (520 + 450) / 2 = 485, and its green is at 102,
    // half of the final 204. The tolerances absorb rounding in the frame times.
    EXPECT_NEAR(title->getPositionY(), 485, 0.5);
    EXPECT_NEAR(title->getColor().g, 102, 1);
    EXPECT_TRUE(buy->isVisible());
    // These frames run past the end of the animation, so the final values can be compared exactly.
    frames(20);
    EXPECT_EQ(title->getPosition(), Vec2(400, 450));
    EXPECT_EQ(title->getColor(), Color3B(255, 204, 0));
}
