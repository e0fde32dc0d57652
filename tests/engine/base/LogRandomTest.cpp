#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

namespace {

using LogAndAssert = gbtest::EngineTest;

TEST_F(LogAndAssert, BothGoToStderrAndTheTraceAndTheProgramGoesOn) {
    testing::internal::CaptureStderr();
    gb::log("car color %d", 7);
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
        ++seen[std::size_t(r % 5)];
        const int x = gb::Random::range(-2, 2);
        ASSERT_GE(x, -2);
        ASSERT_LE(x, 2);
    }
    // Uniform enough that every remainder turns up about a fifth of the time.
    for (int n : seen) EXPECT_NEAR(n, 1000, 150);
}

}  // namespace
