/*
 * Checks that log lines and failed assertions reach both stderr and the trace without ending the
 * program, and that random numbers stay in range and repeat from a seed. The log test captures
 * stderr around the calls, then reads the same messages back as trace events. The random tests put
 * a known seed in place before drawing, because the draws depend on everything drawn before them.
 */
#include <gtest/gtest.h>
#include <climits>
#include <random>
#include <string>

#include <vector>

#include "TestSupport.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

namespace {

using LogAndAssert = gbtest::EngineTest;

TEST_F(LogAndAssert, BothGoToStderrAndTheTraceAndTheProgramGoesOn) {
    testing::internal::CaptureStderr();
    gb::log("car color %d", 7);
    // The condition is false on purpose. Since the next one holds, exactly one assert event may
    // appear in the trace.
    GB_ASSERT(1 + 1 == 3, "arithmetic is broken");
    GB_ASSERT(true, "never reported");
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_NE(err.find("car color 7\n"), std::string::npos);
    EXPECT_NE(err.find("arithmetic is broken"), std::string::npos);
    const auto logs = eventsOf("log");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].find("text")->asString(), "car color 7");
    const auto asserts = eventsOf("assert");
    ASSERT_EQ(asserts.size(), 1u);
    EXPECT_NE(asserts[0].find("text")->asString().find("arithmetic is broken"), std::string::npos);
}

TEST(RandomSource, SameSeedSameSequenceAndRangesHold) {
    // Reseeds the shared generator on every call, so two calls with one seed must give equal
    // lists.
    auto draw = [](std::uint64_t seed) {
        gb::Random::seed(seed);
        std::vector<int> v;
        for (int i = 0; i < 50; ++i) v.push_back(gb::Random::next());
        return v;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));

    gb::Random::seed(7);
    std::vector<int> seen(5, 0);
    for (int i = 0; i < 5000; ++i) {
        const int r = gb::Random::next();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, gb::Random::kMax);
        // 5000 draws over five remainders make 1000 expected for each.
        ++seen[std::size_t(r % 5)];
        const int x = gb::Random::range(-2, 2);
        ASSERT_GE(x, -2);
        ASSERT_LE(x, 2);
    }
    // Uniform enough that every remainder turns up about a fifth of the time.
    for (int n : seen) EXPECT_NEAR(n, 1000, 150);
}

// The same seed must play the same game with every standard library (the browser's and the
// phone's are not the desktop's), so the numbers are pinned, and on the desktop they are also
// the library's own, so that the desktop's seeded runs did not change.
TEST(RandomSource, UniformIntegersAreTheSameWithEveryLibrary) {
    struct Row {
        int lo, hi;
        std::vector<int> first;
    };
    // The rows start from the same engine state, so they show one sequence scaled to different
    // ranges: 754385 of a million is 0.754 of the way, giving 1 + floor(0.754 * 4) = 4 and 2 +
    // floor(0.754 * 8) = 8.
    const Row rows[] = {
        {1, 4, {4, 4, 1, 4, 1, 1, 4, 4}},
        {2, 9, {8, 9, 2, 9, 3, 2, 8, 9}},
        {-2, 2, {1, 2, -2, 2, -2, -2, 2, 2}},
        {0, 999999, {754385, 949301, 117414, 891913, 141271, 55093, 832522, 900710}},
        {INT_MIN,
         INT_MAX,
         {1092576561, 1929733972, -1643193151, 1683254276, -1540726905, -1910860334, 1428175326, 1721038391}},
        {20, 50, {43, 49, 23, 47, 24, 21, 45, 47}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.lo) + ".." + std::to_string(row.hi));
        std::mt19937_64 ours(7);
        std::vector<int> got;
        for (std::size_t i = 0; i < row.first.size(); ++i)
            got.push_back(gb::uniformInt(ours, row.lo, row.hi));
        EXPECT_EQ(got, row.first);
#if defined(__GLIBCXX__)
        std::mt19937_64 library(7);
        // The pinned draws above advanced this engine, so it goes back to the state the library's
        // engine starts from.
        ours.seed(7);
        for (int i = 0; i < 100000; ++i)
            ASSERT_EQ(gb::uniformInt(ours, row.lo, row.hi),
                      std::uniform_int_distribution<int>(row.lo, row.hi)(library))
                << "draw " << i;
#endif
    }
    std::mt19937_64 g(1);
    EXPECT_EQ(gb::uniformInt(g, 5, 5), 5);
    // Reversed bounds give the lower argument; the standard distribution leaves that case
    // undefined, so it is tested only here.
    EXPECT_EQ(gb::uniformInt(g, 5, 3), 5);
}

}  // namespace
