#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/FrameStats.h"

namespace {

using gb::FrameStats;

// Nearest rank: p99 of 100 frames is the 99th slowest from the bottom, not an average of two,
// and never beyond the slowest.
TEST(FrameStatsTest, PercentilesAreNearestRank) {
    std::vector<double> hundred;
    for (int i = 100; i >= 1; --i) hundred.push_back(i);
    struct Case {
        std::vector<double> values;
        double p;
        double want;
    };
    const Case cases[] = {
        {hundred, 50, 50}, {hundred, 95, 95},  {hundred, 99, 99}, {hundred, 100, 100},
        {hundred, 0, 1},   {{5, 1, 3}, 50, 3}, {{7}, 99, 7},      {{}, 50, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrameStats::percentile(c.values, c.p), c.want) << c.values.size() << " values, p" << c.p;
}

// One line a second: the rate over the wall time, the mean draw calls, then each part's
// percentiles in milliseconds; the frames are forgotten afterwards.
TEST(FrameStatsTest, TheLineSumsUpTheFramesAndStartsAfresh) {
    FrameStats stats;
    for (int i = 1; i <= 4; ++i) stats.add({0.001 * i, 0.002, 0.010 * i, 3 + i, 1500.0 * i});
    EXPECT_EQ(stats.take(0.5),
              "stats: 8.0 fps, 5.5 draw calls per frame, ms p50/p95/p99/max: frame 24.0/46.0/46.0/46.0 "
              "update 2.0/4.0/4.0/4.0 draw 2.0/2.0/2.0/2.0 swap 20.0/40.0/40.0/40.0, 4 kpx drawn per frame");
    EXPECT_EQ(stats.size(), 0u);
    EXPECT_EQ(stats.take(1.0),
              "stats: 0.0 fps, 0.0 draw calls per frame, ms p50/p95/p99/max: frame 0.0/0.0/0.0/0.0 "
              "update 0.0/0.0/0.0/0.0 draw 0.0/0.0/0.0/0.0 swap 0.0/0.0/0.0/0.0, 0 kpx drawn per frame");
}

// The whole run after the first second, pooled: a run's p99 is not its worst second's.
TEST(FrameStatsTest, ThePooledLineCountsEveryFrameAfterTheFirstSecond) {
    FrameStats stats;
    EXPECT_EQ(stats.pooled(), "stats since the first second: 0 frames, ms p50/p95/p99/max: 0.0/0.0/0.0/0.0");
    stats.add({0.5, 0, 0, 0, 0});  // the first second: building, uploading
    (void)stats.take(1.0);
    // 99 frames of 10 ms and one of 30.02 ms, over two seconds.
    for (int i = 0; i < 50; ++i) stats.add({0.004, 0.001, 0.005, 0, 0});
    (void)stats.take(1.0);
    for (int i = 0; i < 49; ++i) stats.add({0.004, 0.001, 0.005, 0, 0});
    stats.add({0.03002, 0, 0, 0, 0});
    EXPECT_EQ(stats.pooled(),
              "stats since the first second: 100 frames, ms p50/p95/p99/max: 10.0/10.0/10.0/30.0");
    stats.add({0.03002, 0, 0, 0, 0});
    EXPECT_EQ(stats.pooled(),
              "stats since the first second: 101 frames, ms p50/p95/p99/max: 10.0/10.0/30.0/30.0");
}

}  // namespace
