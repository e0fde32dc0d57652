/*
 * Exercises nodes alone, in trees and in a running scene. The geometry tests set position, anchor,
 * scale and rotation, then compare the resulting boxes and points with values worked out by hand,
 * with y up and positive angles clockwise. The tree tests check that one sorted child order serves
 * listing, drawing and searching by name. The lifetime tests use the engine fixture: runScene()
 * gives a scene, frames() advances it, and a counter shared with the nodes shows when they are
 * really destroyed.
 */
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/action/Action.h"
#include "engine/scene/Sprite.h"

namespace {

using gb::Node;
using gb::Rect;
using gb::Sprite;
using gb::Vec2;

// Compares with a tolerance because rotated boxes come from rounded trigonometry, and expected
// values such as 70.7107 are themselves cut to four decimals.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-3);
    EXPECT_NEAR(r.origin.y, y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}

// One row of the box table. `anchor` is a fraction of the content size and may lie outside 0 to 1:
// {1, 2} on a 10 x 10 node is the local point (10, 20), so a node at the origin has its box start
// at (-10, -20). `what` also becomes the test's name.
struct BoxCase {
    const char* what;
    Vec2 pos;
    Vec2 anchor;
    float w, h;
    float sx, sy;
    float rotation;
    Rect expected;
};

class BoundingBox : public ::testing::TestWithParam<BoxCase> {};

// The node has no parent here; the box depends on its own transform alone and is given in the
// space a parent would have.
TEST_P(BoundingBox, InParentCoordinates) {
    const BoxCase& c = GetParam();
    auto n = Node::create();
    n->setPosition(c.pos);
    n->setAnchorPoint(c.anchor);
    n->setContentSize({c.w, c.h});
    n->setScale(c.sx, c.sy);
    n->setRotation(c.rotation);
    expectRect(n->getBoundingBox(), c.expected.origin.x, c.expected.origin.y, c.expected.size.width,
               c.expected.size.height);
}

// Scaling example: 100 x 50 by 2 and 0.5 is 200 x 25, and the centred anchor stays at (100, 100),
// so the box starts at 100 - 100 = 0 and 100 - 12.5 = 87.5. With a scale of -1 the picture runs
// from x = 100 down to 0, and the box must still come out with a positive width. At 45 degrees
// each half side of 50 becomes half a diagonal, 50 * sqrt(2) = 70.7107.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoundingBox,
    ::testing::Values(
        BoxCase{"plain node, anchor at origin", {10, 20}, {0, 0}, 100, 50, 1, 1, 0, {10, 20, 100, 50}},
        BoxCase{"centred anchor", {100, 100}, {0.5f, 0.5f}, 100, 50, 1, 1, 0, {50, 75, 100, 50}},
        BoxCase{"scale about the anchor", {100, 100}, {0.5f, 0.5f}, 100, 50, 2, 0.5f, 0, {0, 87.5f, 200, 25}},
        BoxCase{"negative scale mirrors", {100, 100}, {0, 0}, 100, 50, -1, 1, 0, {0, 100, 100, 50}},
        // Clockwise 90: the box stands up around the anchor.
        BoxCase{"quarter turn", {100, 100}, {0.5f, 0.5f}, 100, 50, 1, 1, 90, {75, 50, 50, 100}},
        // Anchor at the bottom-left: clockwise 90 swings the picture below the position.
        BoxCase{"quarter turn about a corner", {0, 0}, {0, 0}, 100, 50, 1, 1, 90, {0, -100, 50, 100}},
        BoxCase{"45 degrees grows the box",
                {0, 0},
                {0.5f, 0.5f},
                100,
                100,
                1,
                1,
                45,
                {-70.7107f, -70.7107f, 141.4214f, 141.4214f}},
        BoxCase{"anchor outside the picture", {0, 0}, {1, 2}, 10, 10, 1, 1, 0, {-10, -20, 10, 10}}),
    [](const auto& param) { return gbtest::nameOf(param.param.what); });

// With y up, a clockwise turn by d takes (1, 0) to (cos d, -sin d), which is (0, -1) at 90
// degrees. A rotation of the wrong sign would give (0, 1).
TEST(NodeTransform, ClockwiseRotationMovesPointsClockwise) {
    auto n = Node::create();
    n->setRotation(90);
    // The local +x axis points down in the parent after a clockwise quarter turn.
    const Vec2 p = n->nodeToParentTransform().apply({1, 0});
    EXPECT_NEAR(p.x, 0, 1e-6);
    EXPECT_NEAR(p.y, -1, 1e-6);
}

