/*
 * Checks building a UI layer straight from a layout file. Success gives a layer that already holds
 * the widget tree; failure gives null, a cleared out-parameter and a log line, which the fixture's
 * sink collects in logLines.
 */
#include "UiFixture.h"

#include <algorithm>

namespace {

using engine::ui::UILayer;
using engine::ui::Widget;

class UILayerLayoutFileTest : public uitest::UiFixture {};

TEST_F(UILayerLayoutFileTest, HoldsTheTreeAndLeavesAttachingToTheCaller)
{
    Widget* root = nullptr;
    UILayer* built = UILayer::createWithLayoutFile("ui/menu.json", &root);
    ASSERT_TRUE(built);
    ASSERT_TRUE(root);
    EXPECT_EQ(built->getRootWidget(), root);
    EXPECT_EQ(root->getParent(), built);
    EXPECT_EQ(built->getParent(), nullptr);

    // The out-parameter is optional.
    UILayer* second = UILayer::createWithLayoutFile("ui/menu.json");
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->getRootWidget());
}

TEST_F(UILayerLayoutFileTest, AnUnreadableLayoutGivesNullAndNamesTheFile)
{
    // A live widget serves as the earlier value, so the null check on root passes only when the
    // call itself overwrites it.
    Widget* const stale = load("ui/menu.json");
    for (const char* file : {"ui/nothing.json", "ui/broken.json"}) {
        logLines.clear();
        Widget* root = stale;  // a caller's earlier value must not survive
        EXPECT_EQ(UILayer::createWithLayoutFile(file, &root), nullptr) << file;
        EXPECT_EQ(root, nullptr) << file;
        const bool named = std::any_of(logLines.begin(), logLines.end(), [&](const std::string& line) {
            return line.find("UILayer") != std::string::npos && line.find(file) != std::string::npos;
        });
        EXPECT_TRUE(named) << file;
    }
}

} // namespace
