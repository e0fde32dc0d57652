/*
 * Drives a scroll view with queued touches and checks the offset its content takes while dragged,
 * released, flicked or animated, and how it clips when drawn. The fixture puts the view in a
 * holder on a touch-enabled layer. Touches are queued first and delivered when a frame runs; the
 * view reacts to a move before the layer's handler does. The layer logs each event with the offset
 * it saw, so one drag shows both the scrolling and what the scene was told. Tests that need a
 * settled offset step frames until the view stops moving.
 */
#include "engine/scene/ScrollView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/driver/Driver.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

namespace {

using gb::Node;
using gb::ScrollView;
using gb::TouchPhase;
using gb::TouchSet;
using gb::Vec2;

// The scene's own handler, as the game writes it: on touch-began it tests the tray items'
// boxes with the touch in the container's coordinates.
class TrayLayer : public gb::Layer {
public:
    // One entry per handler call, describing the first touch of the set. The phase letters b, m
    // and e join into strings such as "bmme", which lets a test compare a whole gesture at once.
    struct Entry {
        char phase;
        int finger;
        float offsetY;  // the content offset the handler saw
        int item;       // item hit on began, 0 for none
    };
    void onTouchesBegan(const TouchSet& t) override { log.push_back({'b', t[0].id, offsetY(), hit(t)}); }
    void onTouchesMoved(const TouchSet& t) override {
        log.push_back({'m', t[0].id, offsetY(), 0});
        // Runs after the move has been logged, so a callback that removes the view does not lose
        // the entry for the move that triggered it.
        if (onMoved) onMoved();
    }
    void onTouchesEnded(const TouchSet& t) override { log.push_back({'e', t[0].id, offsetY(), 0}); }

    // Gives 0 once the view is cleared or out of the running scene, so the handlers can go on
    // logging after the view has been removed.
    float offsetY() const { return view && view->isRunning() ? view->getContentOffset().y : 0.0f; }
    // Conversion into the container's space takes in both the scroll offset and the holder's
    // transform, so the items' own boxes need no adjusting. The result is the index plus one, the
    // first match winning, which leaves 0 free for a miss.
    int hit(const TouchSet& t) const {
        if (!view || !view->isRunning()) return 0;
        const Vec2 p = view->getContainer()->convertToNodeSpace(t[0].location);
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i]->getBoundingBox().containsPoint(p)) return int(i) + 1;
        return 0;
    }
    std::string phases() const {
        std::string s;
        for (const Entry& e : log) s += e.phase;
        return s;
    }

    // Not owned: the scene tree holds the view and the items. A test that removes the view must
    // set this to null, since the handlers read through it.
    ScrollView* view = nullptr;
    std::vector<Node*> items;
    std::function<void()> onMoved;
    std::vector<Entry> log;
};

