/*
 * Checks how single widgets behave when driven by calls, touches and typed text: scroll view
 * geometry, page turning, text input and button looks. Scroll views are built in code, the other
 * widgets come from the menu layout. No test here runs a frame, so each result must hold as soon
 * as the call or touch returns. TextInput is shared by the whole program, so the test that sets
 * its handler also clears it.
 */
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"
#include "engine/ui/TextInput.h"

using namespace engine;
using namespace engine::ui;
using uitest::UiFixture;

using WidgetsTest = UiFixture;

TEST_F(WidgetsTest, ScrollViewInnerSizeIsNeverSmallerAndKeepsTheLeadingEdge)
{
    struct Case {
        ScrollDirection direction;
        Size inner;
        Size expectedSize;
        Vec2 expectedPosition;
    };
    // A 200 × 100 view starting with an inner container of its own size.
    const Case cases[] = {
        {ScrollDirection::Vertical, Size(200, 400), Size(200, 400), Vec2(0, -300)},
        {ScrollDirection::Vertical, Size(50, 50), Size(200, 100), Vec2(0, 0)},
        {ScrollDirection::None, Size(200, 300), Size(200, 300), Vec2(0, -200)},
        {ScrollDirection::Horizontal, Size(800, 100), Size(800, 100), Vec2(0, 0)},
    };
    for (const Case& c : cases) {
        ScrollView* view = ScrollView::create();
        view->setDirection(c.direction);
        view->setSize(Size(200, 100));
        view->setInnerContainerSize(c.inner);
        // Each axis is raised to at least the view's size, so 50 × 50 becomes 200 × 100.
        EXPECT_EQ(view->getInnerContainerSize(), c.expectedSize);
        // The leading edge is the top, so y is the view's height minus the content's: 100 - 400 =
        // -300, and 0 when they are equal. In the horizontal case the left edge stays at x 0.
        EXPECT_EQ(view->getInnerContainer()->getPosition(), c.expectedPosition);
    }

    // Growing a scrolled vertical list keeps its top edge where it was.
    ScrollView* list = ScrollView::create();
    list->setSize(Size(200, 100));
    list->setInnerContainerSize(Size(200, 400));
    list->jumpToBottom();
    // The top edge is the position plus the height. At the bottom the position is 0, so the edge
    // is at 400; with a height of 450 the position has to become -50 to keep it there.
    const float top = list->getInnerContainer()->getPositionY() + 400;
    list->setInnerContainerSize(Size(200, 450));
    EXPECT_FLOAT_EQ(list->getInnerContainer()->getPositionY() + 450, top);

    // Children go into the inner container; removing all empties it.
    list->addChild(Button::create());
    list->addChild(Button::create());
    EXPECT_EQ(list->getInnerContainer()->getChildrenCount(), 2u);
    // The one child of the view itself is the inner container, and it must survive
    // removeAllChildren below.
    EXPECT_EQ(list->getChildrenCount(), 1u);
    list->removeAllChildren();
    EXPECT_EQ(list->getInnerContainer()->getChildrenCount(), 0u);
    EXPECT_EQ(list->getChildrenCount(), 1u);
}

TEST_F(WidgetsTest, PageViewTurnsPagesByDragAndReportsEachTurn)
{
    load("ui/menu.json");
    auto* pages = dynamic_cast<PageView*>(layer->getWidgetByName("PageView"));
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->getPageCount(), 3u);
    EXPECT_EQ(pages->getCurPageIndex(), 0u);
    std::vector<std::size_t> turns;
    pages->addEventListener([&](PageView* sender) { turns.push_back(sender->getCurPageIndex()); });

    // The view spans (0, 300)–(200, 400).
    const Vec2 start(150, 350);
    drag({start, start - Vec2(20, 0), start - Vec2(100, 0)});
    // The drag covers 100 of the view's 200 points and turns the page; the next one covers 20 and
    // falls back.
    EXPECT_EQ(pages->getCurPageIndex(), 1u);
    drag({start, start - Vec2(10, 0), start - Vec2(20, 0)});  // too short to turn
    EXPECT_EQ(pages->getCurPageIndex(), 1u);
    drag({start, start - Vec2(20, 0), start - Vec2(120, 0)});
    drag({start, start - Vec2(20, 0), start - Vec2(120, 0)});  // already on the last page
    EXPECT_EQ(pages->getCurPageIndex(), 2u);
    drag({Vec2(20, 350), Vec2(40, 350), Vec2(120, 350)});
    EXPECT_EQ(pages->getCurPageIndex(), 1u);
    // Five drags give three reports: the short one and the one on the last page change nothing and
    // stay silent.
    EXPECT_EQ(turns, (std::vector<std::size_t>{1, 2, 1}));
    // The page in view is the one that is hit.
    EXPECT_TRUE(pages->getPages()[1]->hitTest(start));
}

TEST_F(WidgetsTest, TextFieldOpensInputOnTapAndTakesTypedUtf8UpToItsLength)
{
    load("ui/menu.json");
    auto* field = dynamic_cast<TextField*>(layer->getWidgetByName("TextField"));
    ASSERT_TRUE(field);
    std::vector<bool> platform;
    TextInput::shared().setPlatformHandler([&](bool open) { platform.push_back(open); });
    // With no field attached the text has nowhere to go, and the call says so by returning false.
    EXPECT_FALSE(TextInput::shared().insertText("lost"));

    // The touch area is 350 × 40 around the 100 × 20 box centred at (400, 440).
    tap(Vec2(560, 455));
    // The tap is 160 right of the centre and 15 above it. That is outside the box, which reaches
    // 50 and 10, but inside the touch area, which reaches 175 and 20.
    EXPECT_TRUE(field->isAttached());
    EXPECT_TRUE(TextInput::shared().insertText("张三"));
    // The result is true although only two of the three letters fit: it tells that a field took
    // the input, not that all of it was kept.
    EXPECT_TRUE(TextInput::shared().insertText("abc"));
    EXPECT_EQ(field->getStringValue(), "张三ab");  // four characters
    TextInput::shared().deleteBackward();
    TextInput::shared().deleteBackward();
    TextInput::shared().deleteBackward();
    // Each delete takes a whole character: first the two letters, then the three bytes of the
    // second Chinese character together.
    EXPECT_EQ(field->getStringValue(), "张");
    // A line break ends input.
    TextInput::shared().insertText("李\n");
    // The text before the line break is kept and the break itself is not stored.
    EXPECT_EQ(field->getStringValue(), "张李");
    EXPECT_FALSE(field->isAttached());
    EXPECT_EQ(platform, (std::vector<bool>{true, false}));
    // The handler refers to the local vector, so it must be gone before the vector is.
    TextInput::shared().setPlatformHandler(nullptr);
}

TEST_F(WidgetsTest, ButtonShowsPressedWhileTheFingerIsOverItAndDisabledWhenNotBright)
{
    load("ui/menu.json");
    auto* button = dynamic_cast<Button*>(layer->getWidgetByName("nextbutton"));
    const Vec2 centre(400, 150);
    touches().touchesBegan(1, centre);
    EXPECT_STREQ(button->currentLook(), "pressed");
    touches().touchesMoved(1, centre + Vec2(300, 0));
    // The look follows the finger while the touch is still going on: x 700 is far outside the
    // button, which ends at 450.
    EXPECT_STREQ(button->currentLook(), "normal");
    touches().touchesEnded(1, centre + Vec2(300, 0));
    // The touch has ended by now, so the disabled look is checked without a press in progress.
    button->setBright(false);
    EXPECT_STREQ(button->currentLook(), "disabled");
}
