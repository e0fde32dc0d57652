/*
 * Checks in which frame an action ends and what its node shows on the way, with time counted in
 * frames of 1/60 s. A test starts actions on one node of a running scene, steps the scene manager,
 * then reads the frame count or the node's values. The expected numbers rest on two rules: an
 * action is first advanced in the frame after it was started, and time left over from one step
 * goes to the next. The frame count must start from 0 in each test, which the reset in EngineTest
 * provides.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "TestSupport.h"
#include "engine/action/Action.h"
#include "engine/scene/Node.h"

namespace {

using namespace gb::act;
using gb::ActionPtr;
using gb::Node;

class ActionTiming : public gbtest::EngineTest {
protected:
    // The scene is made on the first call, after SetUp has reset the scene manager, and later
    // calls return the same node. A test must not run another scene in between, or the kept
    // pointer would no longer belong to the running one.
    Node* node() {
        if (!node_) node_ = runScene()->addChild(Node::create(), 0, "n");
        return node_;
    }
    // Runs frames until the node has no action left; returns the frame it ended in.
    long finishFrame(int limit = 2000) {
        // The limit keeps an action that never ends from hanging the test: the loop gives up after
        // 2000 frames and the comparison with endFrame fails. The longest case needs 1020.
        for (int i = 0; i < limit && node()->getNumberOfRunningActions() > 0; ++i) sm().frame();
        return long(sm().frameCount());
    }

private:
    Node* node_ = nullptr;
};

struct TimingCase {
    const char* what;
    // A factory instead of a ready action: each test builds its own, and the case stays copyable
    // for the parameter generator.
    std::function<ActionPtr()> make;
    long endFrame;  // started between frames 0 and 1
};

class ActionEndFrame : public ActionTiming, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(ActionEndFrame, EndsOnTheFrameItsLengthSays) {
    node()->runAction(GetParam().make());
    EXPECT_EQ(finishFrame(), GetParam().endFrame) << GetParam().what;
}

// An end frame is the total length times 60. The mixed sequence is 0.3 + 0.7 + 1.25 + 0.75 = 3 s,
// so frame 180. Steps of no length add nothing, but a sequence made only of them still needs one
// frame to run, so it ends in frame 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActionEndFrame,
    ::testing::Values(
        TimingCase{"1 s move",
                   [] {
                       return moveTo(1.0, {100, 0});
                   },
                   60},
        TimingCase{"0.5 s fade", [] { return fadeOut(0.5); }, 30},
        TimingCase{"mixed sequence of 3 s",
                   [] {
                       return sequence(delay(0.3), moveTo(0.7, {1, 1}), delay(1.25), rotateTo(0.75, 90));
                   },
                   180},
        TimingCase{"ten 0.1 s steps",
                   [] {
                       std::vector<ActionPtr> v;
                       // Ten additions of 0.1 in a double come out slightly below 1, so this case
                       // shows whether rounding between steps shifts the end away from frame 60.
                       for (int i = 0; i < 10; ++i) v.push_back(delay(0.1));
                       return ActionPtr(std::make_unique<gb::Sequence>(std::move(v)));
                   },
                   60},
        TimingCase{"seven 0.35 s steps",
                   [] {
                       std::vector<ActionPtr> v;
                       // Each step is 21 frames long. Losing one frame at every step would end the
                       // sequence in frame 154 instead of 147.
                       for (int i = 0; i < 7; ++i) v.push_back(scaleTo(0.35, float(i)));
                       return ActionPtr(std::make_unique<gb::Sequence>(std::move(v)));
                   },
                   147},
        TimingCase{"long crane-like timeline of 17 s",
                   [] {
                       return sequence(moveTo(2.0, {10, 0}), delay(3.0), call([] {}), moveTo(2.0, {0, 0}),
                                       rotateTo(0.8, 180), rotateTo(0.8, 360), delay(6.4), fadeOut(0),
                                       moveBy(2.0, {1, 1}));
                   },
                   1020},
        TimingCase{"nested sequences", [] { return sequence(sequence(delay(0.5), delay(0.5)), delay(0.5)); },
                   90},
        TimingCase{"repeat 4 times", [] { return repeat(delay(0.25), 4); }, 60},
        TimingCase{"zero-length steps only", [] { return sequence(fadeOut(0), call([] {}), fadeIn(0)); }, 1}),
    [](const auto& param) { return gbtest::nameOf(param.param.what); });

TEST_F(ActionTiming, StartedDuringFrameKIsFirstAdvancedInFrameKPlusOne) {
    long endedIn = 0;
    long startedIn = 0;
    // A call-back in frame 10 starts a 1 s move: it must end in frame 70.
    node()->runAction(sequence(delay(10.0 / 60.0), call([&] {
                                   startedIn = long(sm().frameCount());
                                   node()->runAction(sequence(moveTo(1.0, {60, 0}), call([&] {
                                                                  endedIn = long(sm().frameCount());
                                                              })));
                               })));
    // Stopping one frame short shows that the call-back does not come early; the next single frame
    // must then bring it.
    frames(9);
    EXPECT_EQ(startedIn, 0);
    frames(1);
    EXPECT_EQ(startedIn, 10);
    EXPECT_FLOAT_EQ(node()->getPositionX(), 0);  // not advanced in its own frame
    frames(1);
    // The move covers 60 units in 60 frames, so its first advance, in frame 11, gives 1 unit.
    EXPECT_NEAR(node()->getPositionX(), 1, 1e-4);
    // Running well past frame 70 lets a late end show up as a wrong number instead of as 0.
    frames(100);
    EXPECT_EQ(endedIn, 70);
}

TEST_F(ActionTiming, CallBacksAfterAStepRunInTheFrameItEnds) {
    std::vector<long> calls;
    auto record = [&] { calls.push_back(long(sm().frameCount())); };
    node()->runAction(sequence(delay(1.0), call(record), call(record), delay(0.5), call(record)));
    frames(200);
    // Call-backs take no time, so both that follow the first delay fall in frame 60; the 0.5 s
    // delay adds 30 frames for the last one.
    EXPECT_EQ(calls, (std::vector<long>{60, 60, 90}));
}

TEST_F(ActionTiming, LeftoverTimeCarriesIntoTheNextStep) {
    // 0.25 s does not end on a frame boundary: the 0.0083 s over goes to the move.
    node()->runAction(sequence(delay(0.25), moveBy(1.0, {600, 0})));
    frames(16);  // 16/60 s = 0.25 s + 1/120 s
    // The delay uses up 15 frames and the move gets the sixteenth: 600 units a second for 1/60 s
    // is 10.
    EXPECT_NEAR(node()->getPositionX(), 600.0 * (16.0 / 60.0 - 0.25), 1e-3);
}

TEST_F(ActionTiming, ToActionsReadTheirStartWhenTheyBegin) {
    node()->runAction(sequence(delay(1.0), moveTo(1.0, {100, 0})));
    frames(30);
    node()->setPosition(50, 0);  // moved by someone else while the delay runs
    frames(60);                  // half way through the move
    // The move begins in frame 60 from x = 50 and has half of the remaining 50 units behind it: 50
    // + 25 = 75. A start read when the sequence was launched would give 50.
    EXPECT_NEAR(node()->getPositionX(), 75, 1e-3);
    frames(30);
    EXPECT_NEAR(node()->getPositionX(), 100, 1e-4);
}

TEST_F(ActionTiming, AnActionReadsTheNodeWhenItFirstRunsNotWhenItIsStarted) {
    node()->runAction(moveTo(1.0, {100, 0}));
    node()->setPosition(40, 0);  // placed after the action was started, before it ran
    frames(30);
    // Half of the way from 40 to 100 is 70; a start of 0, read at runAction, would give 50.
    EXPECT_NEAR(node()->getPositionX(), 70, 1e-3);
}

TEST_F(ActionTiming, StopAllActionsStopsAtOnce) {
    node()->runAction(moveBy(1.0, {60, 0}));
    node()->runAction(repeatForever(rotateBy(1.0, 60)));
    frames(10);
    node()->stopAllActions();
    frames(10);
    // Both actions advance by 1 a frame, so 10 is the state at the stop, and the ten frames after
    // it must add nothing, not even from the endless one.
    EXPECT_NEAR(node()->getPositionX(), 10, 1e-3);
    EXPECT_NEAR(node()->getRotation(), 10, 1e-3);
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, ValuesAlongTheWay) {
    node()->setOpacity(255);
    node()->runAction(fadeTo(1.0, 55));
    node()->runAction(scaleTo(0.5, 3.0f, 0.0f));
    frames(30);
    // The two actions run side by side. Half of the fade from 255 to 55 is 155, while the shorter
    // scale has just reached its targets.
    EXPECT_EQ(node()->getOpacity(), 155);
    EXPECT_FLOAT_EQ(node()->getScaleX(), 3.0f);
    EXPECT_FLOAT_EQ(node()->getScaleY(), 0.0f);
    frames(30);
    EXPECT_EQ(node()->getOpacity(), 55);
}

struct RotateCase {
    float start;
    float target;
    float expectedStart;  // what the node shows as the action begins (fmod of start)
    float expectedDelta;
};

class RotateToShortWay : public ::testing::TestWithParam<RotateCase> {};

// The start is reduced by fmod, which keeps its sign, and a delta beyond half a turn is folded by
// 360. From 0 to 270 becomes -90; 765 becomes 45, which leaves -45 to reach 0; -350 to 0 would be
// 350 and becomes -10. A delta of exactly 180 or -180 is left as it is.
TEST_P(RotateToShortWay, FoldsIntoHalfATurn) {
    float from = 0;
    float delta = 0;
    gb::RotateTo::shortWay(GetParam().start, GetParam().target, from, delta);
    EXPECT_FLOAT_EQ(from, GetParam().expectedStart);
    EXPECT_FLOAT_EQ(delta, GetParam().expectedDelta);
}

INSTANTIATE_TEST_SUITE_P(Cases, RotateToShortWay,
                         ::testing::Values(RotateCase{0, 90, 0, 90}, RotateCase{0, 270, 0, -90},
                                           RotateCase{350, 10, 350, 20}, RotateCase{10, 350, 10, -20},
                                           RotateCase{0, 180, 0, 180},      // exactly half: clockwise
                                           RotateCase{180, 360, 180, 180},  // and again
                                           RotateCase{180, 0, 180, -180}, RotateCase{765, 0, 45, -45},
                                           RotateCase{-90, 90, -90, 180}, RotateCase{-350, 0, -350, -10}),
                         [](const auto& param) {
                             // Test names must be unique and may not hold a minus sign, so nameOf
                             // turns "from -90 to 90" into from__90_to_90.
                             return gbtest::nameOf(("from " + std::to_string(int(param.param.start)) +
                                                    " to " + std::to_string(int(param.param.target)))
                                                       .c_str());
                         });

TEST_F(ActionTiming, RotateToHalfTurnsRepeatedSpinSteadilyClockwise) {
    node()->runAction(repeatForever(sequence(rotateTo(0.8, 180), rotateTo(0.8, 360))));
    double last = 0;
    for (int f = 1; f <= 48 * 10; ++f) {
        sm().frame();
        // Adding ten full turns before fmod keeps the result from going negative, whichever way
        // the node writes its angle.
        const double shown = std::fmod(double(node()->getRotation()) + 3600.0, 360.0);
        double step = shown - last;
        // At the wrap the angle goes from 356.25 to 0; -356.25 + 360 gives the usual 3.75, which
        // is 180 degrees over the 48 frames of 0.8 s.
        if (step < 0) step += 360.0;
        ASSERT_NEAR(step, 3.75, 1e-3) << "frame " << f;
        last = shown;
    }
}

TEST_F(ActionTiming, RepeatForeverOfInstantStepsRunsOncePerFrame) {
    int calls = 0;
    node()->runAction(repeatForever(call([&] { ++calls; })));
    frames(5);
    // A round that uses no time could repeat without end inside one frame; the count shows that it
    // gives way to the next frame.
    EXPECT_EQ(calls, 5);
}

}  // namespace

// Time runs on across rounds: a round that ends exactly in a frame hands over at once, and the
// next round's leading call-back runs in that same frame. Rounds of 0.5 s from frame 1 (time
// 0) fall on times 0.5, 1.0, 1.5: frames 30, 60, 90, with no frame lost per round.
TEST_F(ActionTiming, RepeatedRoundsStartInTheFrameThePreviousOneEnds) {
    std::vector<std::int64_t> at;
    auto mark = [&] { at.push_back(sm().frameCount()); };
    node()->runAction(repeatForever(sequence(call(mark), delay(0.5))));
    frames(91);
    EXPECT_EQ(at, (std::vector<std::int64_t>{1, 30, 60, 90}));

    at.clear();
    // Without this stop the endless repeat would go on adding its own marks to the list.
    node()->stopAllActions();
    const std::int64_t start = sm().frameCount();
    node()->runAction(repeat(sequence(call(mark), delay(0.25)), 3));
    frames(40);
    // With start at 91, the rounds of 15 frames begin in frames 92, 106 and 121. The first comes
    // one frame after the start, the others where the previous round ends.
    EXPECT_EQ(at, (std::vector<std::int64_t>{start + 1, start + 15, start + 30}));
}
