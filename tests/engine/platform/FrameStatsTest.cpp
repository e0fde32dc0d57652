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

}  // namespace