// A tray laid out as the game does: a viewport of 1010 x 490 inside a holder at (0, 75), content
// 860 x 1600, ten 100-point items at x 430 and y 75 + 150 (i - 1), item 1 lowest. Valid
// vertical offsets are [-1110, 0]; the screen point (430, 150) is on item 1 at offset 0.
class Scroll : public gbtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gb::Scene* scene = runScene();
        auto l = std::make_unique<TrayLayer>();
        ASSERT_TRUE(l->init());
        l->setTouchEnabled(true);
        layer = scene->addChild(std::move(l));
        holder = layer->addChild(Node::create(), 0, "holder");
        holder->setPosition(0, 75);
        holder->setContentSize({960, 490});
        auto sv = ScrollView::create({1010, 490});
        sv->setContentSize({860, 1600});
        sv->setPosition(-25, 0);
        sv->setBounceable(true);
        sv->setDirection(ScrollView::Direction::Vertical);
        sv->setTouchEnabled(true);
        view = holder->addChild(std::move(sv), 0, "tray");
        for (int i = 1; i <= 10; ++i) {
            auto item = Node::create();
            item->setContentSize({100, 100});
            item->setAnchorPoint({0.5f, 0.5f});
            // With the holder at y 75, item 1 is centred at screen y 75 + 75 = 150 and item 3 at
            // 450. Scrolling by -300 therefore brings item 3 to where item 1 was.
            item->setPosition(430, 75.0f + 150.0f * float(i - 1));
            layer->items.push_back(view->getContainer()->addChild(std::move(item)));
        }
        layer->view = view;
    }

    static void touch(TouchPhase p, float x, float y, int finger = 0) {
        sm().input().queueTouch(p, finger, {x, y});
    }
    // Down at (x, y), then one move a frame of (dx, dy) / steps; the finger stays down.
    static void drag(float x, float y, float dx, float dy, int steps, int finger = 0) {
        // Only queued here, so the press and the first move are delivered in the same frame. Each
        // position is worked out from the start, not added up, so the last move lands exactly on
        // (x + dx, y + dy).
        touch(TouchPhase::Began, x, y, finger);
        for (int i = 1; i <= steps; ++i) {
            const float f = float(i) / float(steps);
            touch(TouchPhase::Moved, x + dx * f, y + dy * f, finger);
            sm().frame();
        }
    }
    static void lift(float x, float y, int finger = 0) {
        touch(TouchPhase::Ended, x, y, finger);
        sm().frame();
    }
    float offsetY() const { return view->getContentOffset().y; }
    // Frames until the content comes to rest, at most `limit`; offsets seen on the way.
    std::vector<float> runUntilStill(int limit) {
        // A result shorter than `limit` means the content came to rest; one of full length means
        // it may still be moving. A view already at rest gives an empty list and runs no frame.
        std::vector<float> seen;
        for (int i = 0; i < limit && view->isMoving(); ++i) {
            sm().frame();
            seen.push_back(offsetY());
        }
        return seen;
    }

    TrayLayer* layer = nullptr;
    Node* holder = nullptr;
    ScrollView* view = nullptr;
};

TEST_F(Scroll, ContentStartsWithItsBottomAtTheViewportBottom) {
    EXPECT_EQ(view->getContentOffset(), (Vec2{0, 0}));
    // The lower bound is viewport height less content height: 490 - 1600 = -1110. At that offset
    // the top of the content meets the top of the viewport.
    EXPECT_EQ(view->minContainerOffset(), (Vec2{0, -1110}));
    EXPECT_EQ(view->maxContainerOffset(), (Vec2{0, 0}));
    EXPECT_EQ(view->getContainer()->getWorldBoundingBox().minY(), view->getWorldBoundingBox().minY());
    // Through ScrollView the content size is the container's; the node itself is the viewport.
    EXPECT_EQ(view->getContentSize(), (gb::Size{860, 1600}));
    EXPECT_EQ(static_cast<Node*>(view)->getContentSize(), (gb::Size{1010, 490}));
}

TEST_F(Scroll, OffsetsAreClampedIntoTheBounds) {
    view->setContentOffset({30, -5000});
    // The x of 30 is also pulled back to 0, because the content is 860 wide in a viewport of 1010
    // and leaves no room to scroll sideways.
    EXPECT_EQ(view->getContentOffset(), (Vec2{0, -1110}));
    view->setContentOffset({0, 200});
    EXPECT_EQ(view->getContentOffset(), (Vec2{0, 0}));

    // Content shorter than the viewport: the only offset is 0, content at the bottom.
    view->setContentOffset({0, -800});
    view->setContentSize({860, 300});
    // The size change alone brings the offset from -800 back into range. Here 490 - 300 would give
    // a lower bound of 190, above the upper one, so both bounds are 0 instead.
    EXPECT_EQ(view->getContentOffset(), (Vec2{0, 0}));
    EXPECT_EQ(view->minContainerOffset(), (Vec2{0, 0}));
    view->setContentOffset({0, -100});
    EXPECT_EQ(view->getContentOffset(), (Vec2{0, 0}));
}

