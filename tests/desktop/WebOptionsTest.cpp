/*
 * Checks how the arguments a page passes become a WebOptions. Each case goes through parse(),
 * which fills the struct it is given and returns the error text, empty on success. One test reads
 * the fields back, the other looks only at the message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/web/WebOptions.h"

namespace {

std::string parse(std::vector<const char*> args, WebOptions& o) {
    // The parser expects an argv-style list, so a program name goes first: {"--seed", "7"} arrives
    // as three entries.
    args.insert(args.begin(), "gearbay");
    return parseWebOptions(int(args.size()), args.data(), o);
}

TEST(WebOptions, WhatThePagePassesIsTaken) {
    WebOptions o;
    EXPECT_EQ(parse({"--seed", "7", "--fit", "letterbox", "--stats", "--trace", "/trace.jsonl"}, o), "");
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.fit, gb::Fit::Letterbox);
    EXPECT_TRUE(o.stats);
    EXPECT_EQ(o.trace, "/trace.jsonl");

    WebOptions none;
    EXPECT_EQ(parse({}, none), "");
    EXPECT_FALSE(none.seed);
    EXPECT_EQ(none.fit, gb::Fit::Exact);
    EXPECT_FALSE(none.stats);
    EXPECT_FALSE(none.trace);
    EXPECT_EQ(parse({"--fit", "exact", "--seed", "18446744073709551615"}, none), "");
    // This is 2^64 - 1, the largest 64-bit seed; the next test rejects the number one above it.
    EXPECT_EQ(none.seed, 18446744073709551615u);
}

TEST(WebOptions, AnythingElseIsOneLineSayingWhatIsWrong) {
    const struct {
        std::vector<const char*> args;
        const char* says;
    } cases[] = {
        {{"--help"}, "unknown option '--help'"},
        {{"--assets", "/x"}, "unknown option '--assets'"},
        {{"seed=7"}, "unknown option 'seed=7'"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "-1"}, "--seed needs a whole number, not '-1'"},
        {{"--seed", "7x"}, "--seed needs a whole number, not '7x'"},
        {{"--seed", "18446744073709551616"}, "--seed needs a whole number"},
        {{"--fit", "stretch"}, "--fit is exact or letterbox, not 'stretch'"},
        {{"--stats", "--trace"}, "--trace needs a value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        WebOptions o;
        const std::string why = parse(c.args, o);
        // A substring is enough, so a row may leave out the end of its message.
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
        EXPECT_EQ(why.find('\n'), std::string::npos);
    }
}

}  // namespace
