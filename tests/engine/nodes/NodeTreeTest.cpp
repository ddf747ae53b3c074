/*
 * Pins down how the node tree behaves: child order and tags, enter and exit delivery, removal with
 * and without cleanup, transforms, colour cascade and draw order. Many tests hang nodes under the
 * fixture's running root, change the tree and step frames by hand. Small node subclasses record or
 * provoke events, so that delivery order and count can be compared with a list. Nodes come from
 * create() autoreleased, so one that must outlive its removal is retained or held in a RefPtr.
 */
#include "FrameFixture.h"

#include "engine/actions/Actions.h"
#include "engine/core/Touch.h"
#include "engine/render/RecordingRenderer.h"

#include <gmock/gmock.h>

using namespace engine;
using enginetest::FrameFixture;
using enginetest::TracingNode;
using ::testing::ElementsAre;

namespace {

class NodeTree : public FrameFixture {};

std::vector<int> tagsOf(const Node* parent)
{
    std::vector<int> tags;
    for (const Node* child : parent->getChildren()) {
        tags.push_back(child->getTag());
    }
    return tags;
}

TEST_F(NodeTree, ChildrenSortByZWithTiesInArrivalOrder)
{
    // Arguments are child, z and tag. Sorted by z this gives -1, 0, 5, 5, and tag 1 precedes tag 3
    // because it was added first.
    root->addChild(Node::create(), 5, 1);
    root->addChild(Node::create(), -1, 2);
    root->addChild(Node::create(), 5, 3);
    root->addChild(Node::create(), 0, 4);
    EXPECT_THAT(tagsOf(root), ElementsAre(2, 4, 1, 3));

    // Reordering puts the child behind its new z peers.
    root->reorderChild(root->getChildByTag(1), 0);
    // Tag 1 went from z 5 to 0 and landed behind tag 4, which was already there. The list reads as
    // before, yet 4 and 1 are now peers.
    EXPECT_THAT(tagsOf(root), ElementsAre(2, 4, 1, 3));
    // Setting the z a node already has still counts as a new arrival, so 4 moves behind 1.
    root->getChildByTag(4)->setZOrder(0);
    EXPECT_THAT(tagsOf(root), ElementsAre(2, 1, 4, 3));
}

TEST_F(NodeTree, TagsAreNotUniqueFirstMatchWinsAndMissingTagsAreNoOps)
{
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    root->addChild(a, 1, 22);
    root->addChild(b, 0, 22);  // lower z: first in child order
    root->addChild(c, 1, 23);

    EXPECT_EQ(root->getChildByTag(22), b);
    root->removeChildByTag(22);
    EXPECT_EQ(root->getChildByTag(22), a);
    EXPECT_EQ(root->getChildrenCount(), 2u);

    root->removeChildByTag(99);  // absent: nothing happens
    EXPECT_EQ(root->getChildByTag(99), nullptr);
    EXPECT_EQ(root->getChildrenCount(), 2u);

    // A tag set before adding survives an add without one.
    Node* d = Node::create();
    d->setTag(40);
    root->addChild(d, 2);
    EXPECT_EQ(root->getChildByTag(40), d);
}

TEST_F(NodeTree, EnterAndExitAreDeliveredExactlyOnce)
{
    std::vector<std::string> log;
    Node* detached = Node::create();
    detached->retain();
    TracingNode* parent = TracingNode::create("parent", &log);
    TracingNode* child = TracingNode::create("child", &log);
    parent->addChild(child);
    detached->addChild(parent);
    EXPECT_TRUE(log.empty()) << "nothing enters outside a running tree";

    root->addChild(detached);  // enters inside addChild
    EXPECT_THAT(log, ElementsAre("enter parent", "enter child"));
    EXPECT_TRUE(child->isRunning());

    log.clear();
    root->onEnter();  // already running: no second delivery
    EXPECT_TRUE(log.empty());

    detached->removeFromParentAndCleanup(true);
    EXPECT_THAT(log, ElementsAre("exit parent", "exit child"));
    EXPECT_FALSE(child->isRunning());
    detached->release();
}

// A layer-like node whose exit handler removes its own children first.
class ClearingNode : public Node {
public:
    static ClearingNode* create()
    {
        auto* n = new ClearingNode();
        n->init();
        n->autorelease();
        return n;
    }
    // The order matters: the children get their exit from the removal, while this node is still on
    // its way out, and the base call after it finds none left to deliver to.
    void onExit() override
    {
        removeAllChildren();
        Node::onExit();
    }
};

TEST_F(NodeTree, ExitHandlerRemovingChildrenDoesNotExitThemTwice)
{
    std::vector<std::string> log;
    ClearingNode* layer = ClearingNode::create();
    layer->addChild(TracingNode::create("a", &log));
    layer->addChild(TracingNode::create("b", &log));
    root->addChild(layer);
    log.clear();

    root->removeChild(layer);
    EXPECT_THAT(log, ElementsAre("exit a", "exit b"));
}

// An exit handler that removes its own node again.
class SelfRemovingNode : public Node {
public:
    static SelfRemovingNode* create()
    {
        auto* n = new SelfRemovingNode();
        n->init();
        n->autorelease();
        return n;
    }
    // Calls removeFromParent() from inside the removal that is already under way. The counter
    // rises before the nested call, so a second delivery would show.
    void onExit() override
    {
        ++exits;
        removeFromParent();
        Node::onExit();
    }
    int exits = 0;
};

TEST_F(NodeTree, ExitHandlerRemovingItsOwnNodeRunsOnce)
{
    RefPtr<SelfRemovingNode> node(SelfRemovingNode::create());
    root->addChild(node.get());
    root->removeChild(node.get());
    EXPECT_EQ(node->exits, 1);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

TEST_F(NodeTree, RemovalWithCleanupStopsActionsAndTimersOfTheWholeSubtree)
{
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    root->addChild(parent);
    // The action and both kinds of timer sit on the child while the parent is what gets removed,
    // so the checks fail if cleanup stops at the top node.
    child->runAction(MoveBy::create(1, Vec2(10, 0)));
    child->schedule([](float) {}, "tick");
    child->scheduleUpdate();

    parent->retain();
    root->removeChild(parent, true);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled("tick"));
    EXPECT_FALSE(Scheduler::shared().isUpdateScheduled(child));
    parent->release();
}

TEST_F(NodeTree, RemovalWithoutCleanupPausesUntilTheNodeEntersAgain)
{
    Node* node = Node::create();
    node->retain();
    root->addChild(node);
    int fired = 0;
    // No interval is given, so the timer ticks once a frame: two frames, two ticks.
    node->schedule([&](float) { ++fired; }, "tick");
    node->runAction(MoveBy::create(1, Vec2(60, 0)));
    frames(2);
    EXPECT_EQ(fired, 2);

    root->removeChild(node, false);
    frames(5);
    EXPECT_EQ(fired, 2);
    const Vec2 parked = node->getPosition();

    root->addChild(node);
    frames(1);
    // One frame back on stage adds one tick, 2 to 3. The five frames spent outside the tree are
    // not made up.
    EXPECT_EQ(fired, 3);
    EXPECT_GT(node->getPositionX(), parked.x);
    root->removeChild(node);
    node->release();
}

TEST_F(NodeTree, NodeRemovedInsideItsOwnCallbacksSurvivesUntilTheyReturn)
{
    // Only the tree holds these nodes; ASan reports any use after release.
    Node* timed = Node::create();
    root->addChild(timed);
    bool timerDone = false;
    timed->schedule(
        [&, timed](float) {
            // Removal drops the tree's reference in the middle of the call. The flag is set only
            // after the node has been used again, so it also proves that the callback ran to its
            // end.
            timed->removeFromParent();
            timed->setPosition(1, 2);  // still alive
            timerDone = true;
        },
        "die");

    Node* acting = Node::create();
    root->addChild(acting);
    bool actionDone = false;
    acting->runAction(CallFuncN::create([&](Node* self) {
        self->removeFromParent();
        self->setScale(2);
        actionDone = true;
    }));

    frame();
    EXPECT_TRUE(timerDone);
    EXPECT_TRUE(actionDone);
    EXPECT_EQ(root->getChildrenCount(), 0u);
}


// ---- geometry --------------------------------------------------------------------

struct BoxCase {
    const char* what;
    Vec2 position;
    Vec2 anchor;
    // When true, position places the lower-left corner, while the anchor stays the pivot for
    // scaling.
    bool ignoreAnchor;
    float scaleX, scaleY, rotation;
    Rect expected;
};

class NodeBoundingBox : public ::testing::TestWithParam<BoxCase> {
protected:
    void TearDown() override { engine::AutoreleasePool::current().drain(); }
};

TEST_P(NodeBoundingBox, IsTheTransformedContentRectInParentSpace)
{
    const BoxCase& c = GetParam();
    RefPtr<Node> node(Node::create());
    node->setContentSize(Size(40, 20));
    node->setPosition(c.position);
    node->setAnchorPoint(c.anchor);
    node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    node->setScaleX(c.scaleX);
    node->setScaleY(c.scaleY);
    node->setRotation(c.rotation);
    const Rect box = node->boundingBox();
    EXPECT_NEAR(box.getMinX(), c.expected.getMinX(), 1e-3) << c.what;
    EXPECT_NEAR(box.getMinY(), c.expected.getMinY(), 1e-3) << c.what;
    EXPECT_NEAR(box.size.width, c.expected.size.width, 1e-3) << c.what;
    EXPECT_NEAR(box.size.height, c.expected.size.height, 1e-3) << c.what;
}

// The content is 40 × 20. With a centre anchor the corner is at 100 - 20 = 80 and 100 - 10 = 90;
// at scale 2 the offsets double, giving 60 and 80. A clockwise quarter turn takes (x, y) to (y,
// -x), so the box spans x 100 to 120 and y 60 to 100. The mirrored cases flip about an anchor at
// half the width, so they cover the same span as before.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeBoundingBox,
    ::testing::Values(
        BoxCase{"centre anchor", {100, 100}, {0.5f, 0.5f}, false, 1, 1, 0, {80, 90, 40, 20}},
        BoxCase{"lower-left anchor", {100, 100}, {0, 0}, false, 1, 1, 0, {100, 100, 40, 20}},
        BoxCase{"scaled about the anchor", {100, 100}, {0.5f, 0.5f}, false, 2, 2, 0, {60, 80, 80, 40}},
        BoxCase{"ignore anchor: position is the lower-left corner", {100, 100}, {0.5f, 0.5f}, true, 1, 1, 0,
                {100, 100, 40, 20}},
        BoxCase{"ignore anchor mirrored: the box stays in place", {100, 100}, {0.5f, 0.5f}, true, -1, 1, 0,
                {100, 100, 40, 20}},
        BoxCase{"mirrored about a foot anchor", {100, 100}, {0.5f, 0}, false, -1, 1, 0, {80, 100, 40, 20}},
        BoxCase{"rotated 90 degrees clockwise", {100, 100}, {0, 0}, false, 1, 1, 90, {100, 60, 20, 40}}));