TEST_F(Scroll, AnimatedOffsetEasesThereInAQuarterSecond) {
    view->setContentOffset({0, -600}, true);
    EXPECT_EQ(offsetY(), 0.0f);
    const std::vector<float> seen = runUntilStill(60);
    // A quarter second at 60 frames a second is 15 frames. The last one must hit the target
    // exactly, not just come near it.
    ASSERT_EQ(seen.size(), 15u);
    EXPECT_EQ(seen.back(), -600.0f);
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_LT(seen[i], seen[i - 1]);
        // Ease out: each step no longer than the one before.
        if (i > 1) {
            EXPECT_LE(seen[i - 1] - seen[i], seen[i - 2] - seen[i - 1] + 1e-3f);
        }
    }
}

struct DragCase {
    const char* what;
    float holderScale;
    float dx, dy;  // finger motion in design points
    float offset;  // content offset that follows
};

class ScrollDrag : public Scroll, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ScrollDrag, ContentFollowsTheFingerInTheViewsOwnCoordinates) {
    const DragCase& c = GetParam();
    holder->setScale(c.holderScale);
    // Finger motion is divided by the holder's scale: -150 at half size scrolls -150 / 0.5 = -300,
    // and -100 at double size scrolls -50. The dead zone only delays the start and is not taken
    // off the distance, since 300 points of finger still give 300 of scroll.
    drag(300, 200, c.dx, c.dy, 10);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, 0.0f);
    EXPECT_NEAR(offsetY(), c.offset, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Scroll, ScrollDrag,
                         ::testing::Values(DragCase{"down", 1, 0, -300, -300},
                                           DragCase{"sideways motion does not scroll", 1, 80, -300, -300},
                                           DragCase{"in a half size holder", 0.5f, 0, -150, -300},
                                           DragCase{"in a double size holder", 2, 0, -100, -50},
                                           DragCase{"within the dead zone", 1, 0, -5, 0}),
                         [](const auto& p) { return gbtest::nameOf(p.param.what); });

struct EndCase {
    const char* what;
    bool bounceable;
    float dy;   // finger motion, well past the end
    float end;  // the offset it comes back to
};

class ScrollEnd : public Scroll, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ScrollEnd, PastAnEndStretchesWhenBounceableAndComesBackOnRelease) {
    const EndCase& c = GetParam();
    view->setBounceable(c.bounceable);
    drag(300, 400, 0, c.dy, 20);
    const float past = offsetY() - c.end;
    // For the bottom end this is -1500 - (-1110) = -390, so a bouncing view must stretch more than
    // 20 but less than 234 points. For the top end it is 300, with a limit of 180.
    const float fingerPast = c.dy - c.end;  // how far past the end the finger alone would take it
    if (c.bounceable) {
        // Over the end, but by less than the finger went.
        EXPECT_GT(std::fabs(past), 20.0f);
        EXPECT_LT(std::fabs(past), std::fabs(fingerPast) * 0.6f);
        EXPECT_EQ(past > 0, fingerPast > 0);
    } else {
        EXPECT_EQ(past, 0.0f);
    }

    lift(300, 400 + c.dy);
    const std::vector<float> seen = runUntilStill(60);
    EXPECT_FALSE(view->isMoving());
    EXPECT_LE(seen.size(), 20u);
    EXPECT_EQ(offsetY(), c.end);
    // Straight back: never further out, never past the end the other way.
    float last = c.end + past;
    for (float o : seen) {
        // Each offset is compared with the one before, so a return that swings outwards again
        // fails even if it ends at the right place. The small margin allows for float rounding.
        EXPECT_LE(std::fabs(o - c.end), std::fabs(last - c.end) + 1e-3f);
        EXPECT_TRUE(o == c.end || (o > c.end) == (past > 0));
        last = o;
    }
}

INSTANTIATE_TEST_SUITE_P(Scroll, ScrollEnd,
                         ::testing::Values(EndCase{"top end bouncing", true, 300, 0},
                                           EndCase{"bottom end bouncing", true, -1500, -1110},
                                           EndCase{"top end hard", false, 300, 0},
                                           EndCase{"bottom end hard", false, -1500, -1110}),
                         [](const auto& p) { return gbtest::nameOf(p.param.what); });