TEST(NodeTransform, ChildOfASpriteLivesInThePicturesCoordinates) {
    // A 200 x 100 picture centred at (480, 320): its bottom-left corner is (380, 270).
    auto parent = Sprite::createEmpty({0, 0, 200, 100});
    parent->setPosition(480, 320);
    auto* child = parent->addChild(Sprite::createEmpty({0, 0, 20, 10}), 0, "child");
    child->setPosition(50, 25);

    // The child's anchor is its centre, so its box starts at 50 - 10 = 40 and 25 - 5 = 20 from the
    // parent's bottom-left corner. Adding that corner, (380, 270), gives (420, 290) in the world.
    expectRect(child->getBoundingBox(), 40, 20, 20, 10);
    expectRect(child->getWorldBoundingBox(), 420, 290, 20, 10);
    // Node space starts at the child's own bottom-left corner, not at its anchor, so (0, 0) lands
    // on the origin of the world box.
    const Vec2 w = child->convertToWorldSpace({0, 0});
    EXPECT_NEAR(w.x, 420, 1e-4);
    EXPECT_NEAR(w.y, 290, 1e-4);

    // Scaled and rotated parent: world and back agree.
    parent->setScale(2.0f);
    parent->setRotation(30);
    const Vec2 back = child->convertToNodeSpace(child->convertToWorldSpace({3, 7}));
    EXPECT_NEAR(back.x, 3, 1e-3);
    EXPECT_NEAR(back.y, 7, 1e-3);
}

TEST(NodeTransform, FlipXKeepsTheBoundingBox) {
    auto s = Sprite::createEmpty({0, 0, 40, 20});
    s->setPosition(100, 100);
    const Rect before = s->getBoundingBox();
    s->setFlippedX(true);
    EXPECT_EQ(s->getBoundingBox(), before);
}

// Lists the names just as getChildren() returns them, without sorting, so the tests see the order
// the node itself keeps.
std::vector<std::string> order(const Node& n) {
    std::vector<std::string> names;
    for (const auto& c : n.getChildren()) names.push_back(c->getName());
    return names;
}

TEST(NodeTree, DrawingOrderIsZThenOrderOfAdding) {
    auto root = Node::create();
    root->addChild(Node::create(), 0, "a0");
    root->addChild(Node::create(), -1, "b-1");
    root->addChild(Node::create(), 2, "c2");
    root->addChild(Node::create(), 0, "d0");
    root->addChild(Node::create(), -1, "e-1");
    EXPECT_EQ(order(*root), (std::vector<std::string>{"b-1", "e-1", "a0", "d0", "c2"}));

    // A new z re-sorts; among equals the node keeps its age.
    root->getChildByName("a0")->setLocalZOrder(3);
    EXPECT_EQ(order(*root), (std::vector<std::string>{"b-1", "e-1", "d0", "c2", "a0"}));
}

// Keeps the width of each sprite in the order of the draw calls, so the list is the drawing order.
class RecordingRenderer : public gb::Renderer {
public:
    void drawSprite(const gb::SpriteDraw& d) override { drawn.push_back(d.size.width); }
    std::vector<float> drawn;
};

TEST(NodeTree, NegativeZDrawsBeforeTheParentAndInvisibleSubtreesNotAtAll) {
    // Widths identify the sprites.
    auto parent = Sprite::createEmpty({0, 0, 1, 1});
    parent->addChild(Sprite::createEmpty({0, 0, 2, 1}), -1);
    parent->addChild(Sprite::createEmpty({0, 0, 3, 1}), 0);
    auto* hidden = parent->addChild(Sprite::createEmpty({0, 0, 4, 1}), 1);
    hidden->addChild(Sprite::createEmpty({0, 0, 5, 1}));
    parent->addChild(Sprite::createEmpty({0, 0, 6, 1}), -5);
    hidden->setVisible(false);

    RecordingRenderer r;
    parent->visit(r, {});
    // Children below zero come first, by z: 6 at -5, then 2 at -1. The parent, 1, follows, then 3
    // at 0. Sprite 5 is missing although its own visibility was never changed, because its parent
    // is hidden.
    EXPECT_EQ(r.drawn, (std::vector<float>{6, 2, 1, 3}));
}

TEST(NodeTree, FindByNameSearchesDepthFirstInDrawingOrder) {
    auto root = Node::create();
    auto* a = root->addChild(Node::create(), 5, "a");
    auto* deep = a->addChild(Node::create(), 0, "x");
    root->addChild(Node::create(), 1, "x");  // drawn before `a`, so found first
    EXPECT_NE(root->findByName("x"), deep);
    // Starting from `a` limits the search to its subtree, so the same name gives the other node.
    EXPECT_EQ(a->findByName("x"), deep);
    EXPECT_EQ(root->findByName("nobody"), nullptr);
}

