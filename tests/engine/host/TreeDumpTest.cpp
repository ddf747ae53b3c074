/*
 * Builds small node trees, dumps them to one line of JSON and parses that line back, so most
 * checks compare fields and not spelling. Each root is held by a RefPtr inside the test body and
 * is let go first; the fixture's drain then releases what the autorelease pool still holds. One
 * test covers the built-in fields, the other a describer registered by a caller and text cut
 * inside a character.
 */
#include "engine/host/TreeDump.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace engine;

namespace {

class TreeDump : public ::testing::Test {
protected:
    // What the frame loop would do: let the created nodes go.
    void TearDown() override { AutoreleasePool::current().drain(); }
};

} // namespace

TEST_F(TreeDump, DescribesEveryNodeAndTheKindsThatSayMore)
{
    RefPtr<Node> root(Node::create());
    root->setPosition(196.66666f, 0.1f);
    root->setScale(-1, 0.5f);
    root->setVisible(false);

    Sprite* sprite = Sprite::createWithTexture(Texture2D::createPlaceholder(8, 4, "box.png"));
    ASSERT_NE(sprite, nullptr);
    sprite->setPictureName("box.png");
    sprite->setOpacity(40);
    // z 2, tag 5. The children go in with z 2, 1, −1 and 3, so insertion order would fail the
    // checks below.
    root->addChild(sprite, 2, 5);
    LabelTTF* label = LabelTTF::create("Loading...", "Arial", 24);
    ASSERT_NE(label, nullptr);
    root->addChild(label, 1);
    root->addChild(LayerColor::create(Color4B(0, 0, 0, 170), 1300, 800), -1);
    ui::Label* widget = ui::Label::create();
    widget->setName("coinLabel");
    widget->setText("120");
    root->addChild(widget, 3);

    nlohmann::json tree = nlohmann::json::parse(dumpTreeLine(root.get()));
    EXPECT_EQ(tree["kind"], "node");
    EXPECT_EQ(tree["x"], 196.66666) << "floats keep only the digits a float has";
    // 0.1f widened to double is about 0.1000000015, which is not equal to the double 0.1, so the
    // dump must write the short decimal.
    EXPECT_EQ(tree["y"], 0.1);
    EXPECT_EQ(tree["scale"], nlohmann::json::array({-1, 0.5}));
    EXPECT_EQ(tree["visible"], false);

    // Children in drawing order.
    ASSERT_EQ(tree["children"].size(), 4u);
    EXPECT_EQ(tree["children"][0]["kind"], "color_layer");
    EXPECT_EQ(tree["children"][0]["width"], 1300);
    EXPECT_EQ(tree["children"][1]["text"], "Loading...");
    const nlohmann::json& s = tree["children"][2];
    EXPECT_EQ(s["kind"], "sprite");
    EXPECT_EQ(s["picture"], "box.png");
    EXPECT_EQ(s["tag"], 5);
    EXPECT_EQ(s["z"], 2);
    EXPECT_EQ(s["opacity"], 40);
    EXPECT_FALSE(s.contains("text"));
    EXPECT_EQ(tree["children"][3]["name"], "coinLabel");
    EXPECT_EQ(tree["children"][3]["text"], "120");

    EXPECT_EQ(dumpTreeLine(nullptr), "null");
}

TEST_F(TreeDump, RegisteredDescribersAddFieldsAndBadTextDoesNotBreakTheLine)
{
    registerNodeDescriber([](const Node& node, nlohmann::ordered_json& out) {
        if (node.getTag() == 77) out["movement"] = "run";
    });
    RefPtr<Node> root(Node::create());
    Node* actor = Node::create();
    root->addChild(actor, 0, 77);
    // The first bytes of a CJK text, cut inside a character.
    root->addChild(LabelTTF::create(std::string("\xe8\xa7\xa6\xe6", 4), "Arial", 24));

    const std::string line = dumpTreeLine(root.get());
    // The parser would accept line breaks between tokens, so this needs its own check.
    EXPECT_EQ(line.find('\n'), std::string::npos);
    nlohmann::json tree = nlohmann::json::parse(line);
    EXPECT_EQ(tree["children"][0]["movement"], "run");
    EXPECT_FALSE(tree.contains("movement"));
    // rfind from position 0 can match only at the start, so this is a prefix test: the whole first
    // character must survive, while the fate of the stray fourth byte is left open.
    EXPECT_EQ(tree["children"][1]["text"].get<std::string>().rfind("\xe8\xa7\xa6", 0), 0u);
}