TEST_F(Scroll, AFlickCoastsAndSlowsDownAndAFingerCatchesIt) {
    view->setContentOffset({0, -500});
    drag(300, 400, 0, -150, 5);  // 30 points a frame
    // Read before the lift, which runs a frame of its own. The first step measured below therefore
    // spans two frames of motion, the later ones a single frame each.
    const float released = offsetY();
    lift(300, 250);
    std::vector<float> seen = runUntilStill(8);
    // All eight frames were used, so the content is still coasting when the finger comes down on
    // it. The drag ended near -650, which leaves 460 points before the lower end.
    ASSERT_EQ(seen.size(), 8u);
    float step = released - seen[0];
    EXPECT_GT(step, 10.0f);
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_LT(seen[i - 1] - seen[i], step);  // slowing down
        EXPECT_GT(seen[i - 1] - seen[i], 0.0f);  // still going the finger's way
        step = seen[i - 1] - seen[i];
    }

    touch(TouchPhase::Began, 300, 300);
    frames(1);
    // The press has already been delivered by now. A finger that only rests on the view must hold
    // the offset at this value, and lifting it must not restart the coast.
    const float caught = offsetY();
    frames(10);
    EXPECT_EQ(offsetY(), caught);
    lift(300, 300);  // a tap: no flick
    EXPECT_TRUE(runUntilStill(5).size() < 5u);
    EXPECT_EQ(offsetY(), caught);
}

TEST_F(Scroll, AFingerHeldStillLetsGoWithoutMomentum) {
    drag(300, 400, 0, -300, 10);
    // These frames pass with the finger down and not moving, which uses up the speed of the drag.
    // Without them the release would count as a flick and the content would run on past -300.
    frames(10);
    lift(300, 100);
    runUntilStill(10);
    EXPECT_FALSE(view->isMoving());
    EXPECT_NEAR(offsetY(), -300, 1e-3);
}

TEST_F(Scroll, AFlickIntoAnEndBouncesOnlyWhenBounceable) {
    for (bool bounceable : {true, false}) {
        SCOPED_TRACE(bounceable ? "bounceable" : "hard");
        view->setBounceable(bounceable);
        // Both rounds use the same view, so the offset is put back here. The drag of 80 then ends
        // at -20, short of the end, and only the coast can carry the content over it.
        view->setContentOffset({0, -100});
        drag(300, 100, 0, 80, 4);  // up 20 a frame, let go short of the end
        ASSERT_LT(offsetY(), 0.0f);
        lift(300, 180);
        const std::vector<float> seen = runUntilStill(120);
        EXPECT_FALSE(view->isMoving());
        EXPECT_EQ(offsetY(), 0.0f);
        // Both kinds of view come to rest at 0, so the final offset cannot tell them apart. The
        // highest offset on the way can: above 0 with a bounce, exactly 0 without.
        const float highest = *std::max_element(seen.begin(), seen.end());
        if (bounceable)
            EXPECT_GT(highest, 0.0f);
        else
            EXPECT_EQ(highest, 0.0f);
    }
}

TEST_F(Scroll, TheSameScreenPointHitsTheItemScrolledUnderIt) {
    touch(TouchPhase::Began, 430, 150);
    lift(430, 150);
    drag(700, 400, 0, -300, 10);  // two items' spacing
    frames(10);
    lift(700, 100);
    runUntilStill(10);
    touch(TouchPhase::Began, 430, 150);
    lift(430, 150);

    std::vector<int> hits;
    for (const auto& e : layer->log)
        if (e.phase == 'b') hits.push_back(e.item);
    // The middle 0 is the press that starts the drag: at x 700 it misses the items, which lie
    // around x 430. The last press is at the same point as the first but finds item 3, two
    // spacings of 150 further up.
    EXPECT_EQ(hits, (std::vector<int>{1, 0, 3}));
}

