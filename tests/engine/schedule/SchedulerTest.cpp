/*
 * Checks in which frames a node's timers fire, stop and pause. A callback notes the manager's
 * frame count each time it runs, and the test compares those numbers with the interval at 60
 * frames a second. Time moves only when a test runs frames, so results do not depend on the real
 * clock.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "engine/scene/Node.h"

namespace {

using gb::Node;

class Timers : public gbtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        node = runScene()->addChild(Node::create());
    }
    // Frames in which `key` fired over the next `n` frames.
    std::vector<long> firings(double interval, bool once, int n) {
        std::vector<long> out;
        auto fn = [&](float) { out.push_back(long(sm().frameCount())); };
        if (once)
            node->scheduleOnce(fn, interval, "t");
        else
            node->schedule(fn, interval, "t");
        frames(n);
        return out;
    }
    Node* node = nullptr;
};

TEST_F(Timers, ShorterThanAFrameFiresEveryFrameOnce) {
    EXPECT_EQ(firings(0.01f, false, 5), (std::vector<long>{1, 2, 3, 4, 5}));
}

TEST_F(Timers, HalfASecondFiresEveryThirtiethFrame) {
    const auto f = firings(0.5f, false, 600);
    ASSERT_EQ(f.size(), 20u);
    for (std::size_t i = 0; i < f.size(); ++i) EXPECT_EQ(f[i], long(30 * (i + 1)));
}

TEST_F(Timers, OneShotFiresOnceAfterItsDelay) {
    EXPECT_EQ(firings(1.0f, true, 200), (std::vector<long>{60}));
    EXPECT_FALSE(node->isScheduled("t"));
}

TEST_F(Timers, UnevenIntervalKeepsItsAverageRate) {
    // 0.02 s is longer than a frame: 50 firings a second, never two in one frame.
    const auto f = firings(0.02f, false, 600);
    // 600 frames are 10 s, and 10 / 0.02 = 500 firings; the margin of one allows for rounding at
    // the end.
    EXPECT_NEAR(double(f.size()), 500.0, 1.0);
    for (std::size_t i = 1; i < f.size(); ++i) EXPECT_GT(f[i], f[i - 1]);
}

TEST_F(Timers, StoppingOneOrAll) {
    int a = 0;
    int b = 0;
    int updates = 0;
    struct Updating : Node {
        int* n;
        explicit Updating(int* c) : n(c) {}
        void update(float) override { ++*n; }
    };
    auto* u = node->addChild(std::make_unique<Updating>(&updates));
    u->scheduleUpdate();
    node->schedule([&](float) { ++a; }, 0.0f, "a");
    node->schedule(
        [&](float) {
            ++b;
            node->unschedule("b");  // stops itself from inside
        },
        0.0f, "b");
    frames(3);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(updates, 3);
    node->unschedule("a");
    // Also stops the per-frame update, not only keyed timers, so `updates` stays at 3.
    u->unscheduleAllCallbacks();
    frames(3);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(updates, 3);
}

TEST_F(Timers, ScheduledInAFrameStartsCountingInTheNext) {
    std::vector<long> fired;
    node->scheduleOnce(
        [&](float) {
            node->scheduleOnce([&](float) { fired.push_back(long(sm().frameCount())); }, 1.0f, "second");
        },
        0.5f, "first");
    frames(200);
    // The first timer fires in frame 30 and the second needs 60 more. Had frame 30 itself counted,
    // this would be 89.
    EXPECT_EQ(fired, (std::vector<long>{90}));
}

TEST_F(Timers, PausedWhileTheNodeIsOutOfTheScene) {
    int n = 0;
    node->schedule([&](float) { ++n; }, 0.0f, "t");
    frames(2);
    // The test owns the node while it is detached. Its timer stays scheduled and goes on when the
    // node is added again, with no new call to schedule.
    auto owned = node->detachFromParent();
    frames(5);
    EXPECT_EQ(n, 2);
    sm().getRunningScene()->addChild(std::move(owned));
    frames(1);
    EXPECT_EQ(n, 3);
}

}  // namespace
