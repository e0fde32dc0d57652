#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/platform/FixedStep.h"

namespace {

constexpr double kStep = 1.0 / 60;

// The steps each frame runs, frame by frame, the first frame included.
std::vector<int> stepsFor(const std::vector<double>& elapsed, int maxSteps = 4) {
    gb::FixedStep clock(kStep, maxSteps);
    std::vector<int> out;
    for (double e : elapsed) out.push_back(clock.advance(e));
    return out;
}

TEST(FixedStep, StepsPerFrameFollowTheScreensRate) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        std::vector<double> elapsed;
        std::vector<int> steps;
    } cases[] = {
        {"60 Hz", {0, kStep, kStep, kStep}, {1, 1, 1, 1}},
        // Frames a little early and late still run one step each, not none and then two.
        {"60 Hz with jitter", {0, 0.0158, 0.0175, 0.0162, 0.0171, 0.0165}, {1, 1, 1, 1, 1, 1}},
        {"120 Hz", {0, kStep / 2, kStep / 2, kStep / 2, kStep / 2}, {1, 0, 1, 0, 1}},
        {"30 Hz", {0, 2 * kStep, 2 * kStep}, {1, 2, 2}},
        {"a dropped frame is made up", {0, kStep, 2 * kStep, kStep}, {1, 1, 2, 1}},
        // A page that slept runs a few steps and goes on from now, without racing.
        {"asleep for ten seconds", {0, kStep, 10.0, kStep, kStep}, {1, 1, 4, 1, 1}},
        {"a clock that goes back or breaks", {0, -1.0, nan, kStep}, {1, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(stepsFor(c.elapsed), c.steps);
    }
    EXPECT_EQ(stepsFor({0, 1.0}, 1), (std::vector<int>{1, 1}));
}

TEST(FixedStep, OverManyFramesTheGameKeepsTheWallClocksTime) {
    // Screens whose frames do not divide a step: the steps over ten seconds are ten seconds'.
    for (const double hz : {50.0, 75.0, 144.0, 59.94}) {
        SCOPED_TRACE(std::to_string(hz) + " Hz");
        gb::FixedStep clock(kStep, 4);
        int steps = clock.advance(0);
        const int frames = int(std::lround(10 * hz));
        for (int i = 1; i < frames; ++i) {
            const int n = clock.advance(1 / hz);
            EXPECT_GE(n, 0);
            EXPECT_LE(n, 2);
            steps += n;
        }
        EXPECT_NEAR(steps, 10 * 60 * frames / (10 * hz), 1.0);
        EXPECT_LT(std::abs(clock.pending()), kStep);
    }
}

TEST(FixedStep, ARestartRunsOneStepWhateverTimePassed) {
    gb::FixedStep clock(kStep, 4);
    EXPECT_EQ(clock.advance(0), 1);
    EXPECT_EQ(clock.advance(kStep * 0.6), 0);
    // Back from the background, or after a script held the loop for seconds.
    clock.restart();
    EXPECT_EQ(clock.advance(30.0), 1);
    // What was summed before is gone too.
    EXPECT_EQ(clock.advance(kStep * 0.6), 0);
    EXPECT_EQ(clock.advance(kStep * 0.6), 1);
}

}  // namespace
