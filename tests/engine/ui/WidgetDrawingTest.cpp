/*
 * Draws widgets into a RecordingRenderer, which keeps each draw call as data, and compares bounds,
 * clip and colour with worked-out values. Visiting starts from the identity transform, so recorded
 * bounds are in world space for the scene and in the parent's space for a widget visited alone. A
 * fresh renderer is used for every picture, so counts cover one pass only.
 */
#include "UiFixture.h"

#include "engine/render/RecordingRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Label.h"
#include "engine/ui/LoadingBar.h"

#include <algorithm>

using namespace engine;
using namespace engine::ui;
using uitest::UiFixture;

namespace {

// Gives the first call with this kind and name, or null when there is none. The call belongs to
// the renderer, so the pointer must not outlive it.
const RecordingRenderer::Call* findDraw(const RecordingRenderer& renderer, const std::string& kind,
                                        const std::string& name)
{
    for (const RecordingRenderer::Call* call : renderer.draws(kind)) {
        if (call->name == name) {
            return call;
        }
    }
    return nullptr;
}

} // namespace

using WidgetDrawingTest = UiFixture;

TEST_F(WidgetDrawingTest, DrawsPicturesTextAndClipsScrolledContent)
{
    Widget* root = load("ui/menu.json");
    // Give the scroll view's cell something to draw.
    Label* rowText = Label::create();
    rowText->setText("row");
    rowText->setPosition(Vec2(100, 500));
    // The view passes the child on to its inner container. Inner (100, 500) is world (600, 150),
    // inside the visible part, so the row is drawn.
    root->seekByName("ScrollView")->addChild(rowText);

    RecordingRenderer renderer;
    renderer.beginFrame(Color4B(0, 0, 0, 255));
    scene->visit(renderer, AffineTransform::identity());
    renderer.endFrame();

    // The image keeps its picture's size around its anchor; the button's
    // picture is stretched to the button.
    const RecordingRenderer::Call* picture = findDraw(renderer, "sprite", "ui/pic.png");
    ASSERT_TRUE(picture);
    // The image and the button use the same file, so a search by name finds only one of them. All
    // sprite boxes are collected and each expected box is looked for.
    std::vector<Rect> pictureBoxes;
    for (const RecordingRenderer::Call* call : renderer.draws("sprite")) {
        pictureBoxes.push_back(call->bounds());
    }
    // A 24 × 16 picture centred at (50, 400) starts at (50 - 12, 400 - 8) = (38, 392).
    EXPECT_NE(std::find(pictureBoxes.begin(), pictureBoxes.end(), Rect(38, 392, 24, 16)), pictureBoxes.end());
    EXPECT_NE(std::find(pictureBoxes.begin(), pictureBoxes.end(), Rect(10, 410, 60, 60)), pictureBoxes.end());

    const RecordingRenderer::Call* caption = findDraw(renderer, "text", "下一步");
    ASSERT_TRUE(caption);
    // The width of the text depends on the font, so only its middle is compared, with the button's
    // centre.
    EXPECT_NEAR(caption->bounds().getMidX(), 400, 1);
    EXPECT_NEAR(caption->bounds().getMidY(), 150, 1);
    EXPECT_FALSE(caption->clipped);
    EXPECT_TRUE(findDraw(renderer, "text", "名字"));  // the empty field's placeholder

    const RecordingRenderer::Call* row = findDraw(renderer, "text", "row");
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->clipped);
    // The clip is the view's own 200 × 200 box, not the 200 × 600 of its inner container.
    EXPECT_EQ(row->clip, Rect(500, 50, 200, 200));
}