TEST_F(Scroll, SceneHandlersGetEveryPhaseAfterTheViewHasMoved) {
    view->setContentOffset({0, -500});
    drag(300, 400, 0, -100, 10);
    lift(300, 300);
    ASSERT_EQ(layer->phases(), "bmmmmmmmmmme");
    // Began sees the offset before the touch moved anything; each move the offset it drew.
    EXPECT_EQ(layer->log[0].offsetY, -500.0f);
    // The first move of 10 points is already past the dead zone and scrolls by its full length.
    // Seeing -510 and not -500 here shows that the view had moved before the handler ran.
    EXPECT_FLOAT_EQ(layer->log[1].offsetY, -510.0f);
    EXPECT_FLOAT_EQ(layer->log[10].offsetY, -600.0f);
}

TEST_F(Scroll, FollowsOneFingerAtATime) {
    touch(TouchPhase::Began, 300, 400, 0);
    touch(TouchPhase::Began, 600, 400, 1);
    frames(1);
    for (int i = 1; i <= 5; ++i) {
        // The second finger travels 200 points inside the viewport, yet the view keeps to the
        // finger that went down first and the offset stays 0.
        touch(TouchPhase::Moved, 600, 400.0f - 40.0f * float(i), 1);
        frames(1);
    }
    EXPECT_EQ(offsetY(), 0.0f);
    for (int i = 1; i <= 5; ++i) {
        touch(TouchPhase::Moved, 300, 400.0f - 10.0f * float(i), 0);
        frames(1);
    }
    EXPECT_NEAR(offsetY(), -50, 1e-3);
    // Once the first finger is up, a new one may drag.
    lift(300, 350, 0);
    lift(600, 200, 1);
    // The first finger was still moving when it was lifted, so the content may coast. The new drag
    // is measured from wherever it settles, not from -50.
    runUntilStill(120);
    const float rest = offsetY();
    drag(600, 400, 0, -100, 5, 1);
    EXPECT_NEAR(offsetY(), rest - 100, 1e-3);
    EXPECT_EQ(layer->phases(),
              "bb"
              "mmmmm"
              "mmmmm"
              "ee"
              "bmmmmm");  // the scene got every event
}

struct DeafCase {
    const char* what;
    // A plain function pointer, so the lambdas in the table may not capture; they get the nodes
    // they change as arguments instead.
    void (*arrange)(Node* holder, ScrollView* view);
    float y;  // where the finger goes down
};

class ScrollDeaf : public Scroll, public ::testing::WithParamInterface<DeafCase> {};

TEST_P(ScrollDeaf, TakesNoTouchAndTheSceneStillGetsIt) {
    const DeafCase& c = GetParam();
    c.arrange(holder, view);
    drag(300, c.y, 0, -200, 10);
    lift(300, c.y - 200);
    runUntilStill(60);
    EXPECT_EQ(offsetY(), 0.0f);
    // The log must show the press, ten moves and the release: a view that ignores a touch must not
    // keep it from the scene either.
    EXPECT_EQ(layer->phases(), "bmmmmmmmmmme");
}

INSTANTIATE_TEST_SUITE_P(
    Scroll, ScrollDeaf,
    ::testing::Values(DeafCase{"hidden", [](Node*, ScrollView* v) { v->setVisible(false); }, 400},
                      DeafCase{"hidden holder", [](Node* h, ScrollView*) { h->setVisible(false); }, 400},
                      DeafCase{"touch disabled", [](Node*, ScrollView* v) { v->setTouchEnabled(false); },
                               400},
                      // The viewport starts at y 75.
                      DeafCase{"below the viewport", [](Node*, ScrollView*) {}, 70}),
    [](const auto& p) { return gbtest::nameOf(p.param.what); });

TEST_F(Scroll, AMenusTouchDoesNotMoveIt) {
    auto* menu = layer->addChild(gb::Menu::create(), 1);
    int pressed = 0;
    auto b = gb::ImageButton::create("none.png", "", [&pressed](gb::ImageButton*) { ++pressed; });
    b->setPosition(300, 400);
    menu->addItem(std::move(b));
    drag(300, 400, 0, -200, 10);
    lift(300, 200);
    runUntilStill(60);
    EXPECT_EQ(offsetY(), 0.0f);
    // The button lies under the starting point, on a menu above the tray, so the menu takes the
    // whole touch and neither the view nor the layer sees it. Lifting 200 points away from the
    // button does not press it.
    EXPECT_TRUE(layer->log.empty());
    EXPECT_EQ(pressed, 0);
}