TEST_F(NodeTree, PointConversionRoundTripsThroughNestedTransforms)
{
    Node* outer = Node::create();
    outer->setPosition(200, 100);
    outer->setScale(2);
    outer->setRotation(90);
    Node* inner = Node::create();
    inner->setContentSize(Size(10, 10));
    inner->setAnchorPoint(Vec2(0, 0));
    inner->setPosition(5, 0);
    outer->addChild(inner);
    root->addChild(outer);

    // (0,0) in inner is (5,0) in outer; scaled ×2 → (10,0); clockwise 90° → (0,-10).
    const Vec2 world = inner->convertToWorldSpace(Vec2(0, 0));
    EXPECT_NEAR(world.x, 200, 1e-3);
    EXPECT_NEAR(world.y, 90, 1e-3);
    // The way back must undo the outer transform first, then the inner one.
    const Vec2 back = inner->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 0, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);

    // A touch there lands on the same node point (a container's hit test).
    RefPtr<Touch> touch(Touch::create(0, world));
    const Vec2 touched = inner->convertTouchToNodeSpace(touch.get());
    EXPECT_NEAR(touched.x, 0, 1e-3);
    EXPECT_NEAR(touched.y, 0, 1e-3);
}

TEST_F(NodeTree, ColourAndOpacityCascadeOnlyWhenTheParentPassesThemOn)
{
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor(Color3B(255, 0, 128));
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), Color3B::white());

    // Cascading is switched on after the values were set, so the child's displayed values must
    // follow the switch itself.
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    // 128 × 128 / 255 is about 64.25, which is kept as 64. A white child takes on the parent's
    // colour unchanged.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
    RefPtr<Node> keep(parent);
}