TEST_F(WidgetDrawingTest, LoadingBarShowsItsPercentFromTheChosenSide)
{
    struct Case {
        float percent;
        layout::BarDirection direction;
        Rect expected;  // the bar is 24 × 16, anchored at its centre on (100, 100)
    };
    // The full bar spans x 88 to 112. Half from the left is 12 wide at 88; a quarter from the
    // right is 6 wide and starts at 112 - 6 = 106. A percent of 250 is held to 100, the full 24.
    const Case cases[] = {
        {50, layout::BarDirection::LeftToRight, Rect(88, 92, 12, 16)},
        {25, layout::BarDirection::RightToLeft, Rect(106, 92, 6, 16)},
        {250, layout::BarDirection::LeftToRight, Rect(88, 92, 24, 16)},
    };
    for (const Case& c : cases) {
        LoadingBar* bar = LoadingBar::create();
        bar->loadTexture("ui/pic.png");
        bar->setDirection(c.direction);
        bar->setPercent(c.percent);
        bar->setPosition(Vec2(100, 100));
        RecordingRenderer renderer;
        renderer.beginFrame(Color4B());
        bar->visit(renderer, AffineTransform::identity());
        ASSERT_EQ(renderer.draws("sprite").size(), 1u) << c.percent;
        EXPECT_EQ(renderer.draws("sprite")[0]->bounds(), c.expected) << c.percent;
    }
    // A bar whose percent was never set records no draw at all, rather than a sprite of zero
    // width.
    LoadingBar* empty = LoadingBar::create();
    empty->loadTexture("ui/pic.png");
    RecordingRenderer renderer;
    empty->visit(renderer, AffineTransform::identity());
    EXPECT_TRUE(renderer.draws().empty());
}

TEST_F(WidgetDrawingTest, CheckBoxFlipsOnATapThatEndsOverItAndShowsItsMark)
{
    CheckBox* box = CheckBox::create();
    box->loadTextures("ui/pic.png", "", "ui/pic.png", "", "");
    box->setPosition(Vec2(300, 300));
    layer->addWidget(box);
    std::vector<bool> states;
    box->addEventListener([&](CheckBox*, bool selected) { states.push_back(selected); });

    tap(Vec2(300, 300));
    drag({Vec2(300, 300), Vec2(400, 300)});  // lifted elsewhere: no change
    // One entry for two gestures: the box is 24 wide, so the lift at x 400 is outside it and the
    // listener stays silent.
    EXPECT_EQ(states, std::vector<bool>{true});
    RecordingRenderer renderer;
    box->visit(renderer, AffineTransform::identity());
    EXPECT_EQ(renderer.draws("sprite").size(), 2u);  // box and mark
    tap(Vec2(300, 300));
    EXPECT_FALSE(box->getSelectedState());
}

TEST_F(WidgetDrawingTest, ADisabledButtonWithoutItsOwnPictureIsDrawnDimmed)
{
    Button* button = Button::create();
    button->setTitleText("开始挑战");
    button->setTitleColor(Color3B(255, 255, 255));
    button->setContentSize(Size(120, 40));
    scene->addChild(button);
    // Renders the whole scene anew and returns the title's first vertex colour by value, since the
    // renderer dies with the call. A title that was not drawn gives transparent black, which fails
    // the checks for 255.
    auto titleColour = [this]() {
        RecordingRenderer renderer;
        renderer.beginFrame(Color4B(0, 0, 0, 255));
        scene->visit(renderer, AffineTransform::identity());
        renderer.endFrame();
        const RecordingRenderer::Call* caption = findDraw(renderer, "text", "开始挑战");
        return caption && !caption->vertices.empty() ? caption->vertices.front().color : Color4B(0, 0, 0, 0);
    };
    const Color4B live = titleColour();
    button->setBright(false);
    const Color4B dead = titleColour();
    EXPECT_EQ(live.r, 255);
    // The title is white, so any channel under 128 means less than half its brightness.
    EXPECT_LT(dead.r, 128);
    EXPECT_LT(dead.g, 128);
    button->setBright(true);
    // Full brightness must come back, which shows that dimming does not overwrite the title's own
    // colour.
    EXPECT_EQ(titleColour().r, 255);
}
