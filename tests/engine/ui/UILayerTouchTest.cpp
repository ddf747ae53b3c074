/*
 * Sends touches through the director's dispatcher and checks which widget of the fixture layout
 * gets them and with which phases. EventLog records what the chosen widgets hear, while CatchAll
 * counts the touches the UI layer leaves unclaimed. Several tests send more than one gesture to
 * the same tree, so the log is cleared between them and later steps start from the state the
 * earlier ones left, such as a scroll position.
 */
#include "UiFixture.h"

#include "engine/core/Touch.h"
#include "engine/ui/ScrollView.h"

using namespace engine;
using namespace engine::ui;
using uitest::EventLog;
using uitest::UiFixture;

namespace {

// Claims every touch it is offered, below the UI layer in priority.
class CatchAll : public TouchDelegate {
public:
    bool onTouchBegan(Touch*) override
    {
        ++offered;
        return true;
    }
    int offered = 0;
};

// The next button's centre in world space: DisplayArea (100, 100) + (300, 50).
const Vec2 kNext(400, 150);

} // namespace

using UILayerTouchTest = UiFixture;

TEST_F(UILayerTouchTest, EndedOnlyWhenTheFingerLiftsOverTheWidget)
{
    load("ui/menu.json");
    EventLog log;
    log.listen(layer->getWidgetByName("nextbutton"));

    tap(kNext);
    EXPECT_EQ(log.events, (std::vector<std::string>{"nextbutton:began", "nextbutton:ended"}));

    log.events.clear();
    // The button is 100 wide and spans x 350 to 450. The second point, 430, is over it and the
    // last, 600, is not, yet both give a moved event; the place of the lift then decides between
    // ended and canceled.
    drag({kNext, kNext + Vec2(30, 0), kNext + Vec2(200, 0)});
    EXPECT_EQ(log.events, (std::vector<std::string>{"nextbutton:began", "nextbutton:moved", "nextbutton:moved",
                                                    "nextbutton:canceled"}));

    // Leaving and coming back still ends over the widget.
    log.events.clear();
    drag({kNext, kNext + Vec2(200, 0), kNext + Vec2(5, 5)});
    EXPECT_EQ(log.events.back(), "nextbutton:ended");

    log.events.clear();
    touches().touchesBegan(1, kNext);
    // A cancel from the dispatcher gives canceled even though the finger is still on the button's
    // centre.
    touches().touchesCancelled(1, kNext);
    EXPECT_EQ(log.events.back(), "nextbutton:canceled");
}

TEST_F(UILayerTouchTest, ClaimsOnlyTouchesThatHitATouchableVisibleWidget)
{
    load("ui/menu.json");
    CatchAll below;
    touches().addTargetedDelegate(&below, 10, true);
    EventLog log;
    for (const char* name : {"hidden", "untouchable", "nextbutton"}) {
        log.listen(layer->getWidgetByName(name));
    }

    struct Case {
        Vec2 point;
        bool claimedByUi;
        const char* what;
    };
    // The scroll view's box starts at (500, 50) and its inner container at y -400, so the last
    // point is inner (100, 100): 50 - 400 + 100 = -250, well under the view's bottom edge.
    const Case cases[] = {
        {Vec2(300, 20), false, "empty space (panels are not touch-enabled)"},
        {Vec2(600, 400), false, "a hidden button"},
        {Vec2(700, 400), false, "an untouchable button"},
        {kNext, true, "a button under an untouchable label"},
        {Vec2(600, -250), false, "a scroll view cell scrolled out of the view"},
    };
    for (const Case& c : cases) {
        // A tap is one began, so the count ends at 1 when the UI passed the touch on and at 0 when
        // it claimed it.
        below.offered = 0;
        tap(c.point);
        EXPECT_EQ(below.offered, c.claimedByUi ? 0 : 1) << c.what;
    }
    EXPECT_EQ(log.events, (std::vector<std::string>{"nextbutton:began", "nextbutton:ended"}));

    // Switching touch off at run time takes effect on the next touch.
    layer->getWidgetByName("nextbutton")->setTouchEnabled(false);
    below.offered = 0;
    tap(kNext);
    EXPECT_EQ(below.offered, 1);
    // The delegate lives on this stack frame, so it must leave the dispatcher before the test
    // returns.
    touches().removeDelegate(&below);
}