// ---- drawing ---------------------------------------------------------------------

class Marker : public Node {
public:
    static Marker* create(const char* name)
    {
        auto* m = new Marker();
        m->_name = name;
        m->init();
        m->autorelease();
        return m;
    }
    // Four identical corners at the node's origin are enough, because the test reads only the
    // names and the order of the calls.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override
    {
        Vertex v[4];
        for (Vertex& corner : v) {
            corner.position = nodeToWorld.apply(Vec2());
        }
        renderer.drawQuad(nullptr, v, DrawInfo{"marker", _name});
    }
    // Pushes a clip that afterChildrenDraw() pops. The two must stay paired, or the depth checked
    // after the frame isn't zero.
    void beforeChildrenDraw(Renderer& renderer, const AffineTransform&) override
    {
        renderer.pushClipRect(Rect(0, 0, 10, 10));
    }
    void afterChildrenDraw(Renderer& renderer, const AffineTransform&) override { renderer.popClipRect(); }

private:
    std::string _name;
};

TEST_F(NodeTree, VisitDrawsNegativeZThenOwnContentThenTheRestAndSkipsInvisibleNodes)
{
    // The children are added with z 1, -1, 0, so the recorded order can't come from the order of
    // adding. The child under the hidden node is itself visible and must be left out along with
    // its parent.
    Marker* parent = Marker::create("parent");
    parent->addChild(Marker::create("front"), 1);
    parent->addChild(Marker::create("back"), -1);
    parent->addChild(Marker::create("level"), 0);
    Marker* hidden = Marker::create("hidden");
    hidden->addChild(Marker::create("under hidden"));
    hidden->setVisible(false);
    parent->addChild(hidden, 2);
    root->addChild(parent);

    RecordingRenderer renderer;
    renderer.beginFrame(Color4B());
    root->visit(renderer, AffineTransform::identity());
    renderer.endFrame();
    std::vector<std::string> order;
    for (const auto* call : renderer.draws("marker")) {
        order.push_back(call->name);
    }
    EXPECT_THAT(order, ElementsAre("back", "parent", "level", "front"));
    EXPECT_EQ(renderer.clipDepth(), 0u) << "every hook push is popped";

    // Hidden nodes still run their actions.
    hidden->runAction(MoveBy::create(0, Vec2(3, 0)));
    frame();
    EXPECT_EQ(hidden->getPositionX(), 3);
}

} // namespace