TEST_F(Scroll, RemovedMidDragTheRestOfTheTouchReachesOnlyTheScene) {
    // Removes the view from inside a touch handler, while its own drag is going on. Later moves
    // return early because the layer's pointer is null. The fixture's `view` is not cleared, so
    // nothing after the drag may use it, offsetY() and runUntilStill() included.
    layer->onMoved = [this] {
        if (!layer->view) return;
        view->removeFromParent();
        layer->view = nullptr;
    };
    drag(300, 400, 0, -100, 5);
    lift(300, 300);
    EXPECT_EQ(holder->getChildrenCount(), 0u);
    EXPECT_EQ(layer->phases(), "bmmmmme");
}

TEST_F(Scroll, DumpCarriesOffsetAndViewport) {
    view->setContentOffset({0, -321.5f});
    // The offset of -321.5 has an exact binary form, so it passes from float to double unchanged
    // and can be compared for equality.
    const gb::Json d = gb::Driver::dumpNode(*view);
    auto pair = [&d](const char* key) {
        const auto& a = d.find(key)->asArray();
        return std::vector<double>{a.at(0).asNumber(), a.at(1).asNumber()};
    };
    EXPECT_EQ(d.find("type")->asString(), "ScrollView");
    EXPECT_EQ(pair("offset"), (std::vector<double>{0, -321.5}));
    EXPECT_EQ(pair("viewport"), (std::vector<double>{1010, 490}));
    EXPECT_EQ(pair("size"), (std::vector<double>{1010, 490}));
}

// Turns drawing calls into short strings, so that order, clip rectangle and nesting are checked in
// one comparison. Values are rounded to whole numbers, so widths must differ by at least one to be
// told apart.
class ClipRecorder : public gb::Renderer {
public:
    void drawSprite(const gb::SpriteDraw& d) override { ops.push_back("sprite " + num(d.size.width)); }
    void pushClip(const gb::Rect& r) override {
        ops.push_back("push " + num(r.origin.x) + "," + num(r.origin.y) + "," + num(r.size.width) + "," +
                      num(r.size.height));
    }
    void popClip() override { ops.push_back("pop"); }
    static std::string num(float v) { return std::to_string(int(std::lround(v))); }
    std::vector<std::string> ops;
};

TEST_F(Scroll, ChildrenAreDrawnInsideTheViewportsWorldRectangle) {
    // Widths tell the sprites apart.
    auto parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(0.5f);
    auto* sv = parent->addChild(ScrollView::create({400, 300}));
    sv->setPosition(20, 40);
    sv->setContentSize({400, 900});
    sv->getContainer()->addChild(gb::Sprite::createEmpty({0, 0, 7, 1}), 0);
    sv->getContainer()->addChild(gb::Sprite::createEmpty({0, 0, 8, 1}), -1);
    parent->addChild(gb::Sprite::createEmpty({0, 0, 9, 1}), 1);
    sv->setContentOffset({0, -200});

    ClipRecorder r;
    parent->visit(r, {});
    // The clip is the viewport in world points: 100 + 0.5 * 20 = 110, 50 + 0.5 * 40 = 70, then 400
    // and 300 halved. The offset of -200 does not shift it. Sprite 8 has z -1 and comes before 7;
    // sprite 9 is a sibling of the view, so it is drawn after the clip is popped.
    EXPECT_EQ(r.ops,
              (std::vector<std::string>{"push 110,70,200,150", "sprite 8", "sprite 7", "pop", "sprite 9"}));

    sv->setVisible(false);
    r.ops.clear();
    parent->visit(r, {});
    // A hidden view must leave out the push and pop as well as its children.
    EXPECT_EQ(r.ops, (std::vector<std::string>{"sprite 9"}));
}

}  // namespace