TEST_F(UILayerTouchTest, TheTopmostWidgetInDrawingOrderGetsTheTouch)
{
    load("ui/menu.json");
    EventLog log;
    log.listen(layer->getWidgetByName("overlapTop"));
    // Listening on both widgets would also show a touch that went on to the lower one after the
    // upper one took it.
    log.listen(layer->getWidgetByName("overlapBottom"));
    tap(Vec2(740, 300));
    EXPECT_EQ(log.events, (std::vector<std::string>{"overlapTop:began", "overlapTop:ended"}));

    log.events.clear();
    layer->getWidgetByName("overlapTop")->setVisible(false);
    tap(Vec2(740, 300));
    EXPECT_EQ(log.events, (std::vector<std::string>{"overlapBottom:began", "overlapBottom:ended"}));
}

TEST_F(UILayerTouchTest, ADragInAScrollViewScrollsItAndCancelsTheCell)
{
    load("ui/menu.json");
    auto* scroll = dynamic_cast<ScrollView*>(layer->getWidgetByName("ScrollView"));
    ASSERT_TRUE(scroll);
    EventLog log;
    log.listen(layer->getWidgetByName("cell"));
    // The cell sits at inner (100, 500); the inner container starts at y −400.
    const Vec2 cell(600, 150);

    // A few points of jitter is still a tap.
    drag({cell, cell + Vec2(0, 3), cell + Vec2(2, 5)});
    EXPECT_EQ(log.events, (std::vector<std::string>{"cell:began", "cell:moved", "cell:moved", "cell:ended"}));
    EXPECT_FLOAT_EQ(scroll->getInnerContainer()->getPositionY(), -400);

    log.events.clear();
    drag({cell, cell + Vec2(0, 20), cell + Vec2(0, 60)});
    EXPECT_EQ(log.events, (std::vector<std::string>{"cell:began", "cell:canceled"}));
    // The whole 60 points count, including those moved before the drag became a scroll: -400 + 60
    // = -340.
    EXPECT_FLOAT_EQ(scroll->getInnerContainer()->getPositionY(), -340);

    // Past the end it gives (bounce on) and springs back over the next frames.
    log.events.clear();
    // From -340 a drag of -90 aims at -430, past the end at -400 where the tops of content and
    // view meet.
    drag({cell, cell + Vec2(0, -30), cell + Vec2(0, -90)});
    EXPECT_LT(scroll->getInnerContainer()->getPositionY(), -400);
    EXPECT_TRUE(scroll->isBouncingBack());
    frames(60);
    EXPECT_FLOAT_EQ(scroll->getInnerContainer()->getPositionY(), -400);
    EXPECT_FALSE(scroll->isBouncingBack());

    // Direction none: the same drag stays a touch of the cell.
    scroll->setDirection(ScrollDirection::None);
    log.events.clear();
    drag({cell, cell + Vec2(0, 20), cell + Vec2(0, 25)});
    EXPECT_EQ(log.events.back(), "cell:ended");
    EXPECT_FLOAT_EQ(scroll->getInnerContainer()->getPositionY(), -400);
}

TEST_F(UILayerTouchTest, AHandlerMayRemoveTheWholeTreeOnEnded)
{
    Widget* root = load("ui/menu.json");
    int ended = 0;
    layer->getWidgetByName("nextbutton")->addTouchEventListener([&](Widget*, TouchEventType type) {
        if (type == TouchEventType::Ended) {
            ++ended;
            // The button sending this event is inside the tree being removed, so the dispatch has
            // to survive losing its own sender.
            layer->removeWidget(root);
        }
    });
    tap(kNext);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(layer->getWidgetByName("nextbutton"), nullptr);
    frames(1);
}

TEST_F(UILayerTouchTest, ALayerOffStageTakesNoTouches)
{
    load("ui/menu.json");
    EventLog log;
    log.listen(layer->getWidgetByName("nextbutton"));
    // This reference keeps the layer alive while it has no parent. It is given back only after
    // addChild, when the scene holds the layer again.
    layer->retain();
    layer->removeFromParentAndCleanup(false);
    tap(kNext);
    EXPECT_TRUE(log.events.empty());
    scene->addChild(layer);
    layer->release();
    tap(kNext);
    EXPECT_EQ(log.events.size(), 2u);
}
