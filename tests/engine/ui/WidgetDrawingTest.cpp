#include "UiFixture.h"

#include "engine/render/RecordingRenderer.h"
#include "engine/ui/Label.h"

#include <algorithm>

using namespace engine;
using namespace engine::ui;
using uitest::UiFixture;

namespace {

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
    root->seekByName("ScrollView")->addChild(rowText);

    RecordingRenderer renderer;
    renderer.beginFrame(Color4B(0, 0, 0, 255));
    scene->visit(renderer, AffineTransform::identity());
    renderer.endFrame();

    // The image keeps its picture's size around its anchor; the button's
    // picture is stretched to the button.
    const RecordingRenderer::Call* picture = findDraw(renderer, "sprite", "ui/pic.png");
    ASSERT_TRUE(picture);
    std::vector<Rect> pictureBoxes;
    for (const RecordingRenderer::Call* call : renderer.draws("sprite")) {
        pictureBoxes.push_back(call->bounds());
    }
    EXPECT_NE(std::find(pictureBoxes.begin(), pictureBoxes.end(), Rect(38, 392, 24, 16)), pictureBoxes.end());
    EXPECT_NE(std::find(pictureBoxes.begin(), pictureBoxes.end(), Rect(10, 410, 60, 60)), pictureBoxes.end());

    const RecordingRenderer::Call* caption = findDraw(renderer, "text", "下一步");
    ASSERT_TRUE(caption);
    EXPECT_NEAR(caption->bounds().getMidX(), 400, 1);
    EXPECT_NEAR(caption->bounds().getMidY(), 150, 1);
    EXPECT_FALSE(caption->clipped);
    EXPECT_TRUE(findDraw(renderer, "text", "名字"));  // the empty field's placeholder

    const RecordingRenderer::Call* row = findDraw(renderer, "text", "row");
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->clipped);
    EXPECT_EQ(row->clip, Rect(500, 50, 200, 200));
}