// Adds one to the caller's counter while it lives. The counter is not owned and must outlive the
// node, since the destructor writes through the pointer.
class Counted : public Node {
public:
    explicit Counted(int* alive) : alive_(alive) { ++*alive_; }
    ~Counted() override { --*alive_; }

private:
    int* alive_;
};

// Nodes outlive the test body (the fixture tears the scene down), so their counter is ours.
class NodeLifetime : public gbtest::EngineTest {
protected:
    int alive = 0;
};

TEST_F(NodeLifetime, DetachHandsBackOwnershipAndRemoveDestroys) {
    auto root = Node::create();
    auto* a = root->addChild(std::make_unique<Counted>(&alive), 0, "a");
    root->addChild(std::make_unique<Counted>(&alive), 0, "b");
    ASSERT_EQ(alive, 2);

    // `owned` now keeps the node alive, which is why the raw pointer `a` may still be used below.
    std::unique_ptr<Node> owned = a->detachFromParent();
    EXPECT_EQ(owned.get(), a);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(root->getChildrenCount(), 1u);
    auto* other = Node::create().release();
    std::unique_ptr<Node> otherOwner(other);
    other->addChild(std::move(owned), 0);  // re-parented, still alive
    EXPECT_EQ(alive, 2);

    root->getChildByName("b")->removeFromParent();  // outside a frame: at once
    EXPECT_EQ(alive, 1);
}

TEST_F(NodeLifetime, NodesMayRemoveThemselvesFromActionsAndTimers) {
    gb::Scene* scene = runScene();
    std::vector<Node*> nodes;
    for (int i = 0; i < 6; ++i) nodes.push_back(scene->addChild(std::make_unique<Counted>(&alive)));

    using namespace gb::act;
    // Removes itself mid-sequence: the steps after it must not run.
    bool ranAfter = false;
    nodes[0]->runAction(
        sequence(delay(0.1), call([&] { nodes[0]->removeFromParent(); }), call([&] { ranAfter = true; })));
    // Removes a sibling whose action comes later in the same frame.
    nodes[1]->runAction(sequence(delay(0.1), call([&] { nodes[2]->removeFromParent(); })));
    bool siblingStepped = false;
    nodes[2]->runAction(sequence(delay(0.1), call([&] { siblingStepped = true; })));
    // Timers: one removes its own node, one removes another timer's node.
    nodes[3]->schedule([&](float) { nodes[3]->removeFromParent(); }, 0.1, "self");
    nodes[4]->scheduleOnce([&](float) { nodes[5]->removeFromParent(); }, 0.1, "other");
    int fired5 = 0;
    // Due in the same frame as node 4's timer but scheduled after it, so it must be dropped in the
    // middle of that frame, before its turn.
    nodes[5]->schedule([&](float) { ++fired5; }, 0.1, "victim");

    frames(6);  // 0.1 s: everything fires in frame 6
    EXPECT_FALSE(ranAfter);
    EXPECT_FALSE(siblingStepped);
    EXPECT_EQ(fired5, 0);
    // Nodes 0 and 3 remove themselves, node 1 removes 2 and node 4 removes 5: 6 - 4 = 2.
    EXPECT_EQ(alive, 2);  // destroyed at the end of the frame; nodes[1] and nodes[4] are left
    EXPECT_EQ(scene->getChildrenCount(), 2u);
    frames(10);
    EXPECT_EQ(sm().actions().size(), 0u);
}

TEST_F(NodeLifetime, ActionsAndTimersEndWithTheirNode) {
    gb::Scene* scene = runScene();
    auto* n = scene->addChild(Node::create());
    // Neither this action nor the repeating timer below ends by itself, so only the node's removal
    // can bring both counts to zero. No frame runs in between, so the clean-up must happen within
    // removeFromParent().
    n->runAction(gb::act::repeatForever(gb::act::rotateBy(1, 90)));
    n->schedule([](float) {}, 0.5f, "t");
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    n->removeFromParent();
    EXPECT_EQ(sm().actions().size(), 0u);
    EXPECT_EQ(sm().scheduler().size(), 0u);
}

TEST_F(NodeLifetime, DetachedNodesPauseAndResumeWhereTheyStopped) {
    gb::Scene* scene = runScene();
    auto* n = scene->addChild(Node::create());
    n->runAction(gb::act::moveBy(1, {60, 0}));
    frames(10);
    // 60 units in one second is one unit a frame at 60 frames a second, so ten frames give 10.
    EXPECT_NEAR(n->getPositionX(), 10, 1e-3);
    std::unique_ptr<Node> owned = n->detachFromParent();
    frames(10);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-3);
    scene->addChild(std::move(owned));
    frames(10);
    // 20 and not 30: the ten frames spent detached do not count towards the action's time.
    EXPECT_NEAR(n->getPositionX(), 20, 1e-3);
}

}  // namespace
